#include "picturefile.h"

#include <QImageReader>
#include <QSize>

namespace PictureFile {

// Why a file gave no picture. The reader's own reason for a picture over the limit is only
// "Unable to read image data", so the size that the file's header claims tells them apart.
static QString readProblem(const QString &fileName, const QString &readerReason)
{
    const QSize size = QImageReader(fileName).size();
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

QImage read(const QString &fileName, QString *problem)
{
    QImageReader::setAllocationLimit(allocationLimitMiB);
    QImageReader reader(fileName);
    QImage picture = reader.read();
    if (picture.isNull() && problem)
        *problem = readProblem(fileName, reader.errorString());
    return picture;
}

} // namespace PictureFile
