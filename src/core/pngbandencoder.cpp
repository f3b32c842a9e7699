#include "pngbandencoder.h"

#include "pngrows.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>

// Bands of about this many filtered bytes: small enough that a band is compressed in a few
// milliseconds (a stop request waits for no more) and that a few of them in flight cost
// little memory, large enough that the few bytes that joining costs do not count.
static constexpr size_t bandBytes = size_t(2) << 20;
// deflate looks back 32 KiB at most.
static constexpr size_t dictionaryWindow = size_t(32) << 10;
static const char idat[4] = {'I', 'D', 'A', 'T'};

PngLayout PngLayout::of(int width, int height, bool withAlpha)
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.pixelBytes = withAlpha ? 4 : 3;
    const size_t line = layout.lineBytes();
    layout.bandLines = int(std::clamp<size_t>(bandBytes / line, 1, size_t(std::max(height, 1))));
    layout.dictionaryLines = int((dictionaryWindow + line - 1) / line);
    return layout;
}

static void appendBigEndian(std::vector<unsigned char> &out, quint32 value)
{
    unsigned char bytes[4];
    qToBigEndian(value, bytes);
    out.insert(out.end(), bytes, bytes + 4);
}

static unsigned long crcOf(unsigned long crc, const unsigned char *data, size_t bytes)
{
    return crc32_z(crc, data, bytes);
}

std::vector<unsigned char> PngBandEncoder::chunk(const char *type,
                                                 const std::vector<unsigned char> &payload)
{
    std::vector<unsigned char> out;
    appendBigEndian(out, quint32(payload.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    appendBigEndian(out, quint32(crcOf(crc32(0, nullptr, 0), out.data() + 4, out.size() - 4)));
    return out;
}

bool PngBandEncoder::encode(const QImage &picture, const PngLayout &layout, int band)
{
    const int first = band * layout.bandLines;
    const int end = std::min(first + layout.bandLines, layout.height);
    const bool last = end == layout.height;
    filterLines(picture, layout, first, end);
    dataAdler = BandDeflater::adler32(filtered.data() + dictionaryBytes, dataBytes());

    bytes.assign(4, 0); // the length, known once the data is
    bytes.insert(bytes.end(), idat, idat + 4);
    if (band == 0)
        BandDeflater::appendStreamHeader(bytes);
    if (!deflater.compress(filtered.data(), dictionaryBytes, filtered.data() + dictionaryBytes,
                           dataBytes(), last, bytes))
        return false;
    // The last chunk also holds the stream's Adler-32, added by finishLastChunk().
    qToBigEndian(quint32(bytes.size() - 8 + (last ? 4 : 0)), bytes.data());
    chunkCrc = crcOf(crc32(0, nullptr, 0), bytes.data() + 4, bytes.size() - 4);
    if (!last)
        appendBigEndian(bytes, quint32(chunkCrc));
    return true;
}

void PngBandEncoder::finishLastChunk(unsigned long streamAdler)
{
    const size_t start = bytes.size();
    appendBigEndian(bytes, quint32(streamAdler));
    chunkCrc = crcOf(chunkCrc, bytes.data() + start, 4);
    appendBigEndian(bytes, quint32(chunkCrc));
}

// Packs and filters the band's lines, after those of its dictionary; the line above the
// first of them is packed too, as the filters' reference.
void PngBandEncoder::filterLines(const QImage &picture, const PngLayout &layout, int first, int end)
{
    const int dictionaryFirst = std::max(0, first - layout.dictionaryLines);
    const int loadFirst = std::max(0, dictionaryFirst - 1);
    const bool withAlpha = layout.pixelBytes == 4;
    source.load(picture, loadFirst, end - loadFirst, !withAlpha);

    const size_t packedBytes = layout.lineBytes() - 1;
    for (std::vector<unsigned char> &line : lines)
        line.resize(packedBytes);
    dictionaryBytes = size_t(first - dictionaryFirst) * layout.lineBytes();
    filtered.resize(size_t(end - dictionaryFirst) * layout.lineBytes());
    unsigned char *out = filtered.data();
    for (int y = loadFirst; y < end; ++y) {
        unsigned char *line = lines[y & 1].data();
        PngRows::pack(source.line(y - loadFirst), layout.width, withAlpha, line);
        if (y < dictionaryFirst)
            continue;
        const unsigned char *above = y > 0 ? lines[(y - 1) & 1].data() : nullptr;
        const PngRows::Filter filter = PngRows::choose(line, above, packedBytes, layout.pixelBytes);
        PngRows::apply(filter, line, above, packedBytes, layout.pixelBytes, out);
        out += layout.lineBytes();
    }
}
