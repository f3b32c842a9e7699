// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictureplan.h"
#include "progress.h"
#include "result.h"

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

    // The grid of the picture rule for settings.width columns and the given cell: its size and
    // the picture's, checked against the size limit, without the grid picture.
    static PicturePlan measure(const QImage &source, const ConverterSettings &settings,
                               const CellMetrics &cell);
    // The measured plan with its grid picture scaled; OutOfMemory when that cannot be made.
    static PicturePlan plan(const QImage &source, const ConverterSettings &settings,
                            const CellMetrics &cell);

    // Paints the plan, reporting after each row and stopping when asked to. A plan with an
    // error, or memory refused by the allocator, gives no picture and takes no characters.
    // Stopped early, the picture has its full size and the rows not yet painted show only the
    // background.
    PictureResult render(const PicturePlan &plan, CharacterSupply &supply,
                         const Progress &progress = {}) const;

    static QImage plainAllocation(const QSize &size, QImage::Format format);

private:
    PictureAllocator allocator;
    RowPainterFactory painterFactory;
};
