#pragma once

#include <QString>

// What Qt and the image libraries behind it say (libpng, libjpeg, libtiff warnings, start-up
// remarks of the platform), kept instead of printed: standard error holds only the program's
// own lines, and the last remark can be folded into the line of a failure it explains.
namespace LibraryNotes {

// Routes every message of Qt's message handler here, for the rest of the process.
void install();

// The last remark since the last call, on one line; empty when there was none.
QString takeLast();

// While it lives, what a library writes straight to standard error (libpng does, bypassing
// Qt) is kept as a remark instead. Only for work on the calling thread that prints nothing of
// the program's own.
class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

private:
    int savedError = -1;
    int captured = -1;
};

} // namespace LibraryNotes
