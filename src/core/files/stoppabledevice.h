// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress.h"

#include <QIODevice>

// Passes writes on to another device until the progress asks to stop, then refuses them: an encoder
// that cannot be stopped from outside (Qt's JPEG writer) fails at its next write, within a few
// kilobytes, instead of running to the end of a large picture.
class StoppableDevice : public QIODevice
{
public:
    StoppableDevice(QIODevice &target, const Progress &progress);

    bool isSequential() const override;
    bool wasStopped() const { return stopped; }
    // The system's errno at the write the target refused, or 0.
    int systemError() const { return failure; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice &target;
    const Progress &progress;
    bool stopped = false;
    int failure = 0;
};
