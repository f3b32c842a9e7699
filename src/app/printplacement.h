#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a picture goes on a printed page: one picture pixel to one printer pixel, centred on
// the page area, or scaled down to fit and placed at the area's top-left corner.
struct PrintPlacement
{
    // The device rectangle onto which the picture's own rectangle is mapped.
    QRect viewport;
    // Where the picture is drawn, in picture pixels.
    QPoint origin;

    // Whether the picture is wider or higher than the page area.
    static bool exceedsPage(const QSize &picture, const QSize &page);

    // The placement on the page area `page` (device pixels); `scaleDown` fits the picture into
    // the page keeping its aspect ratio.
    static PrintPlacement place(const QRect &page, const QSize &picture, bool scaleDown);
};
