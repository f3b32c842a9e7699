// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowworkers.h"

// The workers start waiting at once. Every slot starts free, and `work` is set before any thread
// can call it.
RowWorkers::RowWorkers(int workers, int slots, std::function<void(int)> work)
    : work(std::move(work)), busy(size_t(slots), 0)
{
    threads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([this] { run(); });
}

// Workers take every row already submitted before they return, so rows in flight are done before
// the join.
RowWorkers::~RowWorkers()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    submitted.notify_all();
    for (std::thread &thread : threads)
        thread.join();
}

int RowWorkers::acquire()
{
    // Slots are used in turn by the count of rows submitted: with 3 slots, the fifth row (next =
    // 4) gets slot 1.
    const int slot = int(next % static_cast<long long>(busy.size()));
    wait(slot);
    return slot;
}

void RowWorkers::submit(int slot)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        busy[size_t(slot)] = 1;
        ++next;
    }
    submitted.notify_one();
}

void RowWorkers::wait(int slot)
{
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return !busy[size_t(slot)]; });
}

void RowWorkers::finish()
{
    for (int slot = 0; slot < int(busy.size()); ++slot)
        wait(slot);
}

void RowWorkers::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // With `stopping` set, a worker still takes rows that are left and returns only when none
        // are.
        submitted.wait(lock, [this] { return stopping || taken < next; });
        if (taken == next)
            return;
        // Rows are taken in the order they were submitted, so this is the same slot that acquire()
        // gave that row.
        const int slot = int(taken++ % static_cast<long long>(busy.size()));
        // The lock is released during the work, so other workers and the caller can go on
        // meanwhile.
        lock.unlock();
        work(slot);
        lock.lock();
        busy[size_t(slot)] = 0;
        // Every waiter is woken, because each one waits for its own slot in wait() or finish().
        done.notify_all();
    }
}
