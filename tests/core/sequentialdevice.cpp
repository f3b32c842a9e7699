/*
 * Keeps written bytes in memory up to a capacity, opening itself write-only at construction; reads
 * always fail, a write larger than the room left is cut short, and once full each write fails,
 * setting the given reason as error.
 */
#include "sequentialdevice.h"

#include <algorithm>

SequentialDevice::SequentialDevice(qint64 capacity, const QString &reason)
    : capacity(capacity), reason(reason)
{
    open(QIODevice::WriteOnly);
}

qint64 SequentialDevice::readData(char *, qint64)
{
    return -1;
}

qint64 SequentialDevice::writeData(const char *data, qint64 size)
{
    const qint64 room = capacity - bytes.size();
    if (room <= 0) {
        if (!reason.isEmpty())
            setErrorString(reason);
        return -1;
    }
    const qint64 taken = std::min(room, size);
    bytes.append(data, taken);
    return taken;
}
