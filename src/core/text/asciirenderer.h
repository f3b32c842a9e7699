// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversionerror.h"
#include "progress.h"

#include <QChar>
#include <QImage>
#include <QString>

class CellMetrics;

// ASCII art: one character per cell of the picture grid (the same grid as the runeprint
// picture), chosen from a ramp of 15 characters by the cell's brightness, light cells sparse
// and dark cells dense. Each row is one line ending in a line feed.
class AsciiRenderer
{
public:
    static constexpr QLatin1String ramp{" `.-:/+osyhdmNM"};

    // Ramp index for v = 255 - gray: v / 255 * 14 rounded to the nearest integer, halves away
    // from zero, which is (28 v + 255) div 510 for v in 0..255.
    static constexpr int rampIndex(int v) { return (28 * v + 255) / 510; }
    static QChar character(int gray) { return ramp.at(rampIndex(255 - gray)); }

    // The text of `columns` characters per line for the grid of the given cell. The grid picture
    // is made gray and inverted on its own copy; `source` is never changed. Reports after each
    // line; stopped early, the text holds the lines finished so far. An empty grid gives an
    // empty text, as does a grid past the limit (GridRules::withinGridLimit), which is refused
    // before its memory is taken; `error` says which.
    static QString render(const QImage &source, int columns, const CellMetrics &cell,
                          const Progress &progress = {}, ConversionError *error = nullptr);
};
