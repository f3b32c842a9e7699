// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The shape of a picture's PNG data: how its lines are packed and cut into bands.
struct PngLayout
{
    int width = 0;
    int height = 0;
    int pixelBytes = 3; // 1 for palette indexes, 3 for RGB, 4 for RGBA
    int bandLines = 1;
    // Lines before a band whose filtered bytes make its dictionary.
    int dictionaryLines = 0;

    // Filtered bytes of one line: its filter's number and its pixels.
    size_t lineBytes() const { return size_t(width) * size_t(pixelBytes) + 1; }
    int bands() const { return (height + bandLines - 1) / bandLines; }

    static PngLayout of(int width, int height, bool withAlpha);
    // The layout of a picture stored as indexes into a palette.
    static PngLayout indexed(int width, int height);
    // The PNG colour type: 3 for palette indexes, 2 for RGB, 6 for RGBA.
    unsigned char colourType() const { return pixelBytes == 1 ? 3 : pixelBytes == 4 ? 6 : 2; }
};
