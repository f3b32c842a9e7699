// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRgb>

#include <array>
#include <optional>
#include <vector>

// The colours of a picture that has no more than 256, as an indexed PNG stores them: one byte
// per pixel instead of three or four, which leaves a third or less of the data to compress. A
// runeprint has one colour per cell and the background, so one made from a gray picture, or
// a small one of a picture with few colours, has few enough.
class PngPalette
{
public:
    static constexpr int mostColours = 256;

    // The picture's colours with straight alpha, as written (with alpha 255 when `opaque`),
    // when there are no more than 256 of them; nothing otherwise. The search gives up at the
    // 257th colour, which in a photograph comes within its first lines, and runs on several
    // threads on a large picture.
    static std::optional<PngPalette> of(const QImage &picture, bool opaque);

    // The colours in order of their value, so that the file does not depend on the threads.
    const std::vector<QRgb> &colours() const { return entries; }
    bool isOpaque() const { return opaque; }

    // Writes the index of each pixel (straight alpha, each one of the palette's colours).
    void index(const QRgb *pixels, int width, unsigned char *out) const;

private:
    PngPalette(std::vector<QRgb> colours, bool opaque);
    unsigned char indexOf(QRgb colour) const;

    std::vector<QRgb> entries;
    bool opaque = true;
    // Open addressing on the colour's hash: slot + 1 of each colour's index, 0 for an empty slot.
    std::array<QRgb, 2 * mostColours> slotColours{};
    std::array<unsigned short, 2 * mostColours> slotIndexes{};
};
