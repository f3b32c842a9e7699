// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngbandencoder.h"

#include "pngrows.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

static const char idat[4] = {'I', 'D', 'A', 'T'};
static const char fdat[4] = {'f', 'd', 'A', 'T'};

static unsigned long crcOf(unsigned long crc, const unsigned char *data, size_t bytes)
{
    return crc32_z(crc, data, bytes);
}

// Puts the value in the buffer at `at`, growing it when needed.
static void putBigEndian(std::vector<unsigned char> &out, size_t at, quint32 value)
{
    if (out.size() < at + 4)
        out.resize(at + 4);
    qToBigEndian(value, out.data() + at);
}

bool PngBandEncoder::encode(const QImage &picture, const PngLayout &layout,
                            const PngPalette *palette, int band, std::optional<quint32> sequence)
{
    // The band's buffers are all the memory that encoding takes, a few megabytes at first and
    // then the same again for each band.
    try {
        encodeBand(picture, layout, palette, band, sequence);
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Not enough memory to compress the picture");
        return false;
    }
    return true;
}

void PngBandEncoder::encodeBand(const QImage &picture, const PngLayout &layout,
                                const PngPalette *palette, int band,
                                std::optional<quint32> sequence)
{
    const int first = band * layout.bandLines;
    const int end = std::min(first + layout.bandLines, layout.height);
    const bool last = end == layout.height;
    filterLines(picture, layout, palette, first, end);
    dataAdler = BandDeflater::adler32(filtered.data() + dictionaryBytes, dataBytes());

    // The length goes first, known once the data is.
    if (bytes.size() < 12 + sizeof BandDeflater::streamHeader)
        bytes.resize(12 + sizeof BandDeflater::streamHeader);
    const char *type = sequence ? fdat : idat;
    std::copy(type, type + 4, bytes.begin() + 4);
    length = 8;
    if (sequence) {
        qToBigEndian(*sequence, bytes.data() + 8);
        length += 4;
    }
    if (band == 0) {
        std::copy(std::begin(BandDeflater::streamHeader), std::end(BandDeflater::streamHeader),
                  bytes.data() + length);
        length += sizeof BandDeflater::streamHeader;
    }
    deflater.setLine(size_t(layout.pixelBytes), layout.lineBytes());
    deflater.compress(filtered.data(), dictionaryBytes, filtered.data() + dictionaryBytes,
                      dataBytes(), last, bytes, length);
    // The last chunk also holds the stream's Adler-32, added by finishLastChunk().
    qToBigEndian(quint32(length - 8 + (last ? 4 : 0)), bytes.data());
    chunkCrc = crcOf(crc32(0, nullptr, 0), bytes.data() + 4, length - 4);
    if (!last) {
        putBigEndian(bytes, length, quint32(chunkCrc));
        length += 4;
    }
}

void PngBandEncoder::finishLastChunk(unsigned long streamAdler)
{
    putBigEndian(bytes, length, quint32(streamAdler));
    chunkCrc = crcOf(chunkCrc, bytes.data() + length, 4);
    length += 4;
    putBigEndian(bytes, length, quint32(chunkCrc));
    length += 4;
}

// Packs and filters the band's lines, after those of its dictionary; the line above the
// first of them is packed too, as the filters' reference. Lines are packed where their
// filtered bytes go, and filtered there: None leaves them, Up and Paeth work from a copy, which
// is the next line's reference. Lines of palette indexes are stored unfiltered unless they
// repeat the line above, which Up clears: their bytes are no measure that a difference could
// predict.
void PngBandEncoder::filterLines(const QImage &picture, const PngLayout &layout,
                                 const PngPalette *palette, int first, int end)
{
    const int dictionaryFirst = std::max(0, first - layout.dictionaryLines);
    const int loadFirst = std::max(0, dictionaryFirst - 1);
    const bool withAlpha = layout.pixelBytes == 4;
    source.load(picture, loadFirst, end - loadFirst, palette ? palette->isOpaque() : !withAlpha);
    const auto pack = [&](const QRgb *pixels, unsigned char *out) {
        if (palette)
            palette->index(pixels, layout.width, out);
        else
            PngRows::pack(pixels, layout.width, withAlpha, out);
    };

    const size_t packedBytes = layout.lineBytes() - 1;
    const bool aboveInWindow = layout.lineBytes() <= BandDeflater::windowBytes;
    for (std::vector<unsigned char> &line : lines)
        line.resize(packedBytes);
    dictionaryBytes = size_t(first - dictionaryFirst) * layout.lineBytes();
    filtered.resize(size_t(end - dictionaryFirst) * layout.lineBytes());
    unsigned char *out = filtered.data();
    const unsigned char *above = nullptr; // the packed line above
    int spare = 0;                        // the copy in `lines` that `above` is not
    for (int y = loadFirst; y < end; ++y) {
        const QRgb *pixels = source.line(y - loadFirst);
        if (y < dictionaryFirst) {
            pack(pixels, lines[spare].data());
            above = lines[spare].data();
            spare ^= 1;
            continue;
        }
        unsigned char *line = out + 1;
        pack(pixels, line);
        const PngRows::Filter filter =
            !palette
                ? PngRows::choose(pixels, y > loadFirst ? source.line(y - loadFirst - 1) : nullptr,
                                  layout.width, withAlpha, aboveInWindow)
            : above && std::memcmp(line, above, packedBytes) == 0 ? PngRows::Filter::Up
                                                                  : PngRows::Filter::None;
        out[0] = uchar(filter);
        if (filter == PngRows::Filter::None) {
            above = line;
        } else if (filter == PngRows::Filter::Up && palette) {
            std::memset(line, 0, packedBytes);
        } else {
            unsigned char *copy = lines[spare].data();
            spare ^= 1;
            std::memcpy(copy, line, packedBytes);
            if (filter == PngRows::Filter::Up)
                PngRows::up(copy, above, packedBytes, line);
            else
                PngRows::paeth(copy, above, packedBytes, layout.pixelBytes, line);
            above = copy;
        }
        out += layout.lineBytes();
    }
}
