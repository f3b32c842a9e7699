#include "pictureoutput.h"

#include <QBuffer>
#include <QFileDevice>

PictureOutput::PictureOutput(QIODevice *device) : device(device) {}

bool PictureOutput::isReady()
{
    if (!device)
        return fail(QStringLiteral("No device to write the picture to"));
    if (!device->isOpen() || !device->isWritable())
        return fail(QStringLiteral("The device is not open for writing"));
    return true;
}

bool PictureOutput::write(const void *data, qint64 bytes)
{
    const char *next = static_cast<const char *>(data);
    while (bytes > 0) {
        const qint64 written = device->write(next, bytes);
        if (written <= 0)
            return fail(QStringLiteral("The device took no more bytes"));
        next += written;
        bytes -= written;
    }
    return true;
}

bool PictureOutput::finish()
{
    auto *file = qobject_cast<QFileDevice *>(device);
    if (file && !file->flush())
        return fail(QStringLiteral("The file's last bytes could not be written"));
    return true;
}

// The device's own reason where it gave one; QIODevice says "Unknown error" when it did not.
bool PictureOutput::fail(const QString &fallback)
{
    const QString reason = device ? device->errorString() : QString();
    error = reason.isEmpty() || reason == QBuffer().errorString() ? fallback : reason;
    return false;
}
