/*
 * Turns an image into lines of characters. The image is scaled to a grid with one pixel per cell,
 * made grey and inverted, and each pixel's red channel picks a character of ramp through
 * rampIndex. Each grid row becomes one line, and progress is reported after every row.
 */
#include "asciirenderer.h"

#include "cellmetrics.h"
#include "grayscale.h"
#include "gridrules.h"

QString AsciiRenderer::render(const QImage &source, int columns, const CellMetrics &cell,
                              const ConversionProgress &progress)
{
    const qint64 rows = GridRules::pictureRows(source.width(), source.height(), columns,
                                               cell.width(), cell.height());
    QImage grid = GridRules::scaleGrid(source, columns, rows, Qt::FastTransformation);
    Grayscale::apply(grid);
    grid.invertPixels(QImage::InvertRgb);

    const int gridColumns = grid.width();
    const int gridRows = grid.height();
    QString text;
    // Room for one character per cell plus one line break per row, so appending never has to grow
    // the string.
    text.reserve(qsizetype(gridColumns + 1) * gridRows);
    progress.start(gridColumns, gridRows);
    for (int row = 0; row < gridRows; ++row) {
        for (int column = 0; column < gridColumns; ++column)
            text.append(ramp.at(rampIndex(qRed(grid.pixel(column, row)))));
        text.append(QLatin1Char('\n'));
        // Stopped here, the text holds only the rows finished so far.
        if (!progress.proceed(row + 1))
            break;
    }
    return text;
}
