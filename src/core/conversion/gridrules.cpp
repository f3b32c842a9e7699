// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridrules.h"

#include "gridscaler.h"

#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace GridRules {

// Truncates toward zero; keeps far-out values inside qint64 (and NaN at 0) so the conversion
// stays defined. Such grids are refused later anyway.
static qint64 truncateRows(double rows)
{
    // Half of the qint64 maximum, because the maximum itself rounds up to 2^63 as a double and
    // would not convert back.
    constexpr double ceiling = double(std::numeric_limits<qint64>::max() / 2);
    // Written as !(rows > 0) so that NaN, for which every comparison is false, also gives 0.
    if (!(rows > 0))
        return 0;
    if (rows >= ceiling)
        return qint64(ceiling);
    return qint64(rows);
}

// For 800 x 600 at 100 columns with an 8 x 16 cell: 600 * 100 / 800 = 75, divided by 16 / 8 = 2
// gives 37.5, truncated to 37.
qint64 pictureRows(int sourceWidth, int sourceHeight, int columns, int cellWidth, int cellHeight)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || columns <= 0 || cellWidth <= 0 || cellHeight <= 0)
        return 0;
    // A picture more than `columns` times as wide as high gets 0 here and so no rows at all.
    const qint64 scaledHeight = qint64(sourceHeight) * columns / sourceWidth;
    return truncateRows(double(scaledHeight) / (double(cellHeight) / double(cellWidth)));
}

qint64 pageRows(int sourceWidth, int sourceHeight, int columns)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || columns <= 0)
        return 0;
    // For 800 x 600 at 100 columns: 0.43 * 100 / 800 * 600 = 32.25, truncated to 32.
    const qint64 rows = truncateRows(0.43 * columns / sourceWidth * sourceHeight);
    return rows == 0 ? 1 : rows;
}

// Saturates instead of overflowing: a result past the limit only has to stay past it.
static qint64 cellsAndBorder(qint64 cells, int cellSize, int border)
{
    qint64 pixels = 0;
    // Saturating to the qint64 maximum keeps an overflowing size past PictureLimit, so
    // withinPictureLimit still refuses it.
    if (qMulOverflow(cells, qint64(cellSize), &pixels) ||
        pixels > std::numeric_limits<qint64>::max() - border)
        return std::numeric_limits<qint64>::max();
    return pixels + border;
}

qint64 pictureWidth(qint64 columns, int cellWidth)
{
    // The border of 3 is the 2 pixels at the left and 1 at the right: 100 columns of 8 pixels give
    // 803.
    return cellsAndBorder(columns, cellWidth, 3);
}

qint64 pictureHeight(qint64 rows, int cellHeight)
{
    return cellsAndBorder(rows, cellHeight, 2);
}

bool withinGridLimit(qint64 columns, qint64 rows)
{
    // The sides are checked first, and && stops there, so the product is only formed for sides of
    // at most 32768 and cannot overflow.
    return columns <= GridSideLimit && rows <= GridSideLimit && columns * rows <= GridCellLimit;
}

ConversionError textGridError(qint64 columns, qint64 rows)
{
    // An empty grid is reported before the limits, so a zero side gives EmptyGrid even beside a
    // huge other side.
    if (columns <= 0 || rows <= 0)
        return ConversionError::EmptyGrid;
    return withinGridLimit(columns, rows) ? ConversionError::None
                                          : ConversionError::TooManyCharacters;
}

ConversionError atEveryWidth(const QSize &size, int widthLimit)
{
    if (size.isEmpty() || widthLimit <= 0)
        return ConversionError::None;
    // The first division of the picture's rows is in integers: a zero there is zero for
    // every cell.
    if (qint64(size.height()) * widthLimit / size.width() == 0)
        return ConversionError::EmptyGrid;
    // Page rows only grow with the columns, so one column gives the fewest; past the limit there,
    // every width is.
    if (pageRows(size.width(), size.height(), 1) > GridSideLimit)
        return ConversionError::TooManyCharacters;
    return ConversionError::None;
}

bool withinPictureLimit(qint64 width, qint64 height)
{
    return width <= PictureLimit && height <= PictureLimit;
}

QImage scaleGrid(const QImage &source, int columns, qint64 rows, Qt::TransformationMode mode)
{
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    if (columns <= 0 || rows <= 0 || rows > intMax || columns * rows > intMax)
        return QImage();
    return GridScaler::scaled(source, QSize(columns, int(rows)), mode);
}

QImage pixelWords(const QImage &grid)
{
    // ARGB32 words already are what pixel() gives, so the grid is handed back without a copy.
    if (grid.format() == QImage::Format_ARGB32)
        return grid;
    if (grid.format() != QImage::Format_RGB32) {
        // Format conversions may round differently from pixel(), so ask pixel() itself.
        QImage words(grid.size(), QImage::Format_ARGB32);
        for (int y = 0; y < grid.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(words.scanLine(y));
            for (int x = 0; x < grid.width(); ++x)
                line[x] = grid.pixel(x, y);
        }
        return words;
    }
    // pixel() reads an RGB32 word with its alpha bits set, whatever the memory holds.
    const auto opaque = [&grid](int y) {
        const auto *line = reinterpret_cast<const QRgb *>(grid.constScanLine(y));
        return std::all_of(line, line + grid.width(),
                           [](QRgb word) { return qAlpha(word) == 255; });
    };
    // Finds the first line holding a word whose alpha byte is not 255; a grid with none is
    // returned uncopied.
    int y = 0;
    while (y < grid.height() && opaque(y))
        ++y;
    if (y == grid.height())
        return grid;
    // Lines before `y` are already opaque, so only the rest get their alpha bits set.
    QImage words = grid.copy();
    for (; y < words.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(words.scanLine(y));
        for (int x = 0; x < words.width(); ++x)
            line[x] |= 0xff000000u;
    }
    // Only the format tag changes; with every alpha byte at 255 the words read as ARGB32 give the
    // colours pixel() gave for RGB32.
    words.reinterpretAsFormat(QImage::Format_ARGB32);
    return words;
}

} // namespace GridRules

int GridRules::widestWithin(int widthLimit, qint64 rowLimit,
                            const std::function<qint64(int)> &rowsAt)
{
    // `fits` always holds a width taken to fit and `tooWide` one that does not, so rowsAt(1) is
    // never asked and 1 comes back even when it has too many rows; a widthLimit below 1 skips the
    // loop and also gives 1.
    int fits = 1;
    int tooWide = widthLimit + 1;
    while (tooWide - fits > 1) {
        // For widthLimit 10 the first middle is 1 + 10 / 2 = 6; each step halves the gap until the
        // two widths are neighbours.
        const int middle = fits + (tooWide - fits) / 2;
        if (rowsAt(middle) <= rowLimit)
            fits = middle;
        else
            tooWide = middle;
    }
    return fits;
}
