// SPDX-License-Identifier: GPL-3.0-or-later
#include "straightband.h"

#include "worksplit.h"

#include <algorithm>
#include <atomic>

// Pictures of fewer pixels are searched faster than threads start.
static constexpr qint64 threadedSearchPixels = qint64(1) << 22;
// Lines converted at a time while an unusual format is searched for translucent pixels.
static constexpr int searchBandLines = 64;

static QImage::Format straightFormat(const QImage &picture)
{
    return picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// The lines of the picture as an image of their own, sharing the picture's memory.
static QImage linesInPlace(const QImage &picture, int first, int count)
{
    QImage lines(picture.constScanLine(first), picture.width(), count, picture.bytesPerLine(),
                 picture.format());
    if (picture.colorCount() > 0)
        lines.setColorTable(picture.colorTable());
    return lines;
}

static bool opaqueLines(const QImage &picture, int first, int last)
{
    for (int y = first; y < last; ++y) {
        if (!StraightBand::opaquePixels(reinterpret_cast<const QRgb *>(picture.constScanLine(y)),
                                        picture.width()))
            return false;
    }
    return true;
}

void StraightBand::load(const QImage &picture, int first, int count, bool knownOpaque)
{
    const QImage::Format format = picture.format();
    const bool inPlace = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                         (format == QImage::Format_ARGB32_Premultiplied &&
                          (knownOpaque || opaqueLines(picture, first, first + count)));
    if (inPlace) {
        bits = picture.constScanLine(first);
        stride = picture.bytesPerLine();
        return;
    }
    converted = linesInPlace(picture, first, count).convertToFormat(straightFormat(picture));
    bits = converted.constBits();
    stride = converted.bytesPerLine();
}

bool StraightBand::opaquePixels(const QRgb *pixels, int count)
{
    // One AND over the whole line, which the compiler vectorizes, rather than a test per pixel.
    QRgb all = 0xffffffffu;
    for (int x = 0; x < count; ++x)
        all &= pixels[x];
    return qAlpha(all) == 255;
}

// Searches the lines of a 32-bit picture on a few threads, each giving up once any has found
// a translucent pixel.
static bool opaqueInParallel(const QImage &picture)
{
    const int parts = WorkSplit::parts(8);
    std::atomic<bool> translucent{false};
    const auto search = [&](int part) {
        const int first = int(qint64(picture.height()) * part / parts);
        const int last = int(qint64(picture.height()) * (part + 1) / parts);
        for (int y = first; y < last && !translucent.load(std::memory_order_relaxed); y += 16) {
            if (!opaqueLines(picture, y, std::min(y + 16, last)))
                translucent = true;
        }
    };
    WorkSplit::run(parts, search);
    return !translucent;
}

bool StraightBand::isOpaque(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    const QImage::Format format = picture.format();
    if (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied) {
        if (qint64(picture.width()) * picture.height() >= threadedSearchPixels)
            return opaqueInParallel(picture);
        return opaqueLines(picture, 0, picture.height());
    }
    StraightBand band;
    for (int first = 0; first < picture.height(); first += searchBandLines) {
        const int count = std::min(searchBandLines, picture.height() - first);
        band.load(picture, first, count);
        for (int y = 0; y < count; ++y) {
            if (!opaquePixels(band.line(y), picture.width()))
                return false;
        }
    }
    return true;
}
