/*
 * Makes pictures for the writer tests. photograph draws a seeded noisy gradient. runeprint builds
 * settings from a map, measures 6pt cells at 96 dpi, and renders a square photograph with a supply
 * seeded 12345, so each call with the same arguments yields the same picture.
 */
#include "writerfixtures.h"

#include "cellmetrics.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "picturerenderer.h"

#include <QRandomGenerator>

namespace WriterFixtures {

QImage runeprint(int columns, const QColor &background)
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("characters"), QStringLiteral("01"));
    map.insert(QStringLiteral("random"), true);
    map.insert(QStringLiteral("fontsize"), 6);
    map.insert(QStringLiteral("width"), columns);
    map.insert(QStringLiteral("background"), background);
    const ConverterSettings settings = ConverterSettings::fromMap(map);
    const CellMetrics cell = CellMetrics::measure(6, 96);
    CharacterSupply supply(settings.characters, settings.random, 12345);
    const QImage photo = photograph(columns, columns, QImage::Format_RGB32, false);
    return PictureRenderer().render(PictureRenderer::plan(photo, settings, cell), supply).picture;
}

QImage photograph(int width, int height, QImage::Format format, bool translucent)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // The fixed seed 7 makes every photograph of a given size alike.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(24));
            const int alpha = translucent ? (x * 7 + y * 3) % 256 : 255;
            // max(..., 1) keeps a one-pixel side from dividing by zero, and % 256 wraps values
            // that the noise pushes past 255.
            line[x] = qRgba((x * 255 / std::max(width - 1, 1) + noise) % 256,
                            (y * 255 / std::max(height - 1, 1) + noise) % 256,
                            (x + y + noise * 3) % 256, alpha);
        }
    }
    return picture.convertToFormat(format);
}

} // namespace WriterFixtures
