// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pagewriter.h"
#include "progress.h"
#include "terminalcolours.h"
#include "terminalgrid.h"

#include <QColor>
#include <QImage>
#include <QString>

class CharacterSupply;

// The runeprint as text for a terminal, one line per row of its own grid: the grid's rows
// follow the shape of the terminal's cells, its colours come from the picture scaled smoothly
// as the page's do, and its characters from a supply of its own.
//
// A row starts with the background's escape, gives each run of cells whose colour the depth
// shows alike one escape before its characters, and ends with ESC[0m and a line feed; at
// ColourDepth::None there is no escape at all. Each cell is as many columns wide as the widest
// character in use: a narrower character is followed by spaces, and one that takes no column
// of its own (a combining mark) stands on a space. Characters stand as they are, without the
// page's escaping.
class AnsiWriter
{
public:
    struct Style
    {
        ColourDepth depth = ColourDepth::Full;
        double cellRatio = TerminalGrid::defaultCellRatio; // width to height of a terminal cell
    };

    // The grid: `width` cells, TerminalGrid::rows() rows, one pixel per cell. None, with the
    // error, for a missing picture, an empty grid or one past GridRules::withinGridLimit.
    static PageGrid grid(const QImage *source, int width, int cellColumns, double cellRatio);

    // The text of the grid; empty for a grid with an error. Takes one character from the supply
    // per cell; stopped through the progress, the text ends after the row just written.
    static QString write(const PageGrid &grid, const QColor &background, CharacterSupply &supply,
                         ColourDepth depth, const Progress &progress = {});
};
