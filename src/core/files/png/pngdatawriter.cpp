// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngdatawriter.h"

#include "pictureoutput.h"
#include "pngbandencoder.h"
#include "rowworkers.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <vector>

// Bands in flight per worker: one being compressed, one waiting, so that no worker idles
// while the calling thread writes.
static constexpr int slotsPerWorker = 2;

PngDataWriter::PngDataWriter(int threads) : threads(std::max(threads, 1)) {}

bool PngDataWriter::write(const QImage &picture, const PngLayout &layout, const PngPalette *palette,
                          std::optional<quint32> sequence, PictureOutput &output,
                          const LinesWritten &written)
{
    error.clear();
    firstSequence = sequence;
    linesWritten = &written;
    const int workerCount = std::min(threads, layout.bands());
    if (workerCount > 1)
        return writeOnWorkers(workerCount, picture, layout, palette, output);
    PngBandEncoder encoder;
    for (int band = 0; band < layout.bands(); ++band) {
        if (!encoder.encode(picture, layout, palette, band, sequenceOf(band)))
            return fail(encoder.errorString());
        if (!writeBand(encoder, layout, band, output))
            return false;
    }
    return true;
}

// Workers encode the bands in slots while this thread writes the finished ones in order: a
// slot's band is written out just before the slot takes the band that many slots further on,
// and the last few bands after the loop.
bool PngDataWriter::writeOnWorkers(int workerCount, const QImage &picture, const PngLayout &layout,
                                   const PngPalette *palette, PictureOutput &output)
{
    const int bands = layout.bands();
    const int slotCount = workerCount * slotsPerWorker;
    std::vector<PngBandEncoder> encoders(static_cast<size_t>(slotCount));
    std::vector<char> encoded(size_t(slotCount), 0);
    std::atomic<bool> cancelled{false};
    std::vector<int> slotBand(size_t(slotCount), -1);
    // Declared after what its threads use, so that it is destroyed, and they are joined, first.
    RowWorkers workers(workerCount, slotCount, [&](int slot) {
        const int band = slotBand[size_t(slot)];
        if (!cancelled.load(std::memory_order_relaxed))
            encoded[size_t(slot)] =
                encoders[size_t(slot)].encode(picture, layout, palette, band, sequenceOf(band));
    });
    const auto writeOut = [&](int slot) {
        workers.wait(slot);
        const bool written = encoded[size_t(slot)] ? writeBand(encoders[size_t(slot)], layout,
                                                               slotBand[size_t(slot)], output)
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

bool PngDataWriter::writeBand(PngBandEncoder &encoder, const PngLayout &layout, int band,
                              PictureOutput &output)
{
    streamAdler =
        band == 0 ? encoder.adler()
                  : BandDeflater::combineAdler32(streamAdler, encoder.adler(), encoder.dataBytes());
    const int lines = std::min((band + 1) * layout.bandLines, layout.height);
    if (lines == layout.height)
        encoder.finishLastChunk(streamAdler);
    if (!output.write(encoder.chunk(), qint64(encoder.chunkBytes())))
        return fail(output.errorString());
    return !*linesWritten || (*linesWritten)(lines);
}

bool PngDataWriter::fail(const QString &reason)
{
    error = reason;
    return false;
}

std::optional<quint32> PngDataWriter::sequenceOf(int band) const
{
    if (!firstSequence)
        return std::nullopt;
    return *firstSequence + quint32(band);
}
