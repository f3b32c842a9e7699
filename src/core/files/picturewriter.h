// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress.h"

#include <QString>

class PictureOutput;
class QImage;

// What the program's own picture writers share: the checks before a picture is written, the
// reason a write failed, and whether it failed because it was asked to stop.
class PictureWriter
{
public:
    // Why the last write failed: the device's or system's reason, or that it was stopped.
    QString errorString() const { return error; }
    // Whether the last write ended because its progress asked it to stop.
    bool wasStopped() const { return stopped; }

protected:
    // Forgets the last write, then checks that there is a picture and that the output takes
    // it; false, with the reason, when not.
    bool begin(const QImage &picture, PictureOutput &output);
    // Forgets the last write, then checks that the output takes a picture.
    bool begin(PictureOutput &output);
    bool fail(const QString &reason);
    // Reports the lines written so far and asks whether to stop; false, the write failed as
    // stopped, when asked to.
    bool linesWritten(int lines, const Progress &progress);

private:
    QString error;
    bool stopped = false;
};
