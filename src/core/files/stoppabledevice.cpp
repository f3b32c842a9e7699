// SPDX-License-Identifier: GPL-3.0-or-later
#include "stoppabledevice.h"

#include <cerrno>

StoppableDevice::StoppableDevice(QIODevice &target, const Progress &progress)
    : target(target), progress(progress)
{
    // The device opens itself so that an encoder can write to it as soon as it is constructed.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool StoppableDevice::isSequential() const
{
    return true;
}

qint64 StoppableDevice::readData(char *, qint64)
{
    return -1;
}

qint64 StoppableDevice::writeData(const char *data, qint64 size)
{
    // The check runs before every write; returning -1 makes the encoder's write fail.
    if (progress.stopNow()) {
        stopped = true;
        setErrorString(QStringLiteral("stopped"));
        return -1;
    }
    // errno is cleared so that `failure` records only this write's error.
    errno = 0;
    const qint64 written = target.write(data, size);
    if (written != size) {
        failure = errno;
        setErrorString(target.errorString());
    }
    return written;
}
