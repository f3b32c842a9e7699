/*
 * Turns a source picture into a picture of coloured characters in two steps. plan() sizes the grid
 * and scales the source to one pixel per cell, recording an error instead of a grid when the
 * picture would be too large or scaling fails. render() fills a picture of the planned size row by
 * row. setAllocator() and setRowPainter() replace the defaults the constructor installs, and they
 * take effect on the next render(). The character supply gives job.columns characters per row, so
 * characters run left to right and then down.
 */
#include "picturerenderer.h"

#include "cellmetrics.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "gridrules.h"
#include "picturememory.h"
#include "stamprowpainter.h"

#include <QVarLengthArray>

PictureRenderer::PictureRenderer()
    : allocator(PictureMemory::allocate),
      painterFactory([] { return std::unique_ptr<RowPainter>(new StampRowPainter); })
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
    // With no rows, the job keeps error None and an empty grid.
    if (rows <= 0)
        return job;
    const qint64 width = GridRules::pictureWidth(settings.width, cell.width());
    const qint64 height = GridRules::pictureHeight(rows, cell.height());
    // The size is checked before scaling, so an oversized job fails without scaling the source.
    if (!GridRules::withinPictureLimit(width, height)) {
        job.error = ConversionError::TooLarge;
        return job;
    }
    // Fast transformation keeps one source pixel per cell instead of blending neighbours.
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
    // The picture carries the cell's resolution, so it reports the same DPI the cell metrics were
    // measured at.
    const int dotsPerMeter = CellMetrics::dotsPerMeter(job.cell.dpi());
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);

    progress.start(job.columns, job.rows);
    // Every painter writes every pixel of the picture.
    PictureMemory::prepare(picture, progress.stopRequested);
    // The factory is called on every render, so each picture gets a fresh painter while render()
    // stays const.
    const std::unique_ptr<RowPainter> painter = painterFactory();
    painter->begin(picture, job);
    const QImage grid = GridRules::pixelWords(job.grid);
    // Up to 1024 columns fit without a heap allocation.
    QVarLengthArray<char32_t, 1024> characters(job.columns);
    for (int row = 0; row < job.rows; ++row) {
        supply.take(characters.data(), job.columns);
        painter->paintRow(row, characters.constData(),
                          reinterpret_cast<const QRgb *>(grid.constScanLine(row)));
        // Counted before asking to proceed, so a stop still reports the rows that were painted.
        result.rowsDone = row + 1;
        if (!progress.proceed(result.rowsDone))
            break;
    }
    // end() runs on an early stop too, and the partly painted picture is still returned.
    painter->end();
    result.picture = picture;
    return result;
}
