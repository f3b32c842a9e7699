/*
 * Prepares PNG scanlines from 32-bit pixels. pack() turns each pixel into RGB or RGBA bytes.
 * choose() picks Up, None or Paeth for a line using cheap tests. apply() writes the filter type
 * byte followed by the filtered bytes, so its output is one byte longer than the packed line.
 * Filters work on the packed, unfiltered bytes of the line above, so the caller must keep that
 * line as packed rather than filtered.
 */
#include "pngrows.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace PngRows {

void pack(const QRgb *pixels, int width, bool withAlpha, unsigned char *out)
{
    if (withAlpha) {
        for (int x = 0; x < width; ++x, out += 4) {
            const QRgb pixel = pixels[x];
            out[0] = uchar(qRed(pixel));
            out[1] = uchar(qGreen(pixel));
            out[2] = uchar(qBlue(pixel));
            out[3] = uchar(qAlpha(pixel));
        }
        return;
    }
    for (int x = 0; x < width; ++x, out += 3) {
        const QRgb pixel = pixels[x];
        out[0] = uchar(qRed(pixel));
        out[1] = uchar(qGreen(pixel));
        out[2] = uchar(qBlue(pixel));
    }
}

// Whether at least half the pixels repeat the pixel on their left. Stops as soon as the
// answer is known.
template <int pixelBytes> static bool mostlyRuns(const unsigned char *line, size_t bytes)
{
    // Example: 3-byte pixels, 12 bytes gives 4 pixels, needed 2, three comparisons; a second
    // change passes 4 - 1 - 2 = 1, so the answer is false.
    const size_t pixels = bytes / pixelBytes;
    const size_t needed = pixels / 2;
    size_t repeats = 0;
    size_t changes = 0;
    for (size_t i = pixelBytes; i < bytes; i += pixelBytes) {
        if (std::memcmp(line + i, line + i - pixelBytes, pixelBytes) == 0) {
            if (++repeats >= needed)
                return true;
        } else if (++changes > pixels - 1 - needed) {
            return false;
        }
    }
    // A one-pixel line has needed 0 and no comparisons, so it counts as runs.
    return repeats >= needed;
}

Filter choose(const unsigned char *line, const unsigned char *above, size_t bytes, int pixelBytes)
{
    // A line equal to the one above filters to all zeros under Up.
    if (above && std::memcmp(line, above, bytes) == 0)
        return Filter::Up;
    const bool runs = pixelBytes == 4 ? mostlyRuns<4>(line, bytes) : mostlyRuns<3>(line, bytes);
    // Raw repeated pixels already give deflate long matches, so runs stay unfiltered; other lines
    // take Paeth.
    return runs ? Filter::None : Filter::Paeth;
}

// Picks the neighbour nearest to left + up - upLeft, preferring left and then up on ties. Example:
// left 10, up 20, upLeft 15 gives estimate 15, so upLeft (distance 0) wins.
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

static void paeth(const unsigned char *line, const unsigned char *above, size_t bytes,
                  int pixelBytes, unsigned char *out)
{
    const auto step = size_t(pixelBytes);
    // The first pixel has no left neighbour, and with left and upLeft at zero the predictor
    // reduces to up.
    for (size_t i = 0; i < step && i < bytes; ++i)
        out[i] = uchar(line[i] - above[i]);
    for (size_t i = step; i < bytes; ++i)
        out[i] = uchar(line[i] - paethPredictor(line[i - step], above[i], above[i - step]));
}

void apply(Filter filter, const unsigned char *line, const unsigned char *above, size_t bytes,
           int pixelBytes, unsigned char *out)
{
    // The type byte comes first, so out must hold bytes + 1.
    out[0] = uchar(filter);
    ++out;
    if (filter == Filter::None) {
        std::memcpy(out, line, bytes);
        return;
    }
    // Below the first line PNG sees a line of zeros.
    std::vector<unsigned char> zeros;
    // The zero line is only built for the first line of the picture.
    if (!above) {
        zeros.assign(bytes, 0);
        above = zeros.data();
    }
    if (filter == Filter::Up) {
        for (size_t i = 0; i < bytes; ++i)
            out[i] = uchar(line[i] - above[i]);
        return;
    }
    paeth(line, above, bytes, pixelBytes, out);
}

} // namespace PngRows
