// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversionerror.h"
#include "progress.h"

#include <QColor>
#include <QImage>
#include <QString>

class CharacterSupply;
struct ConverterSettings;

// The page's grid picture, one pixel per cell as QImage::pixel() gives it, or why there is none.
struct PageGrid
{
    QImage words;
    ConversionError error = ConversionError::None;
};

// The HTML page of a runeprint: the characters as text in a preformatted block, each run of
// cells of one colour in a font element of that colour, on the background, in a centred
// one-cell table. The part that other programs cut out lies between the markers
// "<!-- IMAGE BEGINS HERE -->" and "<!-- IMAGE ENDS HERE -->".
//
// The page has a grid of its own: settings.width columns and 0.43 * width / w * h rows, scaled
// smoothly; the terminal text shares it. A missing picture, an empty grid or a grid past the
// limit gives an error page instead. Lines end in a bare line feed.
class PageWriter
{
public:
    // The HTML font size for a "fontsize": 2 for 8, 4 for 12, 6 for 16, otherwise 1.
    static int htmlFontSize(int fontsize);

    // Everything up to and including "<pre>".
    static QString head(const QColor &background, int fontsize);

    // The page's grid: settings.width columns, 0.43 * width / w * h rows (at least one),
    // scaled smoothly. None, with the error, for a missing picture, an empty grid, or a grid
    // past the limit (GridRules::withinGridLimit), which is refused before any memory is taken
    // for it.
    static PageGrid grid(const QImage *source, const ConverterSettings &settings);

    // The head and, in place of the rows, "ERROR: NO IMAGE DATA" for NoImage, "ERROR: IMAGE TOO
    // SMALL" for EmptyGrid, or "ERROR: IMAGE TOO LARGE".
    static QString errorPage(const ConverterSettings &settings, ConversionError error);

    // The whole page of the grid, or its error page when it has none. Takes one character from
    // the supply per cell, row by row, and reports its grid and each row. Stopped through the
    // progress, the page ends after the row just written and is of no use.
    static QString write(const PageGrid &grid, const ConverterSettings &settings,
                         CharacterSupply &supply, const Progress &progress = {});
};
