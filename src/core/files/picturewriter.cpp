// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturewriter.h"

#include "pictureoutput.h"

#include <QImage>

bool PictureWriter::begin(const QImage &picture, PictureOutput &output)
{
    // Both overloads reset the error and the stop flag, so errorString() and wasStopped() speak
    // only of this write.
    error.clear();
    stopped = false;
    if (picture.isNull())
        return fail(QStringLiteral("There is no picture to write"));
    return begin(output);
}

bool PictureWriter::begin(PictureOutput &output)
{
    error.clear();
    stopped = false;
    if (!output.isReady())
        return fail(output.errorString());
    return true;
}

bool PictureWriter::fail(const QString &reason)
{
    error = reason;
    return false;
}

bool PictureWriter::linesWritten(int lines, const Progress &progress)
{
    if (progress.stepDone(lines))
        return true;
    // The flag is set as well as the reason, so that wasStopped() tells a stop apart from a
    // device's failure.
    stopped = true;
    return fail(QStringLiteral("Writing the picture was stopped"));
}
