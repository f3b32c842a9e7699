// SPDX-License-Identifier: GPL-3.0-or-later
#include "glyphmasks.h"

#include "cellcharacters.h"

#include <QImage>
#include <QPainter>

#include <array>

// A channel value far from `channel`: the far end of the range, pulled in by `inset`.
static int farFrom(int channel, int inset)
{
    // Pulls the channel to the opposite end of the range, pulled in by `inset`: with inset 40,
    // channel 30 gives 215 and channel 200 gives 40, while inset 0 gives 255 and 0.
    return channel < 128 ? 255 - inset : inset;
}

// An opaque pen (qRgb sets alpha 255) whose every channel lies far from the background; insets 0
// and 40 give two pens that differ by 40 in each channel.
static QRgb penFarFrom(QRgb background, int inset)
{
    return qRgb(farFrom(qRed(background), inset), farFrom(qGreen(background), inset),
                farFrom(qBlue(background), inset));
}

// The trailing () zeroes blankMask, so it has no pixel set; all 0x10000 index entries start at -1,
// not measured yet.
GlyphMasks::GlyphMasks(const CellMetrics &cell, QRgb background)
    : cell(cell), background(background),
      blankMask(new quint32[size_t(cell.width()) * size_t(cell.height())]()), index(0x10000, -1)
{
}

GlyphMasks::~GlyphMasks() = default;

// Returns a reference so that the caller can record the outcome in place; a character beyond the
// index is added to the map as -1 the first time it is asked for.
int &GlyphMasks::slotOf(char32_t character)
{
    if (character < index.size())
        return index[character];
    auto found = beyondIndex.find(character);
    if (found == beyondIndex.end())
        found = beyondIndex.insert(character, -1);
    return found.value();
}

const quint32 *GlyphMasks::lookUpOrMeasure(char32_t character)
{
    int &slot = slotOf(character);
    // Both outcomes are remembered: a mask gets its slot in masks, and a failed measurement
    // becomes -2, so no character is drawn and compared twice.
    if (slot == -1) {
        std::unique_ptr<quint32[]> measured = measure(character);
        if (measured) {
            slot = int(masks.size());
            masks.push_back(std::move(measured));
        } else {
            slot = -2;
        }
    }
    return slot < 0 ? nullptr : masks[size_t(slot)].get();
}

std::unique_ptr<quint32[]> GlyphMasks::measure(char32_t character) const
{
    const int width = cell.width();
    const int height = cell.height();
    // The cell sits in the middle of a picture three cells each way, so that ink leaving the
    // cell would show; drawText must have kept it inside.
    const QRect area(width, height, width, height);
    // Two pens, so that a pixel matching one pen by chance is not taken for ink.
    const std::array<QRgb, 2> pens = {penFarFrom(background, 0), penFarFrom(background, 40)};
    std::array<QImage, 2> drawn;
    for (size_t i = 0; i < pens.size(); ++i) {
        QImage &image = drawn[i];
        // The same premultiplied format as the picture, which is the format the background pixel
        // is given in.
        image = QImage(3 * width, 3 * height, QImage::Format_ARGB32_Premultiplied);
        // The same dots per meter that PictureRenderer::render gives the picture, so the font
        // comes out at the same pixel size in both.
        const int dotsPerMeter = CellMetrics::dotsPerMeter(cell.dpi());
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(background);
        QPainter painter(&image);
        painter.setFont(cell.font());
        painter.setPen(QColor(pens[i]));
        painter.drawText(area, Qt::AlignCenter, CellCharacters::toString(character));
    }

    std::unique_ptr<quint32[]> mask(new quint32[size_t(width) * size_t(height)]);
    for (int y = 0; y < drawn[0].height(); ++y) {
        const auto *first = reinterpret_cast<const QRgb *>(drawn[0].constScanLine(y));
        const auto *second = reinterpret_cast<const QRgb *>(drawn[1].constScanLine(y));
        for (int x = 0; x < drawn[0].width(); ++x) {
            const bool inside = area.contains(x, y);
            // A pixel passes only if it is the background in both drawings, or lies inside the
            // cell and is exactly its pen in both; a blended edge, a colour glyph or ink outside
            // the cell rejects the whole character.
            const bool blank = first[x] == background && second[x] == background;
            const bool inked = inside && first[x] == pens[0] && second[x] == pens[1];
            if (!blank && !inked)
                return nullptr;
            if (inside)
                mask[size_t(y - height) * size_t(width) + size_t(x - width)] = inked ? ~0u : 0u;
        }
    }
    return mask;
}
