#include "asciirenderer.h"

#include "cellmetrics.h"
#include "grayscale.h"
#include "gridrules.h"

#include <array>

QString AsciiRenderer::render(const QImage &source, int columns, const CellMetrics &cell,
                              const ConversionProgress &progress, ConversionError *error)
{
    const qint64 rows = GridRules::pictureRows(source.width(), source.height(), columns,
                                               cell.width(), cell.height());
    const bool empty = columns <= 0 || rows <= 0;
    if (error)
        *error = empty ? ConversionError::EmptyGrid : ConversionError::None;
    // Refused before any memory is taken for it.
    QImage grid;
    if (!empty && GridRules::withinGridLimit(columns, rows))
        grid = GridRules::scaleGrid(source, columns, rows, Qt::FastTransformation);
    if (!empty && grid.isNull()) {
        if (error)
            *error = ConversionError::GridTooLarge;
        return QString();
    }
    if (!grid.isNull() && grid.depth() != 32)
        grid = std::move(grid).convertToFormat(QImage::Format_RGB32);

    // Making the grid gray, inverting it and reading the ramp at the red channel, 255 - gray,
    // comes down to one character per gray value; the grid itself is only read.
    std::array<QChar, 256> characterOfGray;
    for (int gray = 0; gray < 256; ++gray)
        characterOfGray[gray] = character(gray);

    const int gridColumns = grid.width();
    const int gridRows = grid.height();
    QString text(qsizetype(gridColumns + 1) * gridRows, Qt::Uninitialized);
    QChar *out = text.data();
    progress.start(gridColumns, gridRows);
    for (int row = 0; row < gridRows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(grid.constScanLine(row));
        for (int column = 0; column < gridColumns; ++column)
            *out++ = characterOfGray[Grayscale::value(pixels[column])];
        *out++ = QLatin1Char('\n');
        if (!progress.proceed(row + 1))
            break;
    }
    text.truncate(out - text.constData());
    return text;
}
