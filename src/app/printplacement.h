// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

// Where a picture goes on a printed page: at the size it has on the screen, centred on the page
// area, or scaled down to fit and placed at the area's top-left corner.
namespace PrintPlacement {

// The picture's size in printer pixels when each of its pixels takes as much room on paper as
// it does on the screen: `screenDpi` and `printerDpi` are the two devices' dots per inch across
// and down. Rounded; a picture with pixels keeps at least one printer pixel per side.
QSize printedSize(const QSize &picture, const QPointF &screenDpi, const QPointF &printerDpi);

// Whether a picture of `printed` size is wider or higher than the page area.
bool exceedsPage(const QSize &printed, const QSize &page);

// The device rectangle that the whole picture is drawn onto, on the page area `page` (printer
// pixels), for a picture of `printed` size: centred, the two halves taken separately so that an
// oversized picture overflows evenly on both sides; or, with `scaleDown`, fitted into the page
// keeping its aspect ratio, at the area's top-left corner.
QRect target(const QRect &page, const QSize &printed, bool scaleDown);

} // namespace PrintPlacement
