// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QString>

#include <optional>

// How many colours the terminal text asks of a terminal.
enum class ColourDepth
{
    Full,       // 24-bit colour: ESC[38;2;R;G;Bm
    Colours256, // the xterm palette's 6x6x6 cube and grey ramp: ESC[38;5;Nm
    Colours16,  // the 16 standard colours: ESC[30-37m and ESC[90-97m
    None,       // the characters alone, no escape at all
};

// The colours of the terminal text at each depth, and the depth a terminal wants.
namespace TerminalColours {

// "full", "256", "16" or "none", in any case.
std::optional<ColourDepth> fromName(const QString &name);
QString name(ColourDepth depth);

// The depth the environment asks for, as terminals and users set it: NO_COLOR (not empty) and
// TERM=dumb want none; COLORTERM=truecolor or 24bit full colour; a TERM that names 256 colours
// the palette of 256; the Linux console (TERM=linux) the 16 colours; any other terminal the
// palette of 256, which nearly all of them show.
ColourDepth fromEnvironment(const QString &noColor, const QString &term, const QString &colorTerm);

// The index of the palette colour nearest to `colour`, 16 to 255: the six levels 0, 95, 135,
// 175, 215, 255 of the cube, or one of the grey ramp's 8, 18, ... 238. The first 16 are left
// out, as each terminal has colours of its own for them.
int palette256(QRgb colour);
// The colour at an index of the palette of 256 (16 to 255).
QRgb paletteColour256(int index);

// The index of the nearest of the 16 standard colours, in the shades of the VGA text mode that
// the Linux console shows: 0-7 black, red, green, yellow, blue, magenta, cyan, white, 8-15
// their bright forms.
int palette16(QRgb colour);
QRgb paletteColour16(int index);

// The escape that sets the characters' colour (`background` false) or the ground behind them
// to `colour` at `depth`; empty for ColourDepth::None.
QString escape(ColourDepth depth, bool background, QRgb colour);

// What the escape of `colour` at `depth` tells apart: colours with equal keys get one escape
// for their run.
quint32 key(ColourDepth depth, QRgb colour);
// Appends the escape of the colours with that key to `text`, without a string of its own.
void appendKeyEscape(QString &text, ColourDepth depth, bool background, quint32 key);

} // namespace TerminalColours
