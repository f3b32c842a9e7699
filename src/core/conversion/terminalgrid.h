// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The grid of the terminal text: its rows follow the shape of the terminal's cells, so that
// the picture keeps its proportions as the terminal shows it.
namespace TerminalGrid {

// Width to height of a terminal cell when the terminal does not say: about 1:2.
constexpr double defaultCellRatio = 0.5;

// Width to height of one cell of a terminal of `columns` x `rows` cells that reports its size
// in pixels (TIOCGWINSZ): the pixels per column over the pixels per row. The default when it
// reports no pixels, or a shape no terminal has (past 1:10 either way).
double cellRatio(int columns, int rows, int widthPixels, int heightPixels);

// Rows of a grid `cells` characters wide, each character `cellColumns` terminal columns wide,
// for a picture of `sourceWidth` x `sourceHeight`: h / w * cells * cellColumns * cellRatio,
// rounded to the nearest; at least one row whenever there are cells. Grows with `cells`.
qint64 rows(int sourceWidth, int sourceHeight, int cells, int cellColumns, double cellRatio);

} // namespace TerminalGrid
