// SPDX-License-Identifier: GPL-3.0-or-later
#include "pnglayout.h"

#include <algorithm>

// Bands of about this many filtered bytes: small enough that a band is compressed in a few
// milliseconds (a stop request waits for no more) and that a few of them in flight cost
// little memory, large enough that the few bytes that joining costs do not count.
static constexpr size_t bandBytes = size_t(2) << 20;
// deflate looks back 32 KiB at most.
static constexpr size_t dictionaryWindow = size_t(32) << 10;

static PngLayout withPixelBytes(int width, int height, int pixelBytes)
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.pixelBytes = pixelBytes;
    const size_t line = layout.lineBytes();
    layout.bandLines = int(std::clamp<size_t>(bandBytes / line, 1, size_t(std::max(height, 1))));
    layout.dictionaryLines = int((dictionaryWindow + line - 1) / line);
    return layout;
}

PngLayout PngLayout::of(int width, int height, bool withAlpha)
{
    return withPixelBytes(width, height, withAlpha ? 4 : 3);
}

PngLayout PngLayout::indexed(int width, int height)
{
    return withPixelBytes(width, height, 1);
}
