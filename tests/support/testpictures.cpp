#include "testpictures.h"

#include <QBuffer>
#include <QColor>
#include <QtEndian>

namespace TestPictures {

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

} // namespace TestPictures
