// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultwriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QStringEncoder>

#include "apngwriter.h"
#include "bmpwriter.h"
#include "owndescriptors.h"
#include "pictureoutput.h"
#include "pngwriter.h"
#include "replacingfile.h"
#include "stoppabledevice.h"

#include <cerrno>
#include <optional>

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
// encoder's is often only "Unknown error".
QString reasonOf(const QIODevice &device, int systemError, const QString &otherwise)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->error() != QFileDevice::NoError)
        return PictureOutput::reasonOf(file, systemError, otherwise);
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
Outcome writeUtf8(const QString &text, QIODevice &device, const Progress &progress)
{
    constexpr qsizetype piece = 1 << 20;
    const int pieces = int((text.size() + piece - 1) / piece);
    progress.start(1, pieces);
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (int done = 0; done < pieces; ++done) {
        const QStringView part = QStringView(text).mid(done * piece, piece);
        const Outcome outcome = writeAll(device, utf8.encode(part));
        if (!outcome.written())
            return outcome;
        if (!progress.stepDone(done + 1))
            return {Outcome::Stopped, QString()};
    }
    return {};
}

Outcome failureOf(const PictureWriter &writer)
{
    if (writer.wasStopped())
        return {Outcome::Stopped, QString()};
    return {Outcome::NotWritten, writer.errorString()};
}

template <typename Writer>
Outcome writeWith(Writer &&writer, const QImage &picture, QIODevice &device,
                  const Progress &progress)
{
    return writer.write(picture, &device, progress) ? Outcome() : failureOf(writer);
}

// Through Qt's writer, which can only be stopped by refusing its writes. A device that cannot
// seek (a pipe, a FIFO) gets the file encoded in memory first.
Outcome writeThroughQt(const QImage &picture, const QByteArray &format, QIODevice &device,
                       const Progress &progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QIODevice &target = device.isSequential() ? static_cast<QIODevice &>(buffer) : device;
    if (&target == &buffer)
        buffer.open(QIODevice::WriteOnly);
    StoppableDevice guarded(target, progress);
    QImageWriter writer(&guarded, format);
    errno = 0;
    if (!writer.write(picture)) {
        // The encoder's own handling of the failure may have reset errno since.
        const int systemError = guarded.systemError() != 0 ? guarded.systemError() : errno;
        if (guarded.wasStopped())
            return {Outcome::Stopped, QString()};
        return {Outcome::NotWritten, reasonOf(target, systemError, writer.errorString())};
    }
    return &target == &buffer ? writeAll(device, bytes) : Outcome();
}

// Runeprints are written by the program's own PNG and BMP writers, which never copy the
// whole picture and stop within a band; other formats go through Qt.
Outcome writeEncoded(const QImage &picture, const QByteArray &format, QIODevice &device,
                     const Progress &progress)
{
    if (format == "png")
        return writeWith(PngWriter(), picture, device, progress);
    if (format == "bmp")
        return writeWith(BmpWriter(), picture, device, progress);
    return writeThroughQt(picture, format, device, progress);
}

// Each frame is made just before it is written and let go of before the next is made. The
// frames' progress counts whole frames; within one, only the question whether to stop is
// passed on, between its bands.
Outcome writeAnimation(QIODevice &device, QSize frameSize, bool withAlpha, int frameCount,
                       int loops, const ResultWriter::NextFrame &nextFrame,
                       const Progress &progress)
{
    ApngWriter writer;
    if (!writer.begin(&device, frameSize, withAlpha, frameCount, loops))
        return failureOf(writer);
    progress.start(1, frameCount);
    Progress withinFrame;
    withinFrame.stopRequested = progress.stopRequested;
    for (int done = 0; done < frameCount; ++done) {
        QImage frame;
        int delayMs = 0;
        if (!nextFrame(frame, delayMs)) {
            if (progress.stopNow())
                return {Outcome::Stopped, QString()};
            return {Outcome::NotWritten,
                    QStringLiteral("frame %1 could not be made").arg(done + 1)};
        }
        if (frame.isNull())
            break;
        if (!writer.writeFrame(frame, delayMs, withinFrame))
            return failureOf(writer);
        if (!progress.stepDone(done + 1))
            return {Outcome::Stopped, QString()};
    }
    return writer.finish() ? Outcome() : failureOf(writer);
}

// Whatever the device still holds goes out, and a regular file behind it reaches the disk, so
// that a full disk is found here rather than after the program said it was done.
Outcome finish(QIODevice &device)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file)
        return {};
    errno = 0;
    if (!file->flush())
        return {Outcome::NotWritten, PictureOutput::reasonOf(file, errno, file->errorString())};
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

// Why a symbolic link cannot be written through, or nothing. A dangling link is refused, as cp
// refuses it: making the file it names would let a link in a shared folder choose what the
// program creates.
std::optional<QString> brokenLink(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode) ||
        stat(name.constData(), &status) == 0)
        return std::nullopt;
    if (errno == ENOENT)
        return QStringLiteral("not writing through a dangling symbolic link");
    return qt_error_string(errno);
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

} // namespace

ResultWriter::ResultWriter(QIODevice *standardOutput) : standardOutput(standardOutput) {}

void ResultWriter::setDirectWriteFallback(bool enabled)
{
    directWriteFallback = enabled;
}

template <typename Write>
ResultWriter::Outcome ResultWriter::writeTo(const QString &path, const Progress &progress,
                                            const Write &write)
{
    if (isStandardOutput(path)) {
        if (!standardOutput)
            return {Outcome::NotOpened, QStringLiteral("no standard output")};
        Outcome outcome = write(*standardOutput);
        return outcome.written() ? finish(*standardOutput) : outcome;
    }
    const OwnDescriptors::Found own = OwnDescriptors::named(path);
    if (own.found())
        return writeInPlace(own, write);
    if (const std::optional<QString> problem = brokenLink(path))
        return {Outcome::NotOpened, *problem};
    if (isSpecialFile(path)) {
        QFile target(path);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return {Outcome::NotOpened, target.errorString()};
        Outcome outcome = write(target);
        return outcome.written() ? finish(target) : outcome;
    }
    ReplacingFile file(path);
    file.setDirectWriteFallback(directWriteFallback);
    if (!file.open())
        return {Outcome::NotOpened, file.errorString()};
    const Outcome outcome = write(file.device());
    return outcome.written() ? commit(file, progress) : outcome;
}

// Written where the descriptor stands, after what went through it before: through the device
// that takes "-" when it is that descriptor, so that the two keep their order.
template <typename Write>
ResultWriter::Outcome ResultWriter::writeInPlace(const OwnDescriptors::Found &own,
                                                 const Write &write)
{
    if (!own.writable)
        return {Outcome::NotOpened,
                QStringLiteral("it is one of the program's own streams, open only for reading")};
    const auto *output = qobject_cast<const QFileDevice *>(standardOutput);
    if (output && output->handle() == own.descriptor) {
        Outcome outcome = write(*standardOutput);
        return outcome.written() ? finish(*standardOutput) : outcome;
    }
    QFile stream;
    if (!stream.open(own.descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle))
        return {Outcome::NotOpened, stream.errorString()};
    Outcome outcome = write(stream);
    return outcome.written() ? finish(stream) : outcome;
}

ResultWriter::Outcome ResultWriter::writePicture(const QImage &picture, const QByteArray &format,
                                                 const QString &path, const Progress &progress)
{
    if (picture.isNull())
        return {Outcome::NotWritten, QStringLiteral("no picture to write")};
    if (format.isEmpty())
        return {Outcome::NotWritten, QStringLiteral("no picture format for the name")};
    return writeTo(path, progress, [&](QIODevice &device) {
        return writeEncoded(picture, format, device, progress);
    });
}

ResultWriter::Outcome ResultWriter::writeText(const QString &text, const QString &path,
                                              const Progress &progress)
{
    return writeTo(path, progress,
                   [&](QIODevice &device) { return writeUtf8(text, device, progress); });
}

ResultWriter::Outcome ResultWriter::writeAnimatedPng(const QString &path, QSize frameSize,
                                                     bool withAlpha, int frameCount, int loops,
                                                     const NextFrame &nextFrame,
                                                     const Progress &progress)
{
    if (frameCount < 1 || frameSize.isEmpty())
        return {Outcome::NotWritten, QStringLiteral("no frames to write")};
    return writeTo(path, progress, [&](QIODevice &device) {
        return writeAnimation(device, frameSize, withAlpha, frameCount, loops, nextFrame, progress);
    });
}

ResultWriter::Outcome ResultWriter::commit(ReplacingFile &file, const Progress &progress)
{
    if (progress.stopNow())
        return {Outcome::Stopped, QString()};
    if (!file.commit())
        return {Outcome::NotWritten, file.errorString()};
    return {};
}
