/*
 * Helpers for the core tests. They build RGB32 pictures from a row-major list of colours or from a
 * single fill, and count or mask the pixels that differ from a background. They also render one
 * character into a cell-sized mask, and report whether the cell font resolved to Liberation Mono.
 */
#include "corefixtures.h"

#include "cellcharacters.h"

#include <QFontInfo>
#include <QPainter>

namespace CoreFixtures {

QString cellFontProblem()
{
    const QString family = QFontInfo(CellMetrics::font(12)).family();
    // An empty string means the expected font is in use; any other result is a message naming the
    // family that was found.
    if (family == QLatin1String("Liberation Mono"))
        return QString();
    return QStringLiteral("\"Courier New\" resolved to \"%1\", not to Liberation Mono; install "
                          "fonts-liberation and fontconfig")
        .arg(family);
}

// The list is read row by row and must hold at least width * height colours.
QImage picture(int width, int height, std::initializer_list<QRgb> pixels)
{
    QImage image(width, height, QImage::Format_RGB32);
    auto pixel = pixels.begin();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, *pixel++);
    }
    return image;
}

QImage solidPicture(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

int paintedPixels(const QImage &image, const QRect &area, QRgb background)
{
    int painted = 0;
    // The area is clipped to the picture, so only the overlap is counted, and an area wholly
    // outside gives 0.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            painted += image.pixel(x, y) != background ? 1 : 0;
    }
    return painted;
}

QImage paintedMask(const QImage &image, const QRect &area, QRgb background)
{
    // Unlike paintedPixels, the area is not clipped here, so it should lie inside the picture.
    QImage mask(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const bool painted = image.pixel(area.left() + x, area.top() + y) != background;
            mask.setPixel(x, y, painted ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    return mask;
}

QImage glyphMask(const CellMetrics &cell, char32_t character)
{
    QImage image(cell.width(), cell.height(), QImage::Format_ARGB32_Premultiplied);
    // Setting the cell's resolution on both axes makes the painter size the font as the cell was
    // measured.
    image.setDotsPerMeterX(CellMetrics::dotsPerMeter(cell.dpi()));
    image.setDotsPerMeterY(CellMetrics::dotsPerMeter(cell.dpi()));
    image.fill(qRgb(0, 0, 0));
    QPainter painter(&image);
    painter.setFont(cell.font());
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(image.rect(), Qt::AlignCenter, CellCharacters::toString(character));
    painter.end();
    // The glyph is drawn white on black, so the mask is white wherever any of the glyph reached.
    return paintedMask(image, image.rect(), qRgb(0, 0, 0));
}

} // namespace CoreFixtures
