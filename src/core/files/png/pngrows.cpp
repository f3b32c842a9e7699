// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngrows.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace PngRows {

// 0x00BBGGRR for a pixel 0xAARRGGBB: its R, G and B in the order of a little-endian word.
static quint32 rgbWord(QRgb pixel)
{
    return qbswap(pixel) >> 8;
}

static void store(unsigned char *out, quint32 littleEndian)
{
    qToLittleEndian(littleEndian, out);
}

// Four pixels at a time in three 32-bit stores, which is several times faster than a store
// per byte.
static void packRgb(const QRgb *pixels, int width, unsigned char *out)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, out += 12) {
        const quint32 p0 = rgbWord(pixels[x]);
        const quint32 p1 = rgbWord(pixels[x + 1]);
        const quint32 p2 = rgbWord(pixels[x + 2]);
        const quint32 p3 = rgbWord(pixels[x + 3]);
        store(out, p0 | p1 << 24);
        store(out + 4, p1 >> 8 | p2 << 16);
        store(out + 8, p2 >> 16 | p3 << 8);
    }
    for (; x < width; ++x, out += 3) {
        out[0] = uchar(qRed(pixels[x]));
        out[1] = uchar(qGreen(pixels[x]));
        out[2] = uchar(qBlue(pixels[x]));
    }
}

void pack(const QRgb *pixels, int width, bool withAlpha, unsigned char *out)
{
    if (!withAlpha) {
        packRgb(pixels, width, out);
        return;
    }
    for (int x = 0; x < width; ++x, out += 4)
        store(out, rgbWord(pixels[x]) | quint32(qAlpha(pixels[x])) << 24);
}

// Each byte of `pixel` less the same byte of `above`, modulo 256, four at a time.
static quint32 byteDifferences(quint32 pixel, quint32 above)
{
    constexpr quint32 high = 0x80808080u;
    return ((pixel | high) - (above & ~high)) ^ ((pixel ^ ~above) & high);
}

Filter choose(const QRgb *pixels, const QRgb *above, int width, bool withAlpha, bool aboveInWindow)
{
    // Only what is written counts: alpha only when it is.
    const QRgb written = withAlpha ? 0xffffffffu : 0x00ffffffu;
    if (above) {
        int x = 0;
        while (x < width && ((pixels[x] ^ above[x]) & written) == 0)
            ++x;
        if (x == width)
            return Filter::Up;
    }
    int noneCost = 0;
    for (int x = 1; x < width; ++x)
        noneCost += ((pixels[x] ^ pixels[x - 1]) & written) != 0 ? 1 : 0;
    const int half = (width - 1) - width / 2;
    if (!above || aboveInWindow)
        return noneCost > half ? Filter::Paeth : Filter::None;
    // Runs in the differences from the line above: where a difference starts that is not
    // zero, and not that of the left neighbour. Each pixel's difference is worked out on its
    // own, not carried from the left, which lets the compiler take several pixels a step.
    int upCost = 0;
    for (int x = 1; x < width; ++x) {
        const quint32 difference = byteDifferences(pixels[x], above[x]) & written;
        const quint32 left = byteDifferences(pixels[x - 1], above[x - 1]) & written;
        upCost += difference != 0 && difference != left ? 1 : 0;
    }
    if (std::min(noneCost, upCost) > half)
        return Filter::Paeth;
    return upCost < noneCost ? Filter::Up : Filter::None;
}

void up(const unsigned char *line, const unsigned char *above, size_t bytes, unsigned char *out)
{
    for (size_t i = 0; i < bytes; ++i)
        out[i] = uchar(line[i] - above[i]);
}

static unsigned char paethPredictor(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return uchar(left);
    return uchar(toUp <= toUpLeft ? up : upLeft);
}

void paeth(const unsigned char *line, const unsigned char *above, size_t bytes, int pixelBytes,
           unsigned char *out)
{
    const auto step = size_t(pixelBytes);
    if (!above) {
        // Below a line of zeros Paeth predicts the left neighbour.
        for (size_t i = 0; i < bytes; ++i)
            out[i] = uchar(line[i] - (i >= step ? line[i - step] : 0));
        return;
    }
    for (size_t i = 0; i < step && i < bytes; ++i)
        out[i] = uchar(line[i] - above[i]);
    for (size_t i = step; i < bytes; ++i)
        out[i] = uchar(line[i] - paethPredictor(line[i - step], above[i], above[i - step]));
}

} // namespace PngRows
