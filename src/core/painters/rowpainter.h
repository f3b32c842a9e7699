// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRgb>

struct PicturePlan;

// How the runeprint picture gets its pixels. PictureRenderer decides what goes where and hands
// the painter the picture, then one row at a time with the row's characters (already taken
// from the supply, in order) and colours. Every painter must give the same pixels as
// DrawTextRowPainter, the reference.
class RowPainter
{
public:
    virtual ~RowPainter();

    // Called once before the first row. The picture's memory holds anything; the picture and
    // the plan stay alive until end().
    virtual void begin(QImage &picture, const PicturePlan &plan) = 0;

    // Paints row `row`, rows in order from 0: characters[x] in the opaque colour colours[x]
    // (alpha not used), centred in plan.cellRect(x, row) and clipped to it, for each column x.
    // Both arrays are only valid during the call.
    virtual void paintRow(int row, const char32_t *characters, const QRgb *colours) = 0;

    // Called once after the last row painted, which need not be the plan's last. Afterwards
    // the picture is whole: the rows painted, and plan.background everywhere else.
    virtual void end() = 0;
};
