// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rowpainter.h"

#include <QColor>

#include <memory>
#include <vector>

class GlyphMasks;
class QPainter;
class RowWorkers;

// The product's painter: each character's pixels are found once (GlyphMasks) and then stamped
// into every cell that shows it, the pen colour where its mask is set and the background
// elsewhere, which gives exactly the pixels of DrawTextRowPainter. A character without an
// exact mask is drawn with drawText into its cell.
//
// Each row writes every pixel of its lines once, background included, and end() fills the
// lines below the last row: no pixel is written twice. A large picture's lines are written
// around the cache, into memory that PictureRenderer has put in place beforehand.
//
// Wide pictures are stamped by worker threads, a row at a time, while the caller goes on to
// the next row: a row is only ever stamped after paintRow() was called for it, and end() waits
// for every row, so a conversion stopped after any row holds exactly the rows painted so far.
class StampRowPainter : public RowPainter
{
public:
    // Large pictures are stamped by `threads` worker threads; with 1, or for small pictures,
    // paintRow() stamps the row itself.
    explicit StampRowPainter(int threads = defaultThreads());
    ~StampRowPainter() override;

    // Rows must come in order from row 0.
    void begin(QImage &picture, const PicturePlan &plan) override;
    void paintRow(int row, const char32_t *characters, const QRgb *colours) override;
    void end() override;

    // One thread per processor core, at most four.
    static int defaultThreads();

    // The pixel that filling a Format_ARGB32_Premultiplied picture with `background` gives.
    static QRgb backgroundPixel(const QColor &background);

    using LineStamper = void (*)(quint32 *out, const quint32 *const *masks, const quint32 *colours,
                                 int count, size_t maskLine, int width, quint32 background);

private:
    // A row ready to be stamped: each cell's mask and pen pixel.
    struct PreparedRow
    {
        int row = 0;
        std::vector<const quint32 *> masks;
        std::vector<quint32> colours;
        // One line of the picture, put together here before it is written out.
        std::vector<quint32> line;
    };

    void stamp(PreparedRow &prepared) const;
    void fillLines(int first, int last);
    void drawWithText(int row, const char32_t *characters, const QRgb *colours);

    int threads = 1;
    QImage *picture = nullptr;
    const PicturePlan *plan = nullptr;
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    QRgb background = 0;
    int rowsPainted = 0;
    bool streaming = false;
    LineStamper stamper = nullptr;
    std::unique_ptr<GlyphMasks> masks;
    std::vector<PreparedRow> prepared;
    std::vector<int> textCells;
    std::unique_ptr<QPainter> textPainter;
    // Last, so that it is destroyed first: its threads use the members above.
    std::unique_ptr<RowWorkers> workers;
};
