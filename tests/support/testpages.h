// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The runeprint page as the tests expect it, its fixed parts written out once: the head up to
// the first row, the end after the last row, and the page that shows an error instead.
namespace TestPages {

// Everything before the first row; `background` as #rrggbb, `htmlSize` the <font size=...>.
QString head(const QString &background, int htmlSize);

// Everything after the last row's line feed.
QString tail();

// The whole page that says `error` (e.g. "ERROR: NO IMAGE DATA") instead of showing rows.
QString errorPage(const QString &background, int htmlSize, const QString &error);

// One cell of a page as a reader sees it: its colour name and its character, entities undone.
struct Cell
{
    QString colour;
    char32_t character = 0;

    bool operator==(const Cell &other) const
    {
        return colour == other.colour && character == other.character;
    }
};

// The cells of a normal page, row by row; empty when the page is not built as a page is.
QList<QList<Cell>> cells(const QString &page);

} // namespace TestPages
