#pragma once

#include "cellmetrics.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

#include <initializer_list>

// Pictures and pixel checks shared by the core tests.
namespace CoreFixtures {

// Cell sizes in the tests hold for "Courier New" as fontconfig resolves it here: Liberation
// Mono. Returns an explanation when the font resolves to something else.
QString cellFontProblem();

// A picture in the loader's format, Format_RGB32, filled row by row from `pixels`.
QImage picture(int width, int height, std::initializer_list<QRgb> pixels);
QImage solidPicture(int width, int height, QRgb colour);

// Pixels in `area` that differ from `background`.
int paintedPixels(const QImage &image, const QRect &area, QRgb background);

// Which pixels of `area` differ from `background`, as a white-on-black picture the size of
// the area.
QImage paintedMask(const QImage &image, const QRect &area, QRgb background);

// The mask that one character leaves in a cell of the given metrics.
QImage glyphMask(const CellMetrics &cell, char32_t character);

} // namespace CoreFixtures
