#include "outputfiles.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

namespace OutputFiles {

bool writePicture(const QImage &picture, const QString &fileName)
{
    if (picture.isNull())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The writer cannot see the name through a QSaveFile, so it is told the format.
    QImageWriter writer(&file, QFileInfo(fileName).suffix().toLower().toLatin1());
    return writer.write(picture) && file.commit();
}

TextResult writeText(const QString &text, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return {TextResult::NotOpened, file.errorString()};
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream.setGenerateByteOrderMark(false);
    stream << text;
    // Flushed before the error state is read, so that no failed write is taken for success.
    stream.flush();
    if (stream.status() != QTextStream::Ok || file.error() != QFileDevice::NoError ||
        !file.commit())
        return {TextResult::NotWritten, QString()};
    return {};
}

} // namespace OutputFiles
