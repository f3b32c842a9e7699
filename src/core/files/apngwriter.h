// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictureoutput.h"
#include "picturewriter.h"

#include <QSize>
#include <QtGlobal>

#include <utility>
#include <vector>

class QImage;
class QIODevice;
struct PngLayout;

// Writes an animated PNG (APNG) a frame at a time, with the program's own PNG encoder: each
// frame's lines are packed, filtered and compressed a band at a time on all processor cores,
// as PngWriter does, and only the frame being written is needed in memory.
//
// Every frame is a whole picture of the size announced, shown for its delay: it replaces the
// one before (no disposal, no blending). The first frame is the file's own picture, so a viewer
// without APNG shows it. The file is 8-bit RGB when the frames are opaque and RGBA when not,
// decided for the whole file at begin(), with the first frame's resolution (pHYs) as PngWriter
// writes it. Read back, a frame gives the pixels of frame.convertToFormat(Format_ARGB32), or of
// Format_RGB32 for a file without alpha.
//
//     ApngWriter writer;
//     bool ok = writer.begin(&file, size, false, frames.size(), 0);
//     for (const Frame &frame : frames)
//         ok = ok && writer.writeFrame(frame.picture, frame.delayMs, progress);
//     if (!ok || !writer.finish())
//         report(writer.wasStopped() ? "stopped" : writer.errorString());
class ApngWriter : public PictureWriter
{
public:
    // `threads` workers compress each frame's bands; with 1 the calling thread does all the work.
    explicit ApngWriter(int threads = defaultThreads());

    // Starts an animation of `frameCount` frames of `frameSize` on the open, writable device,
    // played `loops` times (0: for ever). Nothing is written until the first frame comes.
    // False, with the reason, when the device or the numbers will not do.
    bool begin(QIODevice *device, QSize frameSize, bool withAlpha, int frameCount, int loops);

    // Writes the next frame, shown for `delayMs` milliseconds, reporting progress.start(width,
    // height) and then the frame's lines written after each band, and asking whether to stop.
    // False when the frame is not of the announced size, is one more than announced, the device
    // refuses the data or the progress asked to stop; the device then holds part of the file,
    // and the animation can take no more frames.
    bool writeFrame(const QImage &frame, int delayMs, const Progress &progress = {});

    // Ends the file. When fewer frames came than were announced (but at least one), the count
    // at the start of the file is corrected, which needs a device that can seek; false, with
    // the reason, when it cannot.
    bool finish();

    int framesWritten() const { return frames; }

    // One thread per processor core.
    static int defaultThreads();

    // The delay as the fraction of a second APNG stores (numerator, denominator): exact
    // whenever it fits in 16 bits each, else within half of the denominator's part of a second
    // (about 3 ms for a delay of 3 minutes), up to 65535 seconds. Negative delays are 0.
    static std::pair<quint16, quint16> delayFraction(int delayMs);

private:
    bool writeFileStart(const QImage &firstFrame, const PngLayout &layout);
    bool writeFrameControl(int delayMs);
    std::vector<unsigned char> animationControl(int frameCount) const;
    bool correctFrameCount();

    int threads = 1;
    QIODevice *target = nullptr;
    PictureOutput output{nullptr};
    QSize size;
    bool alpha = false;
    int announced = 0;
    int loopCount = 0;
    int frames = 0;
    quint32 sequence = 0;     // the next chunk's sequence number
    qint64 frameCountAt = -1; // where acTL's frame count is on the device, when it can seek
    bool broken = true;       // no animation begun, or a failure ended it
};
