// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefile.h"

#include "choices.h"
#include "gridrules.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSize>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace PictureFile {

// Why a picture could not be read. The reader's own reason for a picture over the limit is
// only "Unable to read image data", so the size that the picture's header claims tells them
// apart.
static QString readProblem(const QSize &size, const QString &readerReason)
{
    constexpr qint64 bytesPerPixel = 4;
    if (size.isValid() &&
        qint64(size.width()) * size.height() * bytesPerPixel > qint64(allocationLimitMiB) << 20)
        return QStringLiteral("the picture is %1 x %2 pixels, more than the %3 MiB a picture may "
                              "take once opened")
            .arg(size.width())
            .arg(size.height())
            .arg(allocationLimitMiB);
    return readerReason;
}

// Reads with the limit in force. `aim` points a fresh reader at the start of the picture; a
// second reader asks for the header's size after a failure, as the first one may have read
// past it.
static QImage readWith(const std::function<void(QImageReader &)> &aim, QString *problem)
{
    QImageReader::setAllocationLimit(allocationLimitMiB);
    QImageReader reader;
    aim(reader);
    QImage picture = reader.read();
    if (picture.isNull() && problem) {
        QImageReader header;
        aim(header);
        *problem = readProblem(header.size(), reader.errorString());
    }
    return picture;
}

QString kindProblem(const QString &fileName)
{
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    if (stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return {};
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("not a picture file but a named pipe (FIFO)");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("not a picture file but a device");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("not a picture file but a socket");
#else
    Q_UNUSED(fileName);
#endif
    return {};
}

QImage read(const QString &fileName, QString *problem)
{
    const QString kind = kindProblem(fileName);
    if (!kind.isEmpty()) {
        if (problem)
            *problem = kind;
        return {};
    }
    return readWith([&](QImageReader &reader) { reader.setFileName(fileName); }, problem);
}

QSize claimedSize(const QString &fileName)
{
    // Opening a FIFO would wait for a writer; read() refuses it with its reason.
    if (!kindProblem(fileName).isEmpty())
        return {};
    return QImageReader(fileName).size();
}

QImage fromData(const QByteArray &data, QString *problem)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return readWith(
        [&](QImageReader &reader) {
            buffer.seek(0);
            reader.setDevice(&buffer);
        },
        problem);
}

QSize claimedSize(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

QString sizeProblem(const QSize &size)
{
    switch (GridRules::atEveryWidth(size, Choices::maximumWidth)) {
    case ConversionError::EmptyGrid:
        return QStringLiteral("the picture is %1 x %2 pixels, too wide for its height to give a "
                              "row of characters at any width up to %3")
            .arg(size.width())
            .arg(size.height())
            .arg(Choices::maximumWidth);
    case ConversionError::TooManyCharacters:
        return QStringLiteral("the picture is %1 x %2 pixels, too high for its width to give "
                              "at most %3 rows of characters at any width")
            .arg(size.width())
            .arg(size.height())
            .arg(GridRules::GridSideLimit);
    default:
        return {};
    }
}

QImage toWorkingFormat(QImage picture, QString *problem)
{
    QImage working = std::move(picture).convertToFormat(QImage::Format_RGB32);
    if (working.isNull() && problem)
        *problem = QStringLiteral("not enough memory for the picture");
    return working;
}

QImage open(const QString &fileName, QString *problem, const std::function<void()> &makeRoom)
{
    const QString sized = sizeProblem(claimedSize(fileName));
    if (!sized.isEmpty()) {
        if (problem)
            *problem = sized;
        return {};
    }
    QImage picture = read(fileName, problem);
    if (picture.isNull())
        return picture;
    if (makeRoom)
        makeRoom();
    return toWorkingFormat(std::move(picture), problem);
}

} // namespace PictureFile
