// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversionerror.h"

#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <functional>

// The grid maths: how many rows of cells a picture gets, how large the runeprint picture of a
// grid is, and the one-pixel-per-cell grid picture. Row counts are 64-bit so that extreme
// pictures and widths cannot overflow; a non-positive width always gives an empty grid.
namespace GridRules {

// Neither side of the runeprint picture may be larger; this size itself is allowed.
constexpr qint64 PictureLimit = 32768;

// The grids of the page and the text may have no more rows or columns, nor more cells in all. Any
// runeprint picture small enough to be made has fewer: a picture of 32768 pixels holds at most 3640
// rows of the smallest cell (9 pixels high), 10.9 million cells at 3000 columns.
constexpr qint64 GridSideLimit = 32768;
constexpr qint64 GridCellLimit = qint64(1) << 24;
bool withinGridLimit(qint64 columns, qint64 rows);

// The fault of a text grid of this size: EmptyGrid without a row or column, TooManyCharacters
// past the grid limit; None for a grid that may be made.
ConversionError textGridError(qint64 columns, qint64 rows);

// The fault every width from 1 to `widthLimit` meets, whatever the font, for a picture of
// `size`: EmptyGrid when its picture grid has no row even at the widest (the picture is more
// than `widthLimit` times as wide as high), TooManyCharacters when its page has too many rows
// even at the narrowest; None when some width may do. Known from the size alone, so that a
// file's header can tell before its pixels are decoded.
ConversionError atEveryWidth(const QSize &size, int widthLimit);

// Rows of the picture grid (also the ASCII text): ((h * columns) div w) / (cellHeight /
// cellWidth), the first division in integers, the rest in double precision, truncated.
qint64 pictureRows(int sourceWidth, int sourceHeight, int columns, int cellWidth, int cellHeight);

// Rows of the page grid: 0.43 * columns / w * h in double precision, in that order, truncated;
// at least one row whenever there are columns.
qint64 pageRows(int sourceWidth, int sourceHeight, int columns);

// The largest width from 1 to `widthLimit` whose grid has at most `rowLimit` rows, `rowsAt`
// giving the rows at a width and never fewer for a wider grid; 1 when even that has too many.
int widestWithin(int widthLimit, qint64 rowLimit, const std::function<qint64(int)> &rowsAt);

// Size of the runeprint picture: the cells plus a border of 2 pixels at the left, 1 at the
// right, 1 at the top and 1 at the bottom.
qint64 pictureWidth(qint64 columns, int cellWidth);
qint64 pictureHeight(qint64 rows, int cellHeight);
bool withinPictureLimit(qint64 width, qint64 height);

// The picture scaled to one pixel per cell, by GridScaler::scaled: QImage::scaled's pixels
// wherever Qt's scalers are safe for the size. Null for an empty grid, and for a grid too large
// to hold: more rows or cells than an int counts (the progress maximum is columns * rows), or no
// memory for the scaled picture.
QImage scaleGrid(const QImage &source, int columns, qint64 rows, Qt::TransformationMode mode);

// The grid picture in a format whose 32-bit words are the values QImage::pixel() gives: the
// picture itself when it has them already, otherwise a Format_ARGB32 copy. Null for a null
// grid.
QImage pixelWords(const QImage &grid);

} // namespace GridRules
