// SPDX-License-Identifier: GPL-3.0-or-later
#include "testpictures.h"

#include <QBuffer>
#include <QColor>
#include <QtEndian>

namespace TestPictures {

QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    // The buffer writes into `bytes`, which the function returns once save() is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QByteArray paletteGif()
{
    return QByteArray::fromHex("47494638396103000200f205000000000a141eff000000ff000000ffffffff000"
                               "00000000021f90400000000002c000000000300020000030428430591003b");
}

QImage paletteReference()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    const QRgb pixels[] = {qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                           qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(10, 20, 30)};
    // Pixel i goes to column i % 3, row i / 3: i = 4 lands at (1, 1), black.
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, pixels[i]);
    return picture;
}

QByteArray jpegClaiming(int width, int height)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(QColor(10, 120, 200));
    QByteArray bytes = encoded(small, "JPEG");
    // Walks the markers up to the baseline frame header, which holds the height, then the width.
    for (int at = 2; at + 9 < bytes.size();) {
        // 0xC0 marks a baseline frame header: the length is at +2, precision at +4, height at +5,
        // width at +7; the loop bound keeps +8 inside the array.
        if (uchar(bytes[at + 1]) == 0xc0) {
            qToBigEndian<quint16>(quint16(height), bytes.data() + at + 5);
            qToBigEndian<quint16>(quint16(width), bytes.data() + at + 7);
            return bytes;
        }
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    // Empty when no baseline frame header appears before the data ends.
    return {};
}

} // namespace TestPictures
