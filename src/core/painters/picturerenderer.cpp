// SPDX-License-Identifier: GPL-3.0-or-later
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

// A plain heap QImage, for use as an allocator when the PictureMemory mapping is not wanted.
QImage PictureRenderer::plainAllocation(const QSize &size, QImage::Format format)
{
    return QImage(size, format);
}

PicturePlan PictureRenderer::measure(const QImage &source, const ConverterSettings &settings,
                                     const CellMetrics &cell)
{
    PicturePlan plan;
    plan.cell = cell;
    plan.background = settings.background;

    const qint64 rows = GridRules::pictureRows(source.width(), source.height(), settings.width,
                                               cell.width(), cell.height());
    // No rows: the plan stays empty, with 0 columns, 0 rows, the 3 by 2 default size and no error.
    if (rows <= 0)
        return plan;
    const qint64 width = GridRules::pictureWidth(settings.width, cell.width());
    const qint64 height = GridRules::pictureHeight(rows, cell.height());
    // Columns and rows stay 0 here as well, so cellCount() is 0 for a plan that is too large.
    if (!GridRules::withinPictureLimit(width, height)) {
        plan.error = ConversionError::TooLarge;
        return plan;
    }
    // Within the limit, the rows are a few thousand at most.
    plan.columns = settings.width;
    plan.rows = int(rows);
    plan.size = QSize(int(width), int(height));
    return plan;
}

PicturePlan PictureRenderer::plan(const QImage &source, const ConverterSettings &settings,
                                  const CellMetrics &cell)
{
    PicturePlan plan = measure(source, settings, cell);
    // An erroneous or empty plan keeps a null grid; only plans with cells have their grid scaled.
    if (plan.error != ConversionError::None || plan.cellCount() == 0)
        return plan;
    plan.grid = GridRules::scaleGrid(source, plan.columns, plan.rows, Qt::FastTransformation);
    if (plan.grid.isNull()) {
        plan.error = ConversionError::OutOfMemory;
        plan.columns = 0;
        plan.rows = 0;
        // Resets the plan to the empty plan's size so that nothing downstream reads the discarded
        // grid dimensions.
        plan.size = QSize(3, 2);
    }
    return plan;
}

PictureResult PictureRenderer::render(const PicturePlan &plan, CharacterSupply &supply,
                                      const Progress &progress) const
{
    PictureResult result;
    result.error = plan.error;
    // Returns before allocating and before taking anything from the supply.
    if (plan.error != ConversionError::None)
        return result;

    // Premultiplied, the format whose pixels GlyphMasks and StampRowPainter compare against and
    // stamp.
    QImage picture = allocator(plan.size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        result.error = ConversionError::OutOfMemory;
        return result;
    }
    const int dotsPerMeter = CellMetrics::dotsPerMeter(plan.cell.dpi());
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);

    // Started before prepare() so that prepare() can already ask the progress to stop.
    progress.start(plan.columns, plan.rows);
    // Every painter writes every pixel of the picture.
    PictureMemory::prepare(picture, progress);
    // An empty plan still reaches begin() and end(), which paint the 3 by 2 picture in the
    // background.
    const std::unique_ptr<RowPainter> painter = painterFactory();
    painter->begin(picture, plan);
    const QImage grid = GridRules::pixelWords(plan.grid);
    QVarLengthArray<char32_t, 1024> characters(plan.columns);
    for (int row = 0; row < plan.rows; ++row) {
        // Characters are taken one row at a time, just before that row is painted, so a stopped
        // render has taken only the characters of the rows painted.
        supply.take(characters.data(), plan.columns);
        painter->paintRow(row, characters.constData(),
                          reinterpret_cast<const QRgb *>(grid.constScanLine(row)));
        result.rowsDone = row + 1;
        if (!progress.stepDone(result.rowsDone))
            break;
    }
    // Called even after a stop, so the painter can fill the rows not painted with the background.
    painter->end();
    // Returned even when stopped early; rowsDone tells how many rows it holds.
    result.picture = picture;
    return result;
}
