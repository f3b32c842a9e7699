// SPDX-License-Identifier: GPL-3.0-or-later
#include "printplacement.h"

#include <QtMath>

namespace PrintPlacement {

static int printedLength(int pixels, qreal screenDpi, qreal printerDpi)
{
    // Zero or negative pixels give 0. A screen DPI that is not positive cannot be divided by, so
    // the pixel count is kept as it is.
    if (pixels <= 0 || screenDpi <= 0)
        return qMax(0, pixels);
    // For example, 100 pixels at 96 screen dpi and 600 printer dpi give 100*600/96 = 625. A
    // 1-pixel side at 40 printer dpi rounds to 0 and is raised to 1.
    return qMax(1, qRound(pixels * printerDpi / screenDpi));
}

QSize printedSize(const QSize &picture, const QPointF &screenDpi, const QPointF &printerDpi)
{
    return {printedLength(picture.width(), screenDpi.x(), printerDpi.x()),
            printedLength(picture.height(), screenDpi.y(), printerDpi.y())};
}

bool exceedsPage(const QSize &printed, const QSize &page)
{
    return printed.width() > page.width() || printed.height() > page.height();
}

QRect target(const QRect &page, const QSize &printed, bool scaleDown)
{
    // scaled() also enlarges a picture smaller than the page, to the largest size that fits.
    if (scaleDown)
        return {page.topLeft(), printed.scaled(page.size(), Qt::KeepAspectRatio)};
    // With a page at x 0 and 1000 wide, and a picture 1500 wide, the left edge is 500 - 750 =
    // -250, so 250 pixels overflow on each side.
    const QPoint centred(page.x() + page.width() / 2 - printed.width() / 2,
                         page.y() + page.height() / 2 - printed.height() / 2);
    return {centred, printed};
}

} // namespace PrintPlacement
