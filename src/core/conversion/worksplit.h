// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// How many parts work that runs on several threads is split into.
namespace WorkSplit {

// One part per processor core, at least one and at most `most`: work bound by memory gains
// nothing from more threads than the memory can feed.
int parts(int most);

// Runs work(part) for parts 0 .. parts - 1, the first on the calling thread and each other on
// a thread of its own, and returns once all have.
void run(int parts, const std::function<void(int part)> &work);

} // namespace WorkSplit
