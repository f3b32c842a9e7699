// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class PictureOutput;
class PngBandEncoder;
class PngPalette;
class QImage;
struct PngLayout;

// Writes a picture's data chunks: its lines are packed, filtered and compressed a band at a
// time on several threads, and the bands' chunks are written in order as one zlib stream
// (BandDeflater). The chunks are the still picture's IDAT, or an animation frame's fdAT,
// numbered on from a first sequence number, one per band.
class PngDataWriter
{
public:
    // Told the lines written so far after each band; false stops the write.
    using LinesWritten = std::function<bool(int lines)>;

    // `threads` workers compress the bands; with 1 the calling thread does all the work.
    explicit PngDataWriter(int threads);

    // False when the encoder or the output fails, with errorString(), or when linesWritten
    // asked to stop, with no error.
    bool write(const QImage &picture, const PngLayout &layout, const PngPalette *palette,
               std::optional<quint32> firstSequence, PictureOutput &output,
               const LinesWritten &linesWritten);

    QString errorString() const { return error; }

private:
    bool writeOnWorkers(int workerCount, const QImage &picture, const PngLayout &layout,
                        const PngPalette *palette, PictureOutput &output);
    bool writeBand(PngBandEncoder &encoder, const PngLayout &layout, int band,
                   PictureOutput &output);
    bool fail(const QString &reason);
    std::optional<quint32> sequenceOf(int band) const;

    int threads = 1;
    std::optional<quint32> firstSequence;
    const LinesWritten *linesWritten = nullptr;
    unsigned long streamAdler = 0; // of the bands written so far
    QString error;
};
