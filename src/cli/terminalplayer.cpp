// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminalplayer.h"

#include <QIODevice>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const QByteArray hideCursor("\x1b[?25l");
const QByteArray tidyUp("\x1b[0m\x1b[?25h");
// Frames made ahead of the one shown.
constexpr size_t framesAhead = 2;
// How often a frame being shown asks whether to stop.
constexpr std::chrono::milliseconds stopCheckInterval(10);
// A frame later than this (the program was suspended, the machine is too busy) starts the
// timeline again from itself rather than have the frames after it race to catch up.
constexpr qint64 catchUpLimitMs = 1000;

} // namespace

TerminalPlayer::TerminalPlayer(QIODevice *terminal, std::function<bool()> stopRequested)
    : terminal(terminal), stopRequested(std::move(stopRequested))
{
}

QByteArray TerminalPlayer::drawn(const QByteArray &frame, int rowsAbove)
{
    if (rowsAbove <= 0)
        return frame;
    // The carriage return first: a terminal that does not turn line feeds into new lines
    // leaves the cursor where the last row ended.
    return "\r\x1b[" + QByteArray::number(rowsAbove) + 'A' + frame;
}

int TerminalPlayer::shownDelay(int delayMs)
{
    return delayMs <= 10 ? 100 : delayMs;
}

qint64 TerminalPlayer::nextDueMs(qint64 dueMs, qint64 shownAtMs, int delayMs)
{
    return (shownAtMs - dueMs > catchUpLimitMs ? shownAtMs : dueMs) + shownDelay(delayMs);
}

bool TerminalPlayer::write(const QByteArray &bytes)
{
    if (terminal->write(bytes) == bytes.size())
        return true;
    failure = terminal->errorString();
    return false;
}

TerminalPlayer::Ending TerminalPlayer::play(const NextFrame &nextFrame)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Frame> ready;
    bool made = false; // the maker has made its last frame
    bool leaving = false;

    std::thread maker([&] {
        for (;;) {
            Frame frame;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return leaving || ready.size() < framesAhead; });
                if (leaving)
                    break;
            }
            const bool more = nextFrame(frame);
            const std::lock_guard<std::mutex> lock(mutex);
            if (!more)
                break;
            ready.push_back(std::move(frame));
            changed.notify_all();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        made = true;
        changed.notify_all();
    });

    const auto stop = [&] { return stopRequested && stopRequested(); };
    Ending ending = Ending::Played;
    int rowsAbove = 0;
    const Clock::time_point start = Clock::now();
    const auto sinceStart = [&] {
        return qint64(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    qint64 dueMs = 0;
    bool cursorHidden = false;
    for (;;) {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (ready.empty() && !made && !stop())
                changed.wait_for(lock, stopCheckInterval);
            if (ready.empty())
                break;
            frame = std::move(ready.front());
            ready.pop_front();
            changed.notify_all();
        }
        for (qint64 now = sinceStart(); now < dueMs && !stop(); now = sinceStart())
            std::this_thread::sleep_for(
                std::min(std::chrono::milliseconds(dueMs - now), stopCheckInterval));
        if (stop())
            break;
        const bool first = !cursorHidden;
        const QByteArray bytes = (first ? hideCursor : QByteArray()) + drawn(frame.text, rowsAbove);
        cursorHidden = true;
        if (!write(bytes)) {
            ending = Ending::Failed;
            break;
        }
        rowsAbove = frame.rows;
        // The timeline starts when the first frame shows.
        const qint64 shownAtMs = sinceStart();
        dueMs = nextDueMs(first ? shownAtMs : dueMs, shownAtMs, frame.delayMs);
    }
    if (ending == Ending::Played && stop())
        ending = Ending::Stopped;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        leaving = true;
        changed.notify_all();
    }
    maker.join();
    if (cursorHidden && !write(tidyUp) && ending == Ending::Played)
        ending = Ending::Failed;
    return ending;
}
