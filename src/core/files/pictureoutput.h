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

private:
    bool fail(const QString &fallback);

    QIODevice *device;
    QString error;
};
