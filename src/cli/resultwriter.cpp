/*
 * Sends each result either to a path through QSaveFile or to the standard output device. Pictures
 * are encoded by QImageWriter straight into the save file, or into a memory buffer first when
 * bound for "-". Texts are encoded to UTF-8 bytes before writing. Every file write ends in commit,
 * which asks the stop check before the save file takes its place. Each public call returns an
 * empty string or the reason it failed.
 */
#include "resultwriter.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringEncoder>

ResultWriter::ResultWriter(QIODevice *standardOutput) : standardOutput(standardOutput) {}

void ResultWriter::setStopCheck(std::function<bool()> check)
{
    stopRequested = std::move(check);
}

// Empty once the picture is in the device, otherwise why it is not.
static QString encode(const QImage &picture, const QByteArray &format, QIODevice &device)
{
    // encode opens the device itself, so callers hand it an unopened one.
    if (!device.open(QIODevice::WriteOnly))
        return device.errorString();
    QImageWriter writer(&device, format);
    return writer.write(picture) ? QString() : writer.errorString();
}

QString ResultWriter::writePicture(const QImage &picture, const QByteArray &format,
                                   const QString &path)
{
    if (path == QLatin1String("-")) {
        // Standard output may be a pipe, in which an encoder cannot seek: the picture is
        // encoded in memory first.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        const QString problem = encode(picture, format, buffer);
        return problem.isEmpty() ? toStandardOutput(bytes) : problem;
    }
    // A QSaveFile destroyed without commit drops its temporary, so any early return leaves the
    // target untouched.
    QSaveFile file(path);
    const QString problem = encode(picture, format, file);
    return problem.isEmpty() ? commit(file) : problem;
}

QString ResultWriter::writeText(const QString &text, const QString &path)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    const QByteArray bytes = utf8.encode(text);
    return path == QLatin1String("-") ? toStandardOutput(bytes) : writeBytes(bytes, path);
}

QString ResultWriter::writeBytes(const QByteArray &bytes, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write counts as a failure.
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    return commit(file);
}

QString ResultWriter::commit(QSaveFile &file)
{
    // The stop check runs only here, after all bytes are written and before they replace the
    // target, so "interrupted" leaves any older file as it was.
    if (stopRequested && stopRequested())
        return QStringLiteral("interrupted");
    return file.commit() ? QString() : file.errorString();
}

QString ResultWriter::toStandardOutput(const QByteArray &bytes)
{
    // A short write to standard output is reported as a failure too.
    if (standardOutput->write(bytes) != bytes.size())
        return standardOutput->errorString();
    return {};
}
