// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngchunks.h"

#include "pnglayout.h"
#include "pngpalette.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace PngChunks {

// Builds the PNG chunks that surround the picture's data: the signature and header, with an
// optional palette and resolution, at the start, and IEND at the end. around() makes each chunk
// whole. It writes the payload's length big-endian, then the four-letter type, the payload, and a
// CRC-32 of the type and payload. appendBigEndian() puts numbers in the network byte order that
// every length and field here needs.
void appendBigEndian(std::vector<unsigned char> &out, quint32 value)
{
    unsigned char bytes[4];
    qToBigEndian(value, bytes);
    out.insert(out.end(), bytes, bytes + 4);
}

std::vector<unsigned char> around(const std::vector<unsigned char> &payload, const char *type)
{
    std::vector<unsigned char> out;
    appendBigEndian(out, quint32(payload.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    // The CRC skips the 4 length bytes and covers only the type and payload; at this point
    // out.size() - 4 is 4 plus the payload's size.
    appendBigEndian(out, quint32(crc32_z(crc32(0, nullptr, 0), out.data() + 4, out.size() - 4)));
    return out;
}

// PLTE, and tRNS with the alpha of the colours up to the last translucent one when there is one.
static void appendPalette(std::vector<unsigned char> &out, const PngPalette &palette)
{
    std::vector<unsigned char> colours;
    std::vector<unsigned char> alphas;
    for (const QRgb colour : palette.colours()) {
        colours.insert(colours.end(),
                       {uchar(qRed(colour)), uchar(qGreen(colour)), uchar(qBlue(colour))});
        alphas.push_back(uchar(qAlpha(colour)));
    }
    const std::vector<unsigned char> plte = around(colours, "PLTE");
    out.insert(out.end(), plte.begin(), plte.end());
    // tRNS may be shorter than PLTE, so trailing fully opaque entries are dropped: alphas {255,
    // 128, 255, 255} keep {255, 128}. A palette that is all opaque gets no tRNS.
    while (!alphas.empty() && alphas.back() == 255)
        alphas.pop_back();
    if (alphas.empty())
        return;
    const std::vector<unsigned char> trns = around(alphas, "tRNS");
    out.insert(out.end(), trns.begin(), trns.end());
}

std::vector<unsigned char> fileStart(const QImage &picture, const PngLayout &layout,
                                     const PngPalette *palette)
{
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    appendBigEndian(header, quint32(layout.width));
    appendBigEndian(header, quint32(layout.height));
    // 8 bits per sample or index; the colour type; deflate; adaptive filters; not interlaced.
    header.insert(header.end(), {8, layout.colourType(), 0, 0, 0});
    const std::vector<unsigned char> ihdr = around(header, "IHDR");
    out.insert(out.end(), ihdr.begin(), ihdr.end());
    if (palette)
        appendPalette(out, *palette);
    if (picture.dotsPerMeterX() > 0 || picture.dotsPerMeterY() > 0) {
        std::vector<unsigned char> resolution;
        // A negative density on one axis is written as 0 when the other axis is positive; the unit
        // byte 1 below means per metre.
        appendBigEndian(resolution, quint32(std::max(picture.dotsPerMeterX(), 0)));
        appendBigEndian(resolution, quint32(std::max(picture.dotsPerMeterY(), 0)));
        resolution.push_back(1);
        const std::vector<unsigned char> phys = around(resolution, "pHYs");
        out.insert(out.end(), phys.begin(), phys.end());
    }
    return out;
}

std::vector<unsigned char> fileEnd()
{
    // An empty payload gives a 12-byte chunk: a zero length, the type and the CRC of the type
    // alone.
    return around({}, "IEND");
}

} // namespace PngChunks
