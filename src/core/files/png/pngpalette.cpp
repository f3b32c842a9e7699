// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngpalette.h"

#include "straightband.h"
#include "worksplit.h"

#include <algorithm>
#include <atomic>

// Pictures of fewer pixels are searched faster than threads start.
static constexpr qint64 threadedSearchPixels = qint64(1) << 22;
// Lines read at a time, converted when the picture's format asks for it.
static constexpr int searchBandLines = 64;
static constexpr size_t slotCount = 2 * PngPalette::mostColours;

static size_t slotOf(QRgb colour)
{
    return (colour * 2654435761u) >> 23; // the top 9 bits: one of 512 slotCount
}

namespace {

// Up to 256 colours, found by open addressing in twice as many slotCount.
class ColourSet
{
public:
    // False when the colour would be the 257th.
    bool insert(QRgb colour)
    {
        for (size_t slot = slotOf(colour);; slot = (slot + 1) % slotCount) {
            if (!filled[slot]) {
                if (found.size() == size_t(PngPalette::mostColours))
                    return false;
                filled[slot] = true;
                colours[slot] = colour;
                found.push_back(colour);
                return true;
            }
            if (colours[slot] == colour)
                return true;
        }
    }

    std::vector<QRgb> found;

private:
    std::array<QRgb, slotCount> colours{};
    std::array<bool, slotCount> filled{};
};

// The colours of lines first .. last - 1 into the set; false once there are too many, or once
// `tooMany` says another part has found so.
bool searchLines(const QImage &picture, int first, int last, bool opaque, ColourSet &set,
                 const std::atomic<bool> &tooMany)
{
    const QRgb written = opaque ? 0xff000000u : 0;
    StraightBand band;
    for (int top = first; top < last; top += searchBandLines) {
        if (tooMany.load(std::memory_order_relaxed))
            return false;
        const int count = std::min(searchBandLines, last - top);
        band.load(picture, top, count, opaque);
        for (int y = 0; y < count; ++y) {
            const QRgb *pixels = band.line(y);
            QRgb previous = 0;
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = pixels[x] | written;
                // Most pixels repeat the one before: one comparison for them.
                if ((pixel == previous && x > 0) || set.insert(pixel)) {
                    previous = pixel;
                    continue;
                }
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::optional<PngPalette> PngPalette::of(const QImage &picture, bool opaque)
{
    const bool threaded = qint64(picture.width()) * picture.height() >= threadedSearchPixels;
    const int parts = threaded ? WorkSplit::parts(8) : 1;
    std::vector<ColourSet> sets(static_cast<size_t>(parts));
    std::atomic<bool> tooMany{false};
    const auto search = [&](int part) {
        const int first = int(qint64(picture.height()) * part / parts);
        const int last = int(qint64(picture.height()) * (part + 1) / parts);
        if (!searchLines(picture, first, last, opaque, sets[size_t(part)], tooMany))
            tooMany = true;
    };
    WorkSplit::run(parts, search);
    if (tooMany)
        return std::nullopt;
    ColourSet all;
    for (const ColourSet &set : sets) {
        for (const QRgb colour : set.found) {
            if (!all.insert(colour))
                return std::nullopt;
        }
    }
    std::sort(all.found.begin(), all.found.end());
    return PngPalette(std::move(all.found), opaque);
}

PngPalette::PngPalette(std::vector<QRgb> colours, bool opaque)
    : entries(std::move(colours)), opaque(opaque)
{
    for (size_t index = 0; index < entries.size(); ++index) {
        size_t slot = slotOf(entries[index]);
        while (slotIndexes[slot] != 0)
            slot = (slot + 1) % slotCount;
        slotColours[slot] = entries[index];
        slotIndexes[slot] = static_cast<unsigned short>(index + 1);
    }
}

unsigned char PngPalette::indexOf(QRgb colour) const
{
    size_t slot = slotOf(colour);
    while (slotIndexes[slot] != 0 && slotColours[slot] != colour)
        slot = (slot + 1) % slotCount;
    return static_cast<unsigned char>(slotIndexes[slot] - 1);
}

void PngPalette::index(const QRgb *pixels, int width, unsigned char *out) const
{
    const QRgb written = opaque ? 0xff000000u : 0;
    QRgb previous = 0;
    unsigned char previousIndex = 0;
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = pixels[x] | written;
        if (pixel != previous || x == 0) {
            previous = pixel;
            previousIndex = indexOf(pixel);
        }
        out[x] = previousIndex;
    }
}
