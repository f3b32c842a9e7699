// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminalgrid.h"

#include <algorithm>
#include <cmath>

namespace TerminalGrid {

double cellRatio(int columns, int rows, int widthPixels, int heightPixels)
{
    if (columns <= 0 || rows <= 0 || widthPixels <= 0 || heightPixels <= 0)
        return defaultCellRatio;
    // A terminal of 80 x 24 cells at 640 x 480 pixels: 8 / 20 = 0.4.
    const double ratio = (double(widthPixels) / columns) / (double(heightPixels) / rows);
    return ratio >= 0.1 && ratio <= 10 ? ratio : defaultCellRatio;
}

qint64 rows(int sourceWidth, int sourceHeight, int cells, int cellColumns, double cellRatio)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || cells <= 0 || cellColumns <= 0)
        return 0;
    // For a 400 x 300 picture, 100 cells, 1 column each and 0.5: 0.75 * 100 * 0.5 = 37.5, which
    // rounds to 38 rows.
    const double exact = double(sourceHeight) / sourceWidth * cells * cellColumns * cellRatio;
    return std::max<qint64>(1, qint64(std::llround(exact)));
}

} // namespace TerminalGrid
