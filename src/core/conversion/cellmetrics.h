// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSize>

// The character cell: the font that the runeprint is drawn in and the size of the cell that
// each character gets.
//
// The font is "Courier New" at the requested point size, drawn without antialiasing. The cell
// is as wide as the widest of the probe characters "/|WM_^," measured one by one, and as high
// as the probe text measured as a whole. Measuring and painting must agree on the resolution,
// so the cell is measured for a paint device of the given dots per inch, and the runeprint
// picture is given the same resolution.
class CellMetrics
{
public:
    CellMetrics() = default;
    CellMetrics(const QFont &font, int width, int height, int dpi);

    static CellMetrics measure(int fontsize, int dpi);

    // The logical resolution of the primary screen, the one the window's fonts use.
    static int screenDpi();
    static int dotsPerMeter(int dpi);
    static QFont font(int fontsize);

    const QFont &font() const { return cellFont; }
    int width() const { return cellWidth; }
    int height() const { return cellHeight; }
    int dpi() const { return resolution; }

private:
    QFont cellFont;
    int cellWidth = 0;
    int cellHeight = 0;
    int resolution = 96;
};
