#include "drawtextrowpainter.h"

#include "cellcharacters.h"
#include "picturejob.h"

void DrawTextRowPainter::begin(QImage &picture, const PictureJob &pictureJob)
{
    job = &pictureJob;
    // A new picture holds whatever its memory held; a translucent background must not be
    // blended with that.
    if (job->background.alpha() != 255)
        picture.fill(Qt::transparent);
    painter.begin(&picture);
    painter.fillRect(picture.rect(), job->background);
    painter.setFont(job->cell.font());
}

void DrawTextRowPainter::paintRow(int row, const char32_t *characters, const QRgb *colours)
{
    for (int column = 0; column < job->columns; ++column) {
        painter.setPen(QColor(colours[column]));
        painter.drawText(job->cellRect(column, row), Qt::AlignCenter,
                         CellCharacters::toString(characters[column]));
    }
}

void DrawTextRowPainter::end()
{
    painter.end();
    job = nullptr;
}
