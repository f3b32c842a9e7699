// SPDX-License-Identifier: GPL-3.0-or-later
#include "stamprowpainter.h"

#include "cellcharacters.h"
#include "glyphmasks.h"
#include "picturememory.h"
#include "pictureplan.h"
#include "rowworkers.h"
#include "worksplit.h"

#include <QPainter>

#include <algorithm>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Pictures with rows of fewer pixels are stamped faster than threads can be started and fed.
static constexpr qint64 workerRowPixels = 1 << 15;
// Rows prepared ahead of the workers, per worker.
static constexpr int slotsPerWorker = 4;
// Pictures of this many bytes or more are written around the cache; smaller ones may stay in it.
static constexpr qint64 streamingBytes = qint64(32) << 20;

// One line of `count` cells of `width` pixels, starting at `out`: the pen pixel where the
// cell's mask line is set, the background elsewhere.
template <int fixedWidth>
static void stampLine(quint32 *out, const quint32 *const *masks, const quint32 *colours, int count,
                      size_t maskLine, int runtimeWidth, quint32 background)
{
    const int width = fixedWidth > 0 ? fixedWidth : runtimeWidth;
    for (int cell = 0; cell < count; ++cell) {
        const quint32 *mask = masks[cell] + maskLine;
        const quint32 difference = background ^ colours[cell];
        for (int x = 0; x < width; ++x)
            out[x] = background ^ (difference & mask[x]);
        out += width;
    }
}

// The cell widths of "Courier New" at the window's font sizes and their neighbours get a loop
// of fixed length, which the compiler unrolls; other widths take the general loop.
template <int... widths>
static StampRowPainter::LineStamper stamperFor(int width, std::integer_sequence<int, widths...>)
{
    StampRowPainter::LineStamper stamper = stampLine<0>;
    ((stamper = width == widths ? stampLine<widths> : stamper), ...);
    return stamper;
}

StampRowPainter::StampRowPainter(int threads) : threads(threads) {}

StampRowPainter::~StampRowPainter() = default;

int StampRowPainter::defaultThreads()
{
    return WorkSplit::parts(4);
}

QRgb StampRowPainter::backgroundPixel(const QColor &background)
{
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter painter(&probe);
    painter.fillRect(probe.rect(), background);
    painter.end();
    return reinterpret_cast<const QRgb *>(probe.constScanLine(0))[0];
}

void StampRowPainter::begin(QImage &target, const PicturePlan &pictureJob)
{
    picture = &target;
    plan = &pictureJob;
    bits = picture->bits();
    bytesPerLine = picture->bytesPerLine();
    background = backgroundPixel(plan->background);
    rowsPainted = 0;
    masks = std::make_unique<GlyphMasks>(plan->cell, background);
    stamper = stamperFor(plan->cell.width(),
                         std::integer_sequence<int, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                               18, 20, 22, 24, 26, 28, 32>());
    const qint64 rowPixels = qint64(picture->width()) * plan->cell.height();
    const bool useWorkers = threads > 1 && rowPixels >= workerRowPixels;
    streaming = picture->sizeInBytes() >= streamingBytes;
    prepared.resize(useWorkers ? size_t(threads * slotsPerWorker) : 1);
    for (PreparedRow &slot : prepared) {
        slot.masks.resize(size_t(plan->columns));
        slot.colours.resize(size_t(plan->columns));
        // Background everywhere; stamping overwrites the cells and leaves the border.
        slot.line.assign(size_t(picture->width()), background);
    }
    if (useWorkers)
        workers = std::make_unique<RowWorkers>(threads, int(prepared.size()),
                                               [this](int slot) { stamp(prepared[size_t(slot)]); });
    fillLines(0, std::min(1, picture->height()));
}

void StampRowPainter::paintRow(int row, const char32_t *characters, const QRgb *colours)
{
    const int slot = workers ? workers->acquire() : 0;
    PreparedRow &next = prepared[size_t(slot)];
    next.row = row;
    textCells.clear();
    for (int column = 0; column < plan->columns; ++column) {
        const quint32 *mask = masks->mask(characters[column]);
        if (!mask) {
            mask = masks->blank();
            textCells.push_back(column);
        }
        next.masks[size_t(column)] = mask;
        next.colours[size_t(column)] = 0xff000000u | colours[column];
    }
    if (workers)
        workers->submit(slot);
    else
        stamp(next);
    rowsPainted = row + 1;
    if (textCells.empty())
        return;
    if (workers)
        workers->wait(slot);
    drawWithText(row, characters, colours);
}

// Copies a finished line into the picture with stores that go around the cache: the picture
// is far larger than the cache, and ordinary stores would first read every line they write.
static void streamLine(quint32 *out, const quint32 *line, size_t count)
{
#ifdef __SSE2__
    size_t i = 0;
    for (; i < count && reinterpret_cast<quintptr>(out + i) % 16 != 0; ++i)
        out[i] = line[i];
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + i)));
    for (; i < count; ++i)
        out[i] = line[i];
#else
    std::copy(line, line + count, out);
#endif
}

// Writes every pixel of the row's lines: the border, then each cell.
void StampRowPainter::stamp(PreparedRow &row) const
{
    const int width = plan->cell.width();
    const int height = plan->cell.height();
    const int top = 1 + row.row * height;
    quint32 *line = row.line.data();
    for (int y = 0; y < height; ++y) {
        stamper(line + 2, row.masks.data(), row.colours.data(), plan->columns,
                size_t(y) * size_t(width), width, background);
        auto *out = reinterpret_cast<quint32 *>(bits + (top + y) * bytesPerLine);
        if (streaming)
            streamLine(out, line, row.line.size());
        else
            std::copy(line, line + row.line.size(), out);
    }
#ifdef __SSE2__
    _mm_sfence();
#endif
}

void StampRowPainter::fillLines(int first, int last)
{
    for (int line = first; line < last; ++line) {
        auto *pixels = reinterpret_cast<quint32 *>(bits + line * bytesPerLine);
        std::fill(pixels, pixels + picture->width(), background);
    }
}

void StampRowPainter::drawWithText(int row, const char32_t *characters, const QRgb *colours)
{
    if (!textPainter) {
        textPainter = std::make_unique<QPainter>(picture);
        textPainter->setFont(plan->cell.font());
    }
    for (const int column : textCells) {
        textPainter->setPen(QColor(colours[column]));
        textPainter->drawText(plan->cellRect(column, row), Qt::AlignCenter,
                              CellCharacters::toString(characters[column]));
    }
}

void StampRowPainter::end()
{
    if (workers)
        workers->finish();
    workers.reset();
    if (textPainter)
        textPainter->end();
    textPainter.reset();
    fillLines(std::min(1 + rowsPainted * plan->cell.height(), picture->height()),
              picture->height());
    masks.reset();
    prepared.clear();
    picture = nullptr;
    plan = nullptr;
    bits = nullptr;
}
