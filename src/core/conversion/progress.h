// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// How long work tells its caller how far it has got, and the one question it asks between its
// steps: stop now? Converting rows, putting a large picture's memory in place and writing bands
// or pieces of a file all ask it. Every part is optional; without them the work runs to its end
// silently.
struct Progress
{
    // Called once the work has passed its checks and knows its size, before its first step:
    // columns and rows of a grid, the width and lines of a picture, or 1 and the pieces of a text.
    std::function<void(int columns, int rows)> started;
    // Called after each step with the number of rows (lines, pieces) done so far.
    std::function<void(int done)> advanced;
    // True ends the work after the step just done; what that step made stays in the result.
    std::function<bool()> stopRequested;

    void start(int columns, int rows) const
    {
        if (started)
            started(columns, rows);
    }
    bool stopNow() const { return stopRequested && stopRequested(); }
    // Reports a finished step and asks the question: false when the work should stop.
    bool stepDone(int done) const
    {
        if (advanced)
            advanced(done);
        return !stopNow();
    }
};
