/*
 * Makes the runeprint picture in two steps. plan() works out the grid of cell colours and the
 * picture size, or an error. render() then allocates the picture through the replaceable allocator
 * and has a painter from the replaceable factory paint it one row at a time. render() passes on
 * plan's error and paints nothing when there is one. Characters come from the supply one per cell
 * in row order, and progress may stop painting early, which leaves only the rows done so far
 * painted.
 */
#include "picturerenderer.h"

#include "cellmetrics.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "drawtextrowpainter.h"
#include "gridrules.h"

#include <QVarLengthArray>

PictureRenderer::PictureRenderer()
    : allocator(plainAllocation),
      painterFactory([] { return std::unique_ptr<RowPainter>(new DrawTextRowPainter); })
{
}

void PictureRenderer::setAllocator(PictureAllocator newAllocator)
{
    allocator = std::move(newAllocator);
}

void PictureRenderer::setRowPainter(RowPainterFactory factory)
{
    painterFactory = std::move(factory);
}

QImage PictureRenderer::plainAllocation(const QSize &size, QImage::Format format)
{
    return QImage(size, format);
}

PictureJob PictureRenderer::plan(const QImage &source, const ConverterSettings &settings,
                                 const CellMetrics &cell)
{
    PictureJob job;
    job.cell = cell;
    job.background = settings.background;

    const qint64 rows = GridRules::pictureRows(source.width(), source.height(), settings.width,
                                               cell.width(), cell.height());
    // Returns with error None, no grid and an empty size.
    if (rows <= 0)
        return job;
    const qint64 width = GridRules::pictureWidth(settings.width, cell.width());
    const qint64 height = GridRules::pictureHeight(rows, cell.height());
    // Checked before scaling, so a picture that is too large costs no grid.
    if (!GridRules::withinPictureLimit(width, height)) {
        job.error = ConversionError::TooLarge;
        return job;
    }
    job.grid = GridRules::scaleGrid(source, settings.width, rows, Qt::FastTransformation);
    if (job.grid.isNull()) {
        job.error = ConversionError::OutOfMemory;
        return job;
    }
    job.columns = job.grid.width();
    job.rows = job.grid.height();
    job.size = QSize(int(width), int(height));
    return job;
}

PictureResult PictureRenderer::render(const PictureJob &job, CharacterSupply &supply,
                                      const ConversionProgress &progress) const
{
    PictureResult result;
    result.error = job.error;
    if (job.error != ConversionError::None)
        return result;

    QImage picture = allocator(job.size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        result.error = ConversionError::OutOfMemory;
        return result;
    }
    const int dotsPerMeter = CellMetrics::dotsPerMeter(job.cell.dpi());
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    // A new picture holds whatever its memory held; a translucent background must not be
    // blended with that.
    if (job.background.alpha() != 255)
        picture.fill(Qt::transparent);

    progress.start(job.columns, job.rows);
    const std::unique_ptr<RowPainter> painter = painterFactory();
    painter->begin(picture, job);
    // Reused for every row; they stay on the stack up to 1024 columns.
    QVarLengthArray<QChar, 1024> characters(job.columns);
    QVarLengthArray<QRgb, 1024> colours(job.columns);
    for (int row = 0; row < job.rows; ++row) {
        for (int column = 0; column < job.columns; ++column) {
            colours[column] = job.grid.pixel(column, row);
            characters[column] = supply.next();
        }
        painter->paintRow(row, characters.constData(), colours.constData());
        // Set before proceed(), so a stopped result still counts the row just painted.
        result.rowsDone = row + 1;
        if (!progress.proceed(result.rowsDone))
            break;
    }
    // Runs after an early stop as well; the result is the full-sized picture with only rowsDone
    // rows painted.
    painter->end();
    result.picture = picture;
    return result;
}
