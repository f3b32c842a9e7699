// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress.h"

#include <QString>

class CharacterSupply;
struct PicturePlan;

// The runeprint picture as SVG 1.1, its vector twin: the picture's size in pixels, a
// rectangle of background, and the picture's cells as text in "Courier New" (monospace where
// it is missing) at the cell font's size, each character centred in its cell as the painter
// centres it. Each row is one text element painted with the row's colours, a pattern one pixel
// high that gives each cell's glyph its cell's colour, so that the element count stays at a few
// per row however often the colours change. Every character has its own x and the rows are set
// left to right whatever their characters, so that none leaves its cell. The text stays text:
// selectable, searchable, sharp at any size.
class SvgWriter
{
public:
    // Takes one character from the supply per cell, row by row, as the picture does. The plan
    // must be one that PictureRenderer::plan() made without an error. Stopped through the
    // progress, the text ends after the row just written and is of no use.
    static QString write(const PicturePlan &plan, CharacterSupply &supply,
                         const Progress &progress = {});

    // Where the painter puts the baseline of a character in a cell of the plan's font: the
    // line of text centred in the cell, from the cell's top, in pixels.
    static double baseline(const PicturePlan &plan);
};
