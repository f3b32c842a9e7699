// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngwriter.h"

#include "pictureoutput.h"
#include "pngbandencoder.h"
#include "pngchunks.h"
#include "pngpalette.h"
#include "rowworkers.h"
#include "straightband.h"
#include "worksplit.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <optional>

// Bands in flight per worker: one being compressed, one waiting, so that no worker idles
// while the calling thread writes.
static constexpr int slotsPerWorker = 2;

PngWriter::PngWriter(int threads) : threads(std::max(threads, 1)) {}

int PngWriter::defaultThreads()
{
    return WorkSplit::parts(16);
}

bool PngWriter::write(const QImage &picture, QIODevice *device, const Progress &progress)
{
    PictureOutput output(device);
    if (!begin(picture, output))
        return false;
    const bool opaque = StraightBand::isOpaque(picture);
    const std::optional<PngPalette> palette = PngPalette::of(picture, opaque);
    const PngLayout layout = palette ? PngLayout::indexed(picture.width(), picture.height())
                                     : PngLayout::of(picture.width(), picture.height(), !opaque);
    progress.start(layout.width, layout.height);
    const PngPalette *colours = palette ? &*palette : nullptr;
    const std::vector<unsigned char> start = PngChunks::fileStart(picture, layout, colours);
    if (!output.write(start.data(), qint64(start.size())))
        return fail(output.errorString());
    if (!writeBands(picture, layout, colours, output, progress))
        return false;
    const std::vector<unsigned char> end = PngChunks::fileEnd();
    if (!output.write(end.data(), qint64(end.size())) || !output.finish())
        return fail(output.errorString());
    return true;
}

bool PngWriter::writeBands(const QImage &picture, const PngLayout &layout,
                           const PngPalette *palette, PictureOutput &output,
                           const Progress &progress)
{
    const int workerCount = std::min(threads, layout.bands());
    if (workerCount > 1)
        return writeBandsOnWorkers(workerCount, picture, layout, palette, output, progress);
    PngBandEncoder encoder;
    for (int band = 0; band < layout.bands(); ++band) {
        if (!encoder.encode(picture, layout, palette, band))
            return fail(encoder.errorString());
        if (!writeBand(encoder, layout, band, output, progress))
            return false;
    }
    return true;
}

// Workers encode the bands in slots while this thread writes the finished ones in order: a
// slot's band is written out just before the slot takes the band that many slots further on,
// and the last few bands after the loop.
bool PngWriter::writeBandsOnWorkers(int workerCount, const QImage &picture, const PngLayout &layout,
                                    const PngPalette *palette, PictureOutput &output,
                                    const Progress &progress)
{
    const int bands = layout.bands();
    const int slotCount = workerCount * slotsPerWorker;
    std::vector<PngBandEncoder> encoders(static_cast<size_t>(slotCount));
    std::vector<char> encoded(size_t(slotCount), 0);
    std::atomic<bool> cancelled{false};
    std::vector<int> slotBand(size_t(slotCount), -1);
    // Declared after what its threads use, so that it is destroyed, and they are joined, first.
    RowWorkers workers(workerCount, slotCount, [&](int slot) {
        if (!cancelled.load(std::memory_order_relaxed))
            encoded[size_t(slot)] =
                encoders[size_t(slot)].encode(picture, layout, palette, slotBand[size_t(slot)]);
    });
    const auto writeOut = [&](int slot) {
        workers.wait(slot);
        const bool written = encoded[size_t(slot)]
                                 ? writeBand(encoders[size_t(slot)], layout, slotBand[size_t(slot)],
                                             output, progress)
                                 : fail(encoders[size_t(slot)].errorString());
        cancelled = !written;
        return written;
    };
    for (int band = 0; band < bands; ++band) {
        const int slot = workers.acquire();
        if (slotBand[size_t(slot)] >= 0 && !writeOut(slot))
            return false;
        slotBand[size_t(slot)] = band;
        workers.submit(slot);
    }
    for (int band = std::max(0, bands - slotCount); band < bands; ++band) {
        if (!writeOut(band % slotCount))
            return false;
    }
    return true;
}

bool PngWriter::writeBand(PngBandEncoder &encoder, const PngLayout &layout, int band,
                          PictureOutput &output, const Progress &progress)
{
    streamAdler =
        band == 0 ? encoder.adler()
                  : BandDeflater::combineAdler32(streamAdler, encoder.adler(), encoder.dataBytes());
    const int lines = std::min((band + 1) * layout.bandLines, layout.height);
    if (lines == layout.height)
        encoder.finishLastChunk(streamAdler);
    if (!output.write(encoder.chunk(), qint64(encoder.chunkBytes())))
        return fail(output.errorString());
    return this->linesWritten(lines, progress);
}
