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

// The filter for a line of pixels, given the line above (null for the first line): Up for a
// line equal to the one above (its filtered bytes are all zeros), and otherwise the filter that
// leaves the fewest runs for the compressor to start: None when the line repeats its left
// neighbours more (text on a flat background, the first line of a row of characters), Up when
// it repeats the line above more (the lines of a row of characters below its first, whose
// colours are those above). A line in which most pixels start a new run either way, such as a
// photograph's, is filtered with Paeth.
Filter choose(const QRgb *pixels, const QRgb *above, int width, bool withAlpha, bool aboveInWindow);

// Writes the line filtered with Up to `out`.
void up(const unsigned char *line, const unsigned char *above, size_t bytes, unsigned char *out);

// Writes the line filtered with Paeth to `out`. `above` is null for the first line, which PNG
// filters as if below a line of zeros.
void paeth(const unsigned char *line, const unsigned char *above, size_t bytes, int pixelBytes,
           unsigned char *out);

} // namespace PngRows
