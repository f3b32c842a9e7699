#pragma once

#include <QColor>
#include <QImage>

// Pictures of the kinds the program writes, for the picture writers' tests.
namespace WriterFixtures {

// A runeprint as the program paints it: a smooth made-up photograph `columns` characters wide
// at 6pt, "0" and "1" at random with a fixed seed, on `background`. A translucent background
// gives a translucent, premultiplied picture.
QImage runeprint(int columns, const QColor &background);

// Smooth colours with noise, like a photograph, converted to `format`; translucent (alpha from
// 0 to 255 across it) when `translucent` and the format has alpha.
QImage photograph(int width, int height, QImage::Format format, bool translucent);

} // namespace WriterFixtures
