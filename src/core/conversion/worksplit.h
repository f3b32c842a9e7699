#pragma once

// How many parts work that runs on several threads is split into.
namespace WorkSplit {

// One part per processor core, at least one and at most `most`: work bound by memory gains
// nothing from more threads than the memory can feed.
int parts(int most);

} // namespace WorkSplit
