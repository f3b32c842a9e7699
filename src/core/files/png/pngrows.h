// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

#include <cstddef>

// How the PNG writer turns a picture's lines into the filtered bytes that it compresses: each
// line as 8-bit RGB or RGBA, preceded by the filter it is stored with.
namespace PngRows {

// The PNG filter types the writer uses, by their number in the file.
enum class Filter : unsigned char
{
    None = 0,
    Up = 2,
    Paeth = 4
};

// The line's pixels (straight alpha, QImage::Format_ARGB32 layout) as R, G, B bytes, and A
// after them when `withAlpha`.
void pack(const QRgb *pixels, int width, bool withAlpha, unsigned char *out);

// The filter for a line, given its pixels and the same line packed: Up for a line equal to the
// one above (its filtered bytes are all zeros); None for a line in which at least half the
// pixels repeat their left neighbour, such as text on a flat background, whose repeats the
// compressor finds best unfiltered; Paeth for photographs and everything else. `above` is the
// packed line above, null for the first line.
Filter choose(const QRgb *pixels, int width, bool withAlpha, const unsigned char *line,
              const unsigned char *above, size_t bytes);

// Writes the line filtered with Paeth to `out`. `above` is null for the first line, which PNG
// filters as if below a line of zeros.
void paeth(const unsigned char *line, const unsigned char *above, size_t bytes, int pixelBytes,
           unsigned char *out);

} // namespace PngRows
