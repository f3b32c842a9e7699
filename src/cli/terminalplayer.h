// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// Plays an animation's terminal text on a terminal: each frame drawn over the one before in
// place, the cursor moved back up to where the picture starts (no clearing, so nothing
// flickers), and shown for its delay. The frames are made on a thread of their own, a frame or
// two ahead of their time; a frame that is late is shown late, never left out, and the ones
// after it come sooner until the animation is back on the file's time. The cursor is
// hidden while it plays; at the end, a stop included, the colours are reset, the cursor shown
// and the prompt that follows comes on the line below the picture.
class TerminalPlayer
{
public:
    struct Frame
    {
        QByteArray text; // the frame's terminal text, every row ending in a line feed
        int rows = 0;
        int delayMs = 0;
    };
    // Makes the next frame; false after the last one, or when a failure or a stop ends the
    // animation.
    using NextFrame = std::function<bool(Frame &frame)>;

    enum class Ending
    {
        Played,  // every frame shown
        Stopped, // the stop check asked to end
        Failed,  // the terminal took no more: `reason` says why
    };

    // `terminal` is open for writing; `stopRequested` is asked often while a frame is shown.
    TerminalPlayer(QIODevice *terminal, std::function<bool()> stopRequested);

    Ending play(const NextFrame &nextFrame);
    QString reason() const { return failure; }

    // What is written for a frame: the cursor back up over the `rowsAbove` rows of the frame
    // before it (none for the first), then the frame.
    static QByteArray drawn(const QByteArray &frame, int rowsAbove);
    // How long a frame is shown: its delay, but 100 ms for the delays of 10 ms or less that
    // many files hold and that browsers show as 100 ms, not as fast as the machine can.
    static int shownDelay(int delayMs);
    // When the next frame is due, in milliseconds from the start, after a frame that was due
    // at `dueMs` came at `shownAtMs`. The frames keep the file's timeline: after a frame shown
    // late (a busy machine wakes the program late) the next ones come sooner until they are
    // back on time; one more than a second late starts the timeline again from itself, rather
    // than have the frames after it race (after a suspend, or on a machine too slow for it).
    static qint64 nextDueMs(qint64 dueMs, qint64 shownAtMs, int delayMs);

private:
    bool write(const QByteArray &bytes);

    QIODevice *terminal;
    std::function<bool()> stopRequested;
    QString failure;
};
