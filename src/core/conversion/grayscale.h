// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRgb>

// The one gray rule of the program, shared by the window's Grayscale effect and the ASCII
// conversion: gray = (11 red + 16 green + 5 blue) >> 5, written into all three colour
// channels with alpha unchanged.
namespace Grayscale {

constexpr int value(QRgb pixel)
{
    return (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) >> 5;
}

// Works in place on a picture of 32 bits per pixel; the picture detaches first, so no other
// copy changes.
void apply(QImage &picture);

} // namespace Grayscale
