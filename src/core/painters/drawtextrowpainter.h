// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rowpainter.h"

#include <QPainter>

// The reference painter: one QPainter::drawText per cell, centred in the cell, which clips the
// glyph to the cell. Plain and slow; faster painters are checked against it.
class DrawTextRowPainter : public RowPainter
{
public:
    void begin(QImage &picture, const PicturePlan &plan) override;
    void paintRow(int row, const char32_t *characters, const QRgb *colours) override;
    void end() override;

private:
    QPainter painter;
    const PicturePlan *plan = nullptr;
};
