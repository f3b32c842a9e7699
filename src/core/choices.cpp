/*
 * Builds the settings a start begins with, and changes a picture in place for the Effects menu:
 * inverted first, so that graying works on the inverted colours.
 */
#include "choices.h"

#include "grayscale.h"

namespace Choices {

ConverterSettings startSettings()
{
    ConverterSettings settings;
    settings.characters = QStringLiteral("01");
    settings.random = true;
    settings.fontsize = fontSizes[0].points;
    settings.width = 130;
    settings.background = QColor(backgrounds[0].rgb);
    return settings;
}

void applyEffects(QImage &picture, bool invert, bool grayscale)
{
    if (invert)
        picture.invertPixels(QImage::InvertRgb);
    if (grayscale)
        Grayscale::apply(picture);
}

} // namespace Choices
