#include "resultwriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

// Empty once the picture is in the device, otherwise why it is not.
QString encode(const QImage &picture, const QByteArray &format, QIODevice &device)
{
    QImageWriter writer(&device, format);
    return writer.write(picture) ? QString() : writer.errorString();
}

// Encodes a piece at a time, so that a long page never has a second whole copy in memory. The
// encoder carries a surrogate pair split between two pieces over to the next.
bool writeUtf8(const QString &text, QIODevice &device)
{
    constexpr qsizetype piece = 1 << 20;
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (qsizetype at = 0; at < text.size(); at += piece) {
        const QByteArray bytes = utf8.encode(QStringView(text).mid(at, piece));
        if (device.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

} // namespace

ResultWriter::ResultWriter(QIODevice *standardOutput) : standardOutput(standardOutput) {}

void ResultWriter::setStopCheck(std::function<bool()> check)
{
    stopRequested = std::move(check);
}

QByteArray ResultWriter::formatOf(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower().toLatin1();
}

ResultWriter::Outcome ResultWriter::writePicture(const QImage &picture, const QByteArray &format,
                                                 const QString &path)
{
    if (picture.isNull())
        return {Outcome::NotWritten, QStringLiteral("no picture to write")};
    if (isStandardOutput(path)) {
        // Standard output may be a pipe, in which an encoder cannot seek: the picture is
        // encoded in memory first.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const QString problem = encode(picture, format, buffer);
        if (!problem.isEmpty())
            return {Outcome::NotWritten, problem};
        return toStandardOutput(bytes);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {Outcome::NotOpened, file.errorString()};
    const QString problem = encode(picture, format, file);
    if (!problem.isEmpty())
        return {Outcome::NotWritten, problem};
    return commit(file);
}

ResultWriter::Outcome ResultWriter::writeText(const QString &text, const QString &path)
{
    if (isStandardOutput(path)) {
        if (!standardOutput)
            return {Outcome::NotWritten, QStringLiteral("no standard output")};
        if (!writeUtf8(text, *standardOutput))
            return {Outcome::NotWritten, standardOutput->errorString()};
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {Outcome::NotOpened, file.errorString()};
    if (!writeUtf8(text, file))
        return {Outcome::NotWritten, file.errorString()};
    return commit(file);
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

ResultWriter::Outcome ResultWriter::toStandardOutput(const QByteArray &bytes) const
{
    if (!standardOutput || standardOutput->write(bytes) != bytes.size())
        return {Outcome::NotWritten, standardOutput ? standardOutput->errorString()
                                                    : QStringLiteral("no standard output")};
    return {};
}
