#pragma once

#include <functional>

// How a conversion tells its caller how far it has got, and learns that it should stop. All
// parts are optional; without them a conversion runs to its end silently.
struct ConversionProgress
{
    // Called once the conversion has passed its checks and knows its grid, before the first row.
    std::function<void(int columns, int rows)> started;

    // Called after each finished row with the number of rows done so far. Returning false stops
    // the conversion; the row just finished stays in the result.
    std::function<bool(int rowsDone)> rowDone;

    // Asked before long steps that are not rows (putting a large picture's memory in place):
    // true ends them early, and the next row's report then stops the conversion.
    std::function<bool()> stopRequested;

    void start(int columns, int rows) const
    {
        if (started)
            started(columns, rows);
    }
    bool proceed(int rowsDone) const { return !rowDone || rowDone(rowsDone); }
    bool stopping() const { return stopRequested && stopRequested(); }
};
