// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellmetrics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cmath>

CellMetrics::CellMetrics(const QFont &font, int width, int height, int dpi)
    : cellFont(font), cellWidth(width), cellHeight(height), resolution(dpi)
{
}

QFont CellMetrics::font(int fontsize)
{
    QFont font(QStringLiteral("Courier New"), fontsize);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int CellMetrics::dotsPerMeter(int dpi)
{
    // An inch is 0.0254 metres: 96 dpi gives 96 / 0.0254 ≈ 3779.5, rounded to 3780.
    return int(std::lround(dpi / 0.0254));
}

int CellMetrics::screenDpi()
{
    // Without a screen, the usual desktop resolution.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : 96;
}

CellMetrics CellMetrics::measure(int fontsize, int dpi)
{
    const QFont cellFont = font(fontsize);
    // The one-pixel image only carries the resolution, so the metrics are taken at the dpi asked
    // for rather than the screen's.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(dotsPerMeter(dpi));
    device.setDotsPerMeterY(dotsPerMeter(dpi));
    const QFontMetrics metrics(cellFont, &device);

    const QString probe = QStringLiteral("/|WM_^,");
    // The width is that of the widest single probe character; the height is that of the probe
    // string as a whole, which covers both its tallest and its deepest characters.
    int width = 0;
    for (const QChar character : probe)
        width = qMax(width, metrics.boundingRect(character).width());
    return CellMetrics(cellFont, width, metrics.boundingRect(probe).height(), dpi);
}
