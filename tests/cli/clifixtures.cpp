#include "clifixtures.h"

#include "optionparser.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QTest>

namespace CliFixtures {

QString photo()
{
    return QStringLiteral(RUNEPRINT_PHOTO);
}

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray jpegClaiming(int width, int height)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(QColor(10, 120, 200));
    QByteArray bytes = encoded(small, "JPEG");
    // Walks the markers up to the baseline frame header, which holds the height, then the width.
    for (int at = 2; at + 9 < bytes.size();) {
        if (uchar(bytes[at + 1]) == 0xc0) {
            qToBigEndian<quint16>(quint16(height), bytes.data() + at + 5);
            qToBigEndian<quint16>(quint16(width), bytes.data() + at + 7);
            return bytes;
        }
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    return {};
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

CliOptions parsed(const QStringList &arguments)
{
    OptionParser parser;
    const OptionParser::Outcome outcome =
        parser.parse(QStringList{QStringLiteral("runeprint-cli")} + arguments);
    if (outcome.action != OptionParser::Outcome::Run)
        QTest::qFail(qPrintable(QStringLiteral("arguments refused: ") + outcome.error), __FILE__,
                     __LINE__);
    return outcome.options;
}

} // namespace CliFixtures
