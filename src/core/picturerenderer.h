#pragma once

#include "conversionerror.h"
#include "conversionprogress.h"
#include "picturejob.h"

#include <QImage>
#include <QSize>

#include <functional>
#include <memory>

class CellMetrics;
class CharacterSupply;
class RowPainter;
struct ConverterSettings;

// Gives the runeprint picture its memory; returns a null picture when there is none.
using PictureAllocator = std::function<QImage(const QSize &size, QImage::Format format)>;
// Makes the painter for one picture.
using RowPainterFactory = std::function<std::unique_ptr<RowPainter>()>;

struct PictureResult
{
    QImage picture; // null unless error is None
    ConversionError error = ConversionError::None;
    int rowsDone = 0;
};

// Draws the runeprint picture: one character per grid cell, each in the colour of the picture
// under that cell, on the background.
//
// plan() works out what to draw; render() takes the picture's memory from the allocator, then
// for each row takes the row's characters from the supply, left to right, and has the row
// painter paint them. The allocator and the painter can be swapped; by default the picture's
// memory comes from PictureMemory and StampRowPainter paints it.
class PictureRenderer
{
public:
    PictureRenderer();

    void setAllocator(PictureAllocator allocator);
    void setRowPainter(RowPainterFactory factory);

    // The grid of the picture rule for settings.width columns and the given cell, with the
    // picture's size checked against the size limit before the grid picture is scaled.
    static PictureJob plan(const QImage &source, const ConverterSettings &settings,
                           const CellMetrics &cell);

    // Paints the job, reporting after each row. A job with an error, or memory refused by the
    // allocator, gives no picture and takes no characters. Stopped early, the picture has its
    // full size and the rows not yet painted show only the background.
    PictureResult render(const PictureJob &job, CharacterSupply &supply,
                         const ConversionProgress &progress = {}) const;

    static QImage plainAllocation(const QSize &size, QImage::Format format);

private:
    PictureAllocator allocator;
    RowPainterFactory painterFactory;
};
