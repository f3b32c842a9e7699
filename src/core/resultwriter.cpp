#include "resultwriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringEncoder>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Outcome = ResultWriter::Outcome;

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

// The device's own reason for a failed write where it has one, else the system's: the
// encoder's is often only "Unknown error", and a file that took part of a write before it
// failed records no reason at all.
QString reasonOf(const QIODevice &device, int systemError, const QString &otherwise)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->error() != QFileDevice::NoError)
        return file->errorString();
    return systemError != 0 ? qt_error_string(systemError) : otherwise;
}

// Writes all of `bytes`, or says why not.
Outcome writeAll(QIODevice &device, const QByteArray &bytes)
{
    errno = 0;
    if (device.write(bytes) == bytes.size())
        return {};
    const int systemError = errno;
    return {Outcome::NotWritten, reasonOf(device, systemError, device.errorString())};
}

// Encodes a piece at a time, so that a long page never has a second whole copy in memory. The
// encoder carries a surrogate pair split between two pieces over to the next.
Outcome writeUtf8(const QString &text, QIODevice &device, const std::function<bool()> &stopped)
{
    constexpr qsizetype piece = 1 << 20;
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (qsizetype at = 0; at < text.size(); at += piece) {
        if (stopped && stopped())
            return {Outcome::Stopped, QString()};
        const Outcome outcome = writeAll(device, utf8.encode(QStringView(text).mid(at, piece)));
        if (!outcome.written())
            return outcome;
    }
    return {};
}

// A picture for a device that cannot seek (a pipe, a FIFO) is encoded in memory first.
Outcome writeEncoded(const QImage &picture, const QByteArray &format, QIODevice &device)
{
    if (!device.isSequential()) {
        QImageWriter writer(&device, format);
        errno = 0;
        if (!writer.write(picture)) {
            const int systemError = errno;
            return {Outcome::NotWritten, reasonOf(device, systemError, writer.errorString())};
        }
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        return {Outcome::NotWritten, writer.errorString()};
    return writeAll(device, bytes);
}

// Whatever the device still holds goes out, and a regular file behind it reaches the disk, so
// that a full disk is found here rather than after the program said it was done.
Outcome finish(QIODevice &device)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file)
        return {};
    if (!file->flush())
        return {Outcome::NotWritten, file->errorString()};
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    const int handle = file->handle();
    if (handle >= 0 && fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && fsync(handle) != 0)
        return {Outcome::NotWritten, qt_error_string(errno)};
#endif
    return {};
}

// An existing target that is not a regular file: replacing it would break what it is.
bool isSpecialFile(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

} // namespace

ResultWriter::ResultWriter(QIODevice *standardOutput) : standardOutput(standardOutput) {}

void ResultWriter::setStopCheck(std::function<bool()> check)
{
    stopRequested = std::move(check);
}

void ResultWriter::setDirectWriteFallback(bool enabled)
{
    directWriteFallback = enabled;
}

QByteArray ResultWriter::formatOf(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower().toLatin1();
}

template <typename Write>
ResultWriter::Outcome ResultWriter::writeTo(const QString &path, const Write &write)
{
    if (isStandardOutput(path)) {
        if (!standardOutput)
            return {Outcome::NotOpened, QStringLiteral("no standard output")};
        Outcome outcome = write(*standardOutput);
        return outcome.written() ? finish(*standardOutput) : outcome;
    }
    if (isSpecialFile(path)) {
        QFile target(path);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return {Outcome::NotOpened, target.errorString()};
        Outcome outcome = write(target);
        return outcome.written() ? finish(target) : outcome;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(directWriteFallback);
    if (!file.open(QIODevice::WriteOnly))
        return {Outcome::NotOpened, file.errorString()};
    const Outcome outcome = write(file);
    return outcome.written() ? commit(file) : outcome;
}

ResultWriter::Outcome ResultWriter::writePicture(const QImage &picture, const QByteArray &format,
                                                 const QString &path)
{
    if (picture.isNull())
        return {Outcome::NotWritten, QStringLiteral("no picture to write")};
    return writeTo(path, [&](QIODevice &device) { return writeEncoded(picture, format, device); });
}

ResultWriter::Outcome ResultWriter::writeText(const QString &text, const QString &path)
{
    return writeTo(path, [&](QIODevice &device) { return writeUtf8(text, device, stopRequested); });
}

ResultWriter::Outcome ResultWriter::commit(QSaveFile &file) const
{
    if (stopped())
        return {Outcome::Stopped, QString()};
    // What still waits in the file's buffer is written here: commit() would not report a
    // failure of that last write.
    if (!file.flush())
        return {Outcome::NotWritten, file.errorString()};
    if (!file.commit())
        return {Outcome::NotWritten, file.errorString()};
    return {};
}
