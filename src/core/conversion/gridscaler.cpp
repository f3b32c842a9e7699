// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridscaler.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace GridScaler {

namespace {

// Qt 6.4's smooth scaler (qSmoothScaleImage, after Imlib2) averages the lines of an axis it
// shrinks with 14-bit weights; the weight of one source line is ((target << 14) + source - 1) /
// source, worked out in int. Past INT_MAX that wraps: the weight comes out too small, zero or
// negative, and the scaler averages the wrong lines, runs past the picture's last line (foreign
// bytes in the grid, or SIGSEGV) or loops until it faults. From 131,066 pixels on a side a
// target one pixel shorter already wraps; the page of `-w 7` for 24 x 2,097,170 is 7 x 263,020.
// Growing an axis takes another path, which stays inside the picture.
bool smoothAxisSafe(qint64 source, qint64 target)
{
    return target >= source || target * 16384 + source - 1 <= std::numeric_limits<int>::max();
}

// Qt's nearest-pixel scaler paints 32-bit pictures with QPainter, whose raster engine clips every
// device to 2^23 - 1 pixels a side: the cells past that stay zero, black instead of the picture.
bool fastAxisSafe(qint64 target)
{
    return target <= (1 << 23) - 1;
}

// Walks the overlaps of `source` pixels laid over `target` cells along one axis, in order. On a
// scale of source * target units a pixel is `target` units long and a cell `source` units, so
// every overlap is a whole number and the overlaps of each cell add up to `source`.
template <typename Visit> void forEachShare(qint64 source, qint64 target, Visit &&visit)
{
    qint64 pixel = 0;
    qint64 cell = 0;
    qint64 at = 0;
    while (pixel < source) {
        const qint64 pixelEnd = (pixel + 1) * target;
        const qint64 cellEnd = (cell + 1) * source;
        const qint64 end = std::min(pixelEnd, cellEnd);
        visit(int(pixel), int(cell), quint64(end - at), end == cellEnd);
        at = end;
        pixel += end == pixelEnd;
        cell += end == cellEnd;
    }
}

// The pixel under the centre of `cell`, the first of two when the centre lies between them.
int pixelUnderCentre(qint64 cell, qint64 source, qint64 target)
{
    return int(((2 * cell + 1) * source - 1) / (2 * target));
}

QImage::Format workingFormat(const QImage &source)
{
    return source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

// How much of a picture in another format is converted at a time.
constexpr qsizetype BandBytes = 4 << 20;

// Lines of the picture as words of `format`: in place when the picture has that format, else
// converted a band of lines at a time, never the whole picture. Null when a band cannot be held.
auto lineReader(const QImage &source, QImage::Format format)
{
    return [&source, format, band = QImage(), first = 0](int y) mutable -> const QRgb * {
        if (source.format() == format)
            return reinterpret_cast<const QRgb *>(source.constScanLine(y));
        if (band.isNull() || y < first || y >= first + band.height()) {
            const qsizetype lineBytes = qsizetype(source.width()) * 4;
            const qsizetype lines =
                std::clamp<qsizetype>(BandBytes / lineBytes, 1, source.height() - y);
            band = source.copy(0, y, source.width(), int(lines)).convertToFormat(format);
            first = y;
            if (band.isNull())
                return nullptr;
        }
        return reinterpret_cast<const QRgb *>(band.constScanLine(y - first));
    };
}

void addChannels(quint64 *sums, QRgb word, quint64 weight)
{
    for (int channel = 0; channel < 4; ++channel)
        sums[channel] += ((word >> (8 * channel)) & 0xff) * weight;
}

// Turns the channel sums of a cell into its pixel: each sum divided by the cell's total weight,
// rounded to nearest. A division per channel would take most of the time, so the quotient is
// estimated in double precision and put right with whole numbers; sums stay far below 2^53.
struct Averager
{
    quint64 total;
    double inverse;
    QRgb setBits;

    Averager(quint64 weight, QRgb bits)
        : total(weight), inverse(1.0 / double(weight)), setBits(bits)
    {
    }

    QRgb pixel(const quint64 *sums) const
    {
        QRgb word = setBits;
        for (int channel = 0; channel < 4; ++channel) {
            const quint64 value = sums[channel] + total / 2;
            quint64 quotient = quint64(double(value) * inverse);
            if (quotient * total > value)
                --quotient;
            else if ((quotient + 1) * total <= value)
                ++quotient;
            word |= QRgb(quotient) << (8 * channel);
        }
        return word;
    }
};

// The channels of a line of pixels summed into its cells, each pixel weighed by its share.
void shrinkAcross(const QRgb *pixels, int sourceWidth, int targetWidth, quint64 *cells)
{
    std::fill(cells, cells + size_t(targetWidth) * 4, 0);
    forEachShare(sourceWidth, targetWidth, [&](int x, int column, quint64 share, bool) {
        addChannels(cells + size_t(column) * 4, pixels[x], share);
    });
}

// Channel sums of a line of pixels spread over the cells, each cell the average of its shares.
void spreadAcross(const quint64 *sums, int sourceWidth, int targetWidth, const Averager &averager,
                  QRgb *out)
{
    std::array<quint64, 4> cell{};
    forEachShare(sourceWidth, targetWidth, [&](int x, int column, quint64 share, bool done) {
        for (size_t channel = 0; channel < 4; ++channel)
            cell[channel] += sums[size_t(x) * 4 + channel] * share;
        if (done) {
            out[column] = averager.pixel(cell.data());
            cell.fill(0);
        }
    });
}

// Adds a line of the picture, weighed by its share of a row of cells, to the row's sums: as
// shrunk across into `cells` when there are any, else pixel by pixel.
void addToRow(std::vector<quint64> &sums, const std::vector<quint64> &cells, const QRgb *pixels,
              int sourceWidth, quint64 weight)
{
    if (!cells.empty()) {
        for (size_t i = 0; i < sums.size(); ++i)
            sums[i] += cells[i] * weight;
        return;
    }
    for (int x = 0; x < sourceWidth; ++x)
        addChannels(&sums[size_t(x) * 4], pixels[x], weight);
}

// Writes a row of cells from its sums, which are per cell when the grid is narrower than the
// picture and per pixel otherwise, and clears the sums for the next row.
void writeRow(std::vector<quint64> &sums, int sourceWidth, int targetWidth,
              const Averager &averager, QRgb *out)
{
    if (targetWidth <= sourceWidth) {
        for (int column = 0; column < targetWidth; ++column)
            out[column] = averager.pixel(&sums[size_t(column) * 4]);
    } else {
        spreadAcross(sums.data(), sourceWidth, targetWidth, averager, out);
    }
    std::fill(sums.begin(), sums.end(), 0);
}

// Each cell the pixel at (columns[x], rows[y]) of the picture.
QImage gathered(const QImage &source, QSize target, const std::vector<int> &columns,
                const std::vector<int> &rows)
{
    const QImage::Format format = workingFormat(source);
    QImage result(target, format);
    if (result.isNull())
        return result;
    auto lines = lineReader(source, format);
    for (int row = 0; row < target.height(); ++row) {
        const QRgb *pixels = lines(rows[size_t(row)]);
        if (!pixels)
            return QImage();
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(row));
        for (int column = 0; column < target.width(); ++column)
            out[column] = pixels[columns[size_t(column)]];
    }
    return result;
}

std::vector<int> underCentres(int source, int target)
{
    std::vector<int> pixels(static_cast<size_t>(target));
    for (int cell = 0; cell < target; ++cell)
        pixels[size_t(cell)] = pixelUnderCentre(cell, source, target);
    return pixels;
}

// Qt's nearest-pixel scaler picks along each axis on its own, so a strip of pixels that hold
// their own indices, scaled by Qt, says which pixel it picks for every cell of that axis.
std::vector<int> qtPicks(int source, int target, Qt::Orientation axis)
{
    const bool across = axis == Qt::Horizontal;
    QImage strip(across ? source : 1, across ? 1 : source, QImage::Format_RGB32);
    if (strip.isNull())
        return {};
    for (int index = 0; index < source; ++index)
        strip.setPixel(across ? index : 0, across ? 0 : index, 0xff000000u | QRgb(index));
    const QImage picked = strip.scaled(across ? target : 1, across ? 1 : target,
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (picked.isNull())
        return {};
    std::vector<int> pixels(static_cast<size_t>(target));
    for (int cell = 0; cell < target; ++cell)
        pixels[size_t(cell)] =
            int(picked.pixel(across ? cell : 0, across ? 0 : cell) & 0x00ffffffu);
    return pixels;
}

// Indices that a strip of RGB32 pixels can hold.
constexpr int IndexLimit = 1 << 24;

bool isWords(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

bool qtScalesSafely(QSize source, QSize target, Qt::TransformationMode mode)
{
    if (mode == Qt::FastTransformation)
        return fastAxisSafe(target.width()) && fastAxisSafe(target.height());
    return smoothAxisSafe(source.width(), target.width()) &&
           smoothAxisSafe(source.height(), target.height());
}

QImage averaged(const QImage &source, QSize target)
{
    if (source.isNull() || target.isEmpty())
        return QImage();
    const QImage::Format format = workingFormat(source);
    QImage result(target, format);
    if (result.isNull())
        return result;

    const int sourceWidth = source.width();
    const int targetWidth = target.width();
    // Lines are summed down the picture at the narrower of the two widths: shrunk across as they
    // are read when the grid is narrower, spread across once summed when it is wider. Either
    // way each cell's weights add up to the picture's width times its height.
    const bool acrossFirst = targetWidth <= sourceWidth;
    std::vector<quint64> cells(acrossFirst ? size_t(targetWidth) * 4 : 0);
    std::vector<quint64> sums(size_t(std::min(sourceWidth, targetWidth)) * 4);
    const Averager averager(quint64(sourceWidth) * quint64(source.height()),
                            format == QImage::Format_RGB32 ? 0xff000000u : 0u);

    auto lines = lineReader(source, format);
    const QRgb *pixels = nullptr;
    int loaded = -1;
    bool failed = false;
    forEachShare(source.height(), target.height(),
                 [&](int y, int row, quint64 weight, bool rowDone) {
                     if (failed)
                         return;
                     if (y != loaded) {
                         loaded = y;
                         pixels = lines(y);
                         failed = !pixels;
                         if (failed)
                             return;
                         if (acrossFirst)
                             shrinkAcross(pixels, sourceWidth, targetWidth, cells.data());
                     }
                     addToRow(sums, cells, pixels, sourceWidth, weight);
                     if (rowDone)
                         writeRow(sums, sourceWidth, targetWidth, averager,
                                  reinterpret_cast<QRgb *>(result.scanLine(row)));
                 });
    return failed ? QImage() : result;
}

Picks nearestPicks(QSize source, QSize target)
{
    Picks picks;
    if (source.isEmpty() || target.isEmpty())
        return picks;
    if (qtScalesSafely(source, target, Qt::FastTransformation) && source.width() < IndexLimit &&
        source.height() < IndexLimit) {
        picks.columns = qtPicks(source.width(), target.width(), Qt::Horizontal);
        picks.rows = qtPicks(source.height(), target.height(), Qt::Vertical);
    }
    if (picks.columns.empty() || picks.rows.empty()) {
        picks.columns = underCentres(source.width(), target.width());
        picks.rows = underCentres(source.height(), target.height());
    }
    return picks;
}

QImage nearest(const QImage &source, QSize target)
{
    if (source.isNull() || target.isEmpty())
        return QImage();
    return gathered(source, target, underCentres(source.width(), target.width()),
                    underCentres(source.height(), target.height()));
}

QImage scaled(const QImage &source, QSize target, Qt::TransformationMode mode)
{
    if (!qtScalesSafely(source.size(), target, mode))
        return mode == Qt::SmoothTransformation ? averaged(source, target)
                                                : nearest(source, target);
    // Qt's own picks, without Qt painting the whole grid: its scaler paints through QPainter
    // and takes several times as long as copying the picked pixels.
    if (mode == Qt::FastTransformation && isWords(source.format()) &&
        workingFormat(source) == source.format() && !target.isEmpty()) {
        const Picks picks = nearestPicks(source.size(), target);
        return gathered(source, target, picks.columns, picks.rows);
    }
    return source.scaled(target, Qt::IgnoreAspectRatio, mode);
}

} // namespace GridScaler
