// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngwriter.h"

#include "pictureoutput.h"
#include "pngchunks.h"
#include "pngdatawriter.h"
#include "pnglayout.h"
#include "pngpalette.h"
#include "straightband.h"
#include "worksplit.h"

#include <QImage>

#include <algorithm>
#include <optional>

// A thread count of 0 or below is raised to 1, so the calling thread then does all the work.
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
    // A palette takes precedence over opacity: a picture of 256 or fewer colours gets an indexed
    // layout even when translucent, and only otherwise does `!opaque` choose RGBA over RGB.
    const std::optional<PngPalette> palette = PngPalette::of(picture, opaque);
    const PngLayout layout = palette ? PngLayout::indexed(picture.width(), picture.height())
                                     : PngLayout::of(picture.width(), picture.height(), !opaque);
    progress.start(layout.width, layout.height);
    // Null means "no palette"; otherwise it points into `palette`, which lives until this function
    // returns.
    const PngPalette *colours = palette ? &*palette : nullptr;
    const std::vector<unsigned char> start = PngChunks::fileStart(picture, layout, colours);
    if (!output.write(start.data(), qint64(start.size())))
        return fail(output.errorString());
    PngDataWriter data(threads);
    // The callback is told the lines written after each band; when it returns false, data.write
    // fails and wasStopped() separates that stop from a real failure.
    if (!data.write(picture, layout, colours, std::nullopt, output,
                    [&](int lines) { return linesWritten(lines, progress); }))
        return wasStopped() ? false : fail(data.errorString());
    const std::vector<unsigned char> end = PngChunks::fileEnd();
    // The device is finished only if the end chunk went out in full.
    if (!output.write(end.data(), qint64(end.size())) || !output.finish())
        return fail(output.errorString());
    return true;
}
