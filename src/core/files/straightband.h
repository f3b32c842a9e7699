// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// A band of a picture's lines as 32-bit pixels with straight (not premultiplied) alpha, laid
// out as QImage::Format_ARGB32, or Format_RGB32 for a picture without alpha. The picture
// writers read the picture a band at a time through it, so that no format needs a copy of the
// whole picture: lines already in that layout are read in place (a premultiplied band whose
// pixels are all opaque among them, since it is the same there), and other bands are converted
// by QImage, whose conversion gives the very pixels of converting the whole picture.
class StraightBand
{
public:
    // Makes lines first .. first + count - 1 of the picture readable through line().
    // `knownOpaque` says the caller has already found them opaque, which saves a search.
    void load(const QImage &picture, int first, int count, bool knownOpaque = false);

    // Line `index` of the band, 0 being the band's first.
    const QRgb *line(int index) const
    {
        return reinterpret_cast<const QRgb *>(bits + qsizetype(index) * stride);
    }

    // Whether every pixel of the picture has alpha 255. Pictures whose format has no alpha
    // are opaque at once; large ones are searched on several threads.
    static bool isOpaque(const QImage &picture);

    // Whether the `count` pixels all have alpha 255.
    static bool opaquePixels(const QRgb *pixels, int count);

private:
    QImage converted;
    const uchar *bits = nullptr;
    qsizetype stride = 0;
};
