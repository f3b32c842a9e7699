// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picturewriter.h"

class QImage;
class QIODevice;

// Writes a picture as PNG, much faster than QImageWriter for large pictures, and without a
// copy of the picture: its lines are packed, filtered and compressed a band at a time on all
// processor cores, and the bands are joined in order into one zlib stream (BandDeflater).
//
// The file is standard 8-bit PNG: indexes into a palette when the picture has no more than
// 256 colours (with tRNS when any is translucent), otherwise RGB when every pixel is opaque
// and RGBA when not, with the picture's resolution (pHYs) as Qt writes it. Read back, it gives the
// pixels of picture.convertToFormat(QImage::Format_ARGB32), or of Format_RGB32 for an opaque
// picture. Formats other than RGB32, ARGB32 and ARGB32_Premultiplied are converted a band at a
// time.
//
//     PngWriter writer;
//     if (!writer.write(picture, &file, progress))
//         report(writer.wasStopped() ? "stopped" : writer.errorString());
class PngWriter : public PictureWriter
{
public:
    // `threads` workers compress the bands; with 1 the calling thread does all the work.
    explicit PngWriter(int threads = defaultThreads());

    // Writes the picture to the open, writable device, reporting progress.start(width,
    // height) first and then the lines written after each band, and asking whether to stop.
    // Returns false when the picture cannot be written, the device refuses the data, or the
    // progress asked to stop; the device then holds part of the file.
    bool write(const QImage &picture, QIODevice *device, const Progress &progress = {});

    // One thread per processor core.
    static int defaultThreads();

private:
    int threads = 1;
};
