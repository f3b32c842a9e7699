#pragma once

#include "pagewriter.h"
#include "progress.h"

#include <QColor>
#include <QString>

class CharacterSupply;

// The runeprint as text for a terminal with 24-bit colour: the page's cells (its grid, its
// characters, each cell's colour as the page gives it), one line per row. A row starts with
// the background, ESC[48;2;R;G;Bm, gives each run of equal colour one ESC[38;2;R;G;Bm before
// its characters, and ends with ESC[0m and a line feed. Characters stand as they are, without
// the page's escaping.
class AnsiWriter
{
public:
    // The text of the page's grid; empty for a grid with an error. Takes one character from the
    // supply per cell, as the page does; stopped through the progress, the text ends after the
    // row just written.
    static QString write(const PageGrid &grid, const QColor &background, CharacterSupply &supply,
                         const Progress &progress = {});
};
