// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "banddeflater.h"
#include "pnglayout.h"
#include "pngpalette.h"
#include "straightband.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

// Turns one band of a picture into one complete data chunk: its lines packed, filtered and
// compressed as its piece of the picture's zlib stream (BandDeflater). The chunk is an IDAT,
// or for an animation's later frames an fdAT, which carries a sequence number before the data.
// One encoder works on one band at a time and keeps its buffers for the next.
class PngBandEncoder
{
public:
    // Encodes band `band` of the layout, as indexes into the palette when there is one, into
    // an IDAT, or an fdAT of the sequence number when there is one. The last band's chunk
    // leaves room for the stream's Adler-32, which only the whole picture gives:
    // finishLastChunk() puts it in. Returns false, with errorString(), when memory runs out.
    bool encode(const QImage &picture, const PngLayout &layout, const PngPalette *palette, int band,
                std::optional<quint32> sequence = std::nullopt);

    // The chunk, ready to write once finished; the Adler-32 and size of the band's data.
    const unsigned char *chunk() const { return bytes.data(); }
    size_t chunkBytes() const { return length; }
    unsigned long adler() const { return dataAdler; }
    size_t dataBytes() const { return filtered.size() - dictionaryBytes; }
    QString errorString() const { return error; }

    // Appends the stream's Adler-32 to the last band's chunk and completes its CRC.
    void finishLastChunk(unsigned long streamAdler);

private:
    void encodeBand(const QImage &picture, const PngLayout &layout, const PngPalette *palette,
                    int band, std::optional<quint32> sequence);
    void filterLines(const QImage &picture, const PngLayout &layout, const PngPalette *palette,
                     int first, int end);

    StraightBand source;
    std::vector<unsigned char> lines[2]; // packed lines that are filtered in place
    std::vector<unsigned char> filtered; // the dictionary's lines, then the band's
    size_t dictionaryBytes = 0;
    BandDeflater deflater;
    std::vector<unsigned char> bytes; // the chunk, in its first `length` bytes
    size_t length = 0;
    unsigned long dataAdler = 0;
    unsigned long chunkCrc = 0; // of the chunk's type and data so far
    QString error;
};
