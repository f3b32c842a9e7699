#include "worksplit.h"

#include <algorithm>
#include <thread>

namespace WorkSplit {

int parts(int most)
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(most, 1));
}

} // namespace WorkSplit
