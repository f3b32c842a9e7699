#include "printplacement.h"

bool PrintPlacement::exceedsPage(const QSize &picture, const QSize &page)
{
    return picture.width() > page.width() || picture.height() > page.height();
}

PrintPlacement PrintPlacement::place(const QRect &page, const QSize &picture, bool scaleDown)
{
    PrintPlacement placement;
    if (scaleDown) {
        placement.viewport =
            QRect(page.topLeft(), picture.scaled(page.size(), Qt::KeepAspectRatio));
        return placement;
    }
    placement.viewport = QRect(page.topLeft(), picture);
    // Halves taken separately, so that an oversized picture overflows evenly on both sides.
    placement.origin =
        QPoint(page.width() / 2 - picture.width() / 2, page.height() / 2 - picture.height() / 2);
    return placement;
}
