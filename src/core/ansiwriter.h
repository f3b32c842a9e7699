#pragma once

#include "conversionerror.h"
#include "conversionprogress.h"

#include <QImage>
#include <QString>

class CharacterSupply;
struct ConverterSettings;

// The runeprint as text for a terminal with 24-bit colour: the page's cells (its grid, its
// characters, each cell's colour as the page gives it), one line per row. A row starts with
// the background, ESC[48;2;R;G;Bm, gives each run of equal colour one ESC[38;2;R;G;Bm before
// its characters, and ends with ESC[0m and a line feed. Characters stand as they are, without
// the page's escaping.
class AnsiWriter
{
public:
    // Takes one character from the supply per cell, as the page does. A missing picture, an
    // empty grid and a grid past the limit give an empty text with `error` saying which; stopped
    // through the progress, the text ends after the row just written.
    static QString write(const QImage *source, const ConverterSettings &settings,
                         CharacterSupply &supply, const ConversionProgress &progress = {},
                         ConversionError *error = nullptr);
};
