// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksplit.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace WorkSplit {

int parts(int most)
{
    // hardware_concurrency() may give 0 when the count is unknown; the clamp lifts that to one
    // part.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(most, 1));
}

void run(int parts, const std::function<void(int part)> &work)
{
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part)
        helpers.emplace_back(work, part);
    // Part 0 runs on the calling thread; with parts at 1 or below, no thread starts at all.
    work(0);
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace WorkSplit
