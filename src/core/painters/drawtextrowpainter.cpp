// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawtextrowpainter.h"

#include "cellcharacters.h"
#include "pictureplan.h"

void DrawTextRowPainter::begin(QImage &picture, const PicturePlan &pictureJob)
{
    plan = &pictureJob;
    // A new picture holds whatever its memory held; a translucent background must not be
    // blended with that.
    if (plan->background.alpha() != 255)
        picture.fill(Qt::transparent);
    painter.begin(&picture);
    painter.fillRect(picture.rect(), plan->background);
    painter.setFont(plan->cell.font());
}

void DrawTextRowPainter::paintRow(int row, const char32_t *characters, const QRgb *colours)
{
    for (int column = 0; column < plan->columns; ++column) {
        painter.setPen(QColor(colours[column]));
        painter.drawText(plan->cellRect(column, row), Qt::AlignCenter,
                         CellCharacters::toString(characters[column]));
    }
}

void DrawTextRowPainter::end()
{
    painter.end();
    plan = nullptr;
}
