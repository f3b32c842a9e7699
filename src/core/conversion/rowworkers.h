// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that work through rows handed to them in order. Each row is prepared by the
// calling thread in one of a fixed number of slots, submitted, and done by whichever worker
// takes it; the slot is free again when its row is done. finish() waits for every submitted
// row, so after it the caller sees all their work.
class RowWorkers
{
public:
    // work(slot) is called on a worker thread for each submitted slot.
    RowWorkers(int workers, int slots, std::function<void(int slot)> work);
    ~RowWorkers();
    RowWorkers(const RowWorkers &) = delete;
    RowWorkers &operator=(const RowWorkers &) = delete;

    // The slot for the next row, once the row that last used it is done.
    int acquire();
    void submit(int slot);
    // Waits until the row last submitted in `slot` is done.
    void wait(int slot);
    void finish();

private:
    void run();

    std::function<void(int)> work;
    std::vector<std::thread> threads;
    std::vector<char> busy; // per slot: submitted and not yet done
    std::mutex mutex;
    std::condition_variable submitted;
    std::condition_variable done;
    long long next = 0;  // rows submitted
    long long taken = 0; // rows taken by a worker
    bool stopping = false;
};
