// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress.h"
#include "result.h"

// Where Conversion::run() sends each result as soon as it is made, so that a caller can write
// it and let it go before the next one takes its memory; and where the run gets the progress
// of each result, whose question "stop now?" it also asks before making it.
class ResultSink
{
public:
    virtual ~ResultSink() = default;

    // How far `result` has got, and whether to stop; nothing by default.
    virtual Progress progress(Result) { return {}; }

    virtual void takePicture(PictureResult &&) {}
    // Every result but the picture.
    virtual void takeText(Result, TextResult &&) {}
};
