// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureoutput.h"

#include <QBuffer>
#include <QFileDevice>

#include <cerrno>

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
        // The device may take fewer bytes than asked, so each pass writes the rest from where the
        // last stopped; a result of zero or less ends the write as failed.
        errno = 0;
        const qint64 written = device->write(next, bytes);
        if (written <= 0)
            return fail(QStringLiteral("The device took no more bytes"), errno);
        next += written;
        bytes -= written;
    }
    return true;
}

bool PictureOutput::finish()
{
    auto *file = qobject_cast<QFileDevice *>(device);
    // errno is cleared first so that a failed flush reports its own system error, or none, rather
    // than one left from an earlier call.
    errno = 0;
    // Only a file device is flushed; any other device has no buffer to hand on, so finishing it
    // always succeeds.
    if (file && !file->flush())
        return fail(QStringLiteral("The file's last bytes could not be written"), errno);
    return true;
}

bool PictureOutput::fail(const QString &fallback, int systemError)
{
    error = reasonOf(device, systemError, fallback);
    return false;
}

// A file that took part of a write before the system refused the rest records no reason of its
// own: QIODevice's "Unknown error" stands there.
QString PictureOutput::reasonOf(const QIODevice *device, int systemError, const QString &fallback)
{
    const QString reason = device ? device->errorString() : QString();
    // A fresh QBuffer gives QIODevice's default reason, so a device showing that same text is
    // treated as having no reason of its own.
    if (!reason.isEmpty() && reason != QBuffer().errorString())
        return reason;
    return systemError != 0 ? qt_error_string(systemError) : fallback;
}
