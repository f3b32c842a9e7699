// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"

#include "grayscale.h"

#include <QFileInfo>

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

QByteArray pictureFormatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // Formats are tried in table order and their suffixes ignoring case, with the empty second
    // slot skipped: "photo.JPEG" gives "jpg".
    for (const PictureFormat &format : pictureFormats) {
        for (const char *known : format.suffixes) {
            if (known && suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                return format.format;
        }
    }
    // A file name with no suffix, or one that no format knows, gives an empty array.
    return {};
}

void applyEffects(QImage &picture, const Effects &effects)
{
    // InvertRgb leaves alpha as it is; graying afterwards works on the inverted colours.
    if (effects.invert)
        picture.invertPixels(QImage::InvertRgb);
    if (effects.grayscale)
        Grayscale::apply(picture);
}

} // namespace Choices
