// SPDX-License-Identifier: GPL-3.0-or-later
#include "batchbudget.h"

#include "gridrules.h"

#include <algorithm>

namespace BatchBudget {

// A QString of the page takes about this much per cell, with its colour tags; the ASCII art
// and the terminal text take less.
constexpr qint64 textBytesPerCell = 64;
constexpr qint64 pixelBytes = 4;

qint64 pictureBytes(const QSize &source, const ConverterSettings &settings, const CellMetrics &cell,
                    Results wanted)
{
    if (source.isEmpty())
        return 0;
    // The decoded source is counted at four bytes a pixel: 1000×1000 holds 4,000,000.
    qint64 bytes = qint64(source.width()) * source.height() * pixelBytes;
    const qint64 rows = GridRules::pictureRows(source.width(), source.height(), settings.width,
                                               cell.width(), cell.height());
    const qint64 width = GridRules::pictureWidth(settings.width, cell.width());
    const qint64 height = GridRules::pictureHeight(rows, cell.height());
    // The runeprint picture adds its own pixels only when it is wanted, has rows and stays within
    // the picture limit.
    if (wanted.testFlag(Result::Picture) && rows > 0 &&
        GridRules::withinPictureLimit(width, height))
        bytes += width * height * pixelBytes;
    if (wanted & ~Results(Result::Picture)) {
        const qint64 pageRows =
            GridRules::pageRows(source.width(), source.height(), settings.width);
        // The texts are counted over the larger of the picture's rows and the page's rows.
        const qint64 cells = qint64(settings.width) * std::max(rows, pageRows);
        if (GridRules::withinGridLimit(settings.width, std::max(rows, pageRows)))
            bytes += cells * textBytesPerCell;
    }
    return bytes;
}

bool isLarge(qint64 bytes)
{
    // The threshold is 64 MiB, a quarter of the shared room.
    return bytes > sharedBytes / 4;
}

bool mayStart(qint64 bytes, const Held &held, int atOnce)
{
    // With nothing held, a picture starts whatever its size, so one larger than the budget still
    // runs.
    if (held.bytes == 0)
        return true;
    // No picture starts beside a large one still converting, nor does a large one start beside any
    // picture converting.
    if (held.converting >= atOnce || held.largeConverting ||
        (isLarge(bytes) && held.converting > 0))
        return false;
    // The cap grows to twice the picture, so a 300 MiB picture may start while the 300 MiB one
    // before it is written: 600 ≤ max(256, 600).
    return held.bytes + bytes <= std::max(sharedBytes, 2 * bytes);
}

} // namespace BatchBudget
