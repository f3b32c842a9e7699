// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Compresses one band of a PNG picture's filtered lines as a piece of the picture's single
// zlib stream, so that bands compressed on different threads can be joined in order, as
// parallel gzip tools do. Each piece is raw deflate data: every piece but the last ends with
// a sync flush, on a byte boundary, so that the next piece can follow it directly; the last
// ends the final block. The stream's two-byte header goes before the first piece and the
// Adler-32 of all the data (combined from the bands' with adler32_combine) after the last.
//
// A band is given the data just before it as its dictionary, so that its first lines can
// still refer back to the band above, as they could in one stream.
//
// The deflate coder is the writer's own, made for runeprints, whose cost is their literals:
// the colours of the characters. It looks for matches only at a few places (one pixel and one
// line back, and the last two places the next three bytes were seen), greedily, and codes
// each block of tokens with Huffman codes made for it. On runeprints that gives about the
// bytes of zlib's fastest level tuned for them, in half the time or less.
class BitWriter;

class BandDeflater
{
public:
    BandDeflater();
    ~BandDeflater();
    BandDeflater(const BandDeflater &) = delete;
    BandDeflater &operator=(const BandDeflater &) = delete;

    // The picture's bytes per pixel and per line, whose repeats the deflater looks for first.
    void setLine(size_t pixelBytes, size_t lineBytes);

    // Writes the piece for `data` into `out` from `length` on, and moves `length` past it; `out`
    // grows when it is too small, and is never cleared, so a buffer used again costs nothing.
    // `dictionary` is the data just before the band, ending where `data` starts (up to 32 KiB
    // of it is used).
    void compress(const unsigned char *dictionary, size_t dictionaryBytes,
                  const unsigned char *data, size_t bytes, bool last,
                  std::vector<unsigned char> &out, size_t &length);

    // The zlib stream's header: deflate with a 32 KiB window, no preset dictionary, made by a
    // fast compressor.
    static constexpr unsigned char streamHeader[2] = {0x78, 0x01};

    // How far back the compressor can refer.
    static constexpr size_t windowBytes = size_t(1) << 15;

    // The Adler-32 of data and of data followed by more data.
    static unsigned long adler32(const unsigned char *data, size_t bytes);
    static unsigned long combineAdler32(unsigned long first, unsigned long second,
                                        size_t secondBytes);

private:
    // A literal byte (distance 0) or a match.
    struct Token
    {
        uint16_t literalOrLength;
        uint16_t distance;
    };

    // Turns the data from `at` into tokens, up to `end` or a block's worth, counting their
    // codes; returns where it stopped.
    size_t parse(const unsigned char *base, size_t at, size_t end);
    void insert(const unsigned char *base, size_t at);
    void writeBlock(BitWriter &bits, bool final);

    std::array<size_t, 2> repeatDistances{};
    std::vector<uint32_t> hashTable; // a position + 1 for each hash of three bytes, or 0
    std::vector<Token> tokens;
    std::vector<uint32_t> literalCounts;
    std::vector<uint32_t> distanceCounts;
    std::vector<std::pair<uint8_t, uint8_t>> runs;
};
