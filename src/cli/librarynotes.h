// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <mutex>

// What Qt and the image libraries behind it say (libpng, libjpeg, libtiff warnings, start-up
// remarks of the platform), kept instead of printed: standard error holds only the program's
// own lines, and the last remark can be folded into the line of a failure it explains.
namespace LibraryNotes {

// Routes every message of Qt's message handler here, for the rest of the process.
void install();

// The last remark made on the calling thread since its last call, on one line; empty when
// there was none. Pictures opened side by side each keep their own remarks.
QString takeLast();

// While it lives, what a library writes straight to standard error (libpng does, bypassing
// Qt) is kept as a remark of the calling thread instead. Standard error is one for the whole
// process, so one capture runs at a time, and the program's own lines wait for it
// (holdStandardError()).
class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

private:
    std::unique_lock<std::mutex> exclusive;
    int savedError = -1;
    int captured = -1;
};

// Held while the program writes its own lines or its progress bar to standard error, so that
// no capture takes them.
std::unique_lock<std::mutex> holdStandardError();

} // namespace LibraryNotes
