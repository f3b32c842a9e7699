// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cellmetrics.h"

#include <QHash>
#include <QRgb>

#include <memory>
#include <vector>

// The pixels that one character leaves in a cell, found once per character by drawing it the
// way the per-cell painter does: QPainter::drawText(cell, Qt::AlignCenter, text) on the
// background, clipped to the cell. Cell origins are whole pixels and the centring offset is
// the same in every cell, so those pixels are the same in every cell.
//
// A character's mask is exact when every pixel of the drawn cell is either the background or
// exactly the pen colour, for two pen colours far from the background and from each other:
// then any cell of that character is the pen colour where the mask is set and the background
// elsewhere. Glyphs with blended edges or their own colours (a fallback font that paints in
// colour, for instance) have no exact mask and are drawn with drawText instead.
class GlyphMasks
{
public:
    // `background` is the background's pixel in Format_ARGB32_Premultiplied.
    GlyphMasks(const CellMetrics &cell, QRgb background);
    ~GlyphMasks();
    GlyphMasks(const GlyphMasks &) = delete;
    GlyphMasks &operator=(const GlyphMasks &) = delete;

    // Cell width x cell height words, row by row: all ones where the pen colour goes, zero where
    // the background stays. Null when the character has no exact mask. Made on the first call
    // for a character; the words stay valid as long as this object.
    // Inline for a character of the Basic Multilingual Plane already measured: the painter asks
    // once per cell, millions of times per picture.
    const quint32 *mask(char32_t character)
    {
        if (character < index.size() && index[character] >= 0)
            return masks[size_t(index[character])].get();
        return lookUpOrMeasure(character);
    }

    // A mask with no pixels set: the cell of a character that is drawn some other way.
    const quint32 *blank() const { return blankMask.get(); }

private:
    const quint32 *lookUpOrMeasure(char32_t character);
    std::unique_ptr<quint32[]> measure(char32_t character) const;
    int &slotOf(char32_t character);

    CellMetrics cell;
    QRgb background;
    std::unique_ptr<quint32[]> blankMask;
    // Index into masks: -1 not measured yet, -2 no exact mask. By code for the Basic
    // Multilingual Plane, where nearly every character comes from; in a map beyond it.
    std::vector<int> index;
    QHash<char32_t, int> beyondIndex;
    std::vector<std::unique_ptr<quint32[]>> masks;
};
