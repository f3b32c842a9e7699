// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QIODevice;

// The device a picture writer writes to. Writes all the bytes given, or gives the reason it
// could not: the device's or the system's, or a plain account of the refusal when the device
// has none of its own, never "Unknown error".
class PictureOutput
{
public:
    explicit PictureOutput(QIODevice *device);

    // Whether the device is there, open and writable; errorString() says why not.
    bool isReady();
    bool write(const void *data, qint64 bytes);
    // Hands a file's buffered bytes to the system, which is where its last errors show.
    bool finish();

    QString errorString() const { return error; }

    // Why a write to the device failed: the device's own reason where it has one, else the
    // system's (`systemError`, the errno taken at the failure), else the fallback.
    static QString reasonOf(const QIODevice *device, int systemError, const QString &fallback);

private:
    bool fail(const QString &fallback, int systemError = 0);

    QIODevice *device;
    QString error;
};
