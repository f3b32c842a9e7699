#pragma once

#include "conversionprogress.h"

#include <QString>

class PictureOutput;
class PngBandEncoder;
class QImage;
class QIODevice;
struct PngLayout;

// Writes a picture as PNG, much faster than QImageWriter for large pictures, and without a
// copy of the picture: its lines are packed, filtered and compressed a band at a time on all
// processor cores, and the bands are joined in order into one zlib stream (BandDeflater).
//
// The file is standard 8-bit PNG: RGB when every pixel is opaque, RGBA otherwise, with the
// picture's resolution (pHYs) as Qt writes it. Read back, it gives the pixels of
// picture.convertToFormat(QImage::Format_ARGB32), or of Format_RGB32 for an opaque picture.
// Formats other than RGB32, ARGB32 and ARGB32_Premultiplied are converted a band at a time.
//
//     PngWriter writer;
//     if (!writer.write(picture, &file, progress))
//         report(writer.wasStopped() ? "stopped" : writer.errorString());
class PngWriter
{
public:
    // `threads` workers compress the bands; with 1 the calling thread does all the work.
    explicit PngWriter(int threads = defaultThreads());

    // Writes the picture to the open, writable device, reporting progress.start(width,
    // height) first and then progress.proceed(lines written) after each band. Returns false
    // when the picture cannot be written, the device refuses the data, or proceed() returned
    // false; the device then holds part of the file.
    bool write(const QImage &picture, QIODevice *device, const ConversionProgress &progress = {});

    // Why the last write() failed: the device's or system's reason, or that it was stopped.
    QString errorString() const { return error; }
    // Whether the last write() ended because progress.proceed() returned false.
    bool wasStopped() const { return stopped; }

    // One thread per processor core.
    static int defaultThreads();

private:
    bool fail(const QString &reason);
    bool writeBands(const QImage &picture, const PngLayout &layout, PictureOutput &output,
                    const ConversionProgress &progress);
    bool writeBandsOnWorkers(int workerCount, const QImage &picture, const PngLayout &layout,
                             PictureOutput &output, const ConversionProgress &progress);
    bool writeBand(PngBandEncoder &encoder, const PngLayout &layout, int band,
                   PictureOutput &output, const ConversionProgress &progress);

    int threads = 1;
    unsigned long streamAdler = 0; // of the bands written so far
    QString error;
    bool stopped = false;
};
