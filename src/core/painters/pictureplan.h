// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cellmetrics.h"
#include "conversionerror.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

// What the runeprint picture shows, worked out before any of it is painted: the grid picture
// with one pixel per cell, the cell, the background and the size of the picture.
struct PicturePlan
{
    QImage grid; // null for an empty grid, and before the grid is scaled
    int columns = 0;
    int rows = 0;
    CellMetrics cell;
    QColor background;
    QSize size = QSize(3, 2);
    // TooLarge when the picture would pass the size limit (size is then meaningless),
    // OutOfMemory when the grid picture could not be made.
    ConversionError error = ConversionError::None;

    // Cell (column, row): the cells tile the picture inside a border of 2 pixels at the left
    // and 1 pixel on the other sides.
    QRect cellRect(int column, int row) const
    {
        return QRect(2 + column * cell.width(), 1 + row * cell.height(), cell.width(),
                     cell.height());
    }
    qint64 cellCount() const { return qint64(columns) * rows; }
};
