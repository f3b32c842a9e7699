// SPDX-License-Identifier: GPL-3.0-or-later
#include "asciirenderer.h"

#include "cellmetrics.h"
#include "grayscale.h"
#include "gridrules.h"
#include "gridscaler.h"

#include <array>
#include <vector>

namespace {

bool holdsWords(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

QString AsciiRenderer::render(const QImage &source, int columns, const CellMetrics &cell,
                              const Progress &progress, ConversionError *error)
{
    const qint64 rows = GridRules::pictureRows(source.width(), source.height(), columns,
                                               cell.width(), cell.height());
    const bool empty = columns <= 0 || rows <= 0;
    if (error)
        *error = empty ? ConversionError::EmptyGrid : ConversionError::None;
    // Refused before any memory is taken for it.
    if (!empty && !GridRules::withinGridLimit(columns, rows)) {
        if (error)
            *error = ConversionError::TooManyCharacters;
        return QString();
    }
    const int gridColumns = empty ? 0 : columns;
    const int gridRows = empty ? 0 : int(rows);

    // The grid's pixels are read straight from the picture through the pixels that the grid
    // scaling picks, so the grid is never made; a picture of another format has its grid made
    // and converted.
    QImage picture = source;
    GridScaler::Picks picks;
    if (!empty && holdsWords(source.format())) {
        picks = GridScaler::nearestPicks(source.size(), QSize(gridColumns, gridRows));
    } else if (!empty) {
        picture = GridRules::scaleGrid(source, gridColumns, gridRows, Qt::FastTransformation);
        if (!picture.isNull())
            picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
    }
    if (!empty && picture.isNull()) {
        if (error)
            *error = ConversionError::TooManyCharacters;
        return QString();
    }

    // Making the grid gray, inverting it and reading the ramp at the red channel, 255 - gray,
    // comes down to one character per gray value.
    std::array<QChar, 256> characterOfGray;
    for (int gray = 0; gray < 256; ++gray)
        characterOfGray[gray] = character(gray);

    QString text(qsizetype(gridColumns + 1) * gridRows, Qt::Uninitialized);
    QChar *out = text.data();
    progress.start(gridColumns, gridRows);
    for (int row = 0; row < gridRows; ++row) {
        if (picks.rows.empty()) {
            const auto *pixels = reinterpret_cast<const QRgb *>(picture.constScanLine(row));
            for (int column = 0; column < gridColumns; ++column)
                *out++ = characterOfGray[Grayscale::value(pixels[column])];
        } else {
            const auto *pixels =
                reinterpret_cast<const QRgb *>(picture.constScanLine(picks.rows[size_t(row)]));
            for (const int pick : picks.columns)
                *out++ = characterOfGray[Grayscale::value(pixels[pick])];
        }
        *out++ = QLatin1Char('\n');
        if (!progress.stepDone(row + 1))
            break;
    }
    text.truncate(out - text.constData());
    return text;
}
