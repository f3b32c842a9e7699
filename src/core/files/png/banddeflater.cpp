// SPDX-License-Identifier: GPL-3.0-or-later
#include "banddeflater.h"

#include "bitwriter.h"
#include "huffmancode.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr size_t shortestMatch = 3;
constexpr size_t longestMatch = 258;
// A match of three bytes further back than this costs about as much as its literals.
constexpr size_t farthestShortMatch = 4096;
constexpr int hashBits = 15;
// The last places each hash of three bytes was seen at. Only where a match or literal starts:
// places inside matches would push out those where the next ones start, the starts of
// characters' colours and of background.
constexpr size_t hashWays = 2;
// Tokens per deflate block: enough that its code tables cost nothing, few enough that its
// codes follow the picture's colours down the band.
constexpr size_t blockTokens = size_t(1) << 17;
constexpr size_t literalCodes = 286;
constexpr size_t distanceCodes = 30;
constexpr uint16_t endOfBlock = 256;

constexpr std::array<uint16_t, 29> lengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                 15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> distanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> distanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                   4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                   9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a block's header gives the lengths of the code-length code.
constexpr std::array<uint8_t, 19> codeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                     11, 4,  12, 3, 13, 2, 14, 1, 15};

// The code of each match length, and of each distance: the first 256 distances one by one,
// the rest by 128s.
struct CodeTables
{
    std::array<uint8_t, longestMatch + 1> lengthCode{};
    std::array<uint8_t, 512> distanceCode{};

    CodeTables()
    {
        for (size_t code = 0; code < lengthBase.size(); ++code) {
            for (size_t length = lengthBase[code];
                 length < lengthBase[code] + (size_t(1) << lengthExtra[code]) &&
                 length <= longestMatch;
                 ++length)
                lengthCode[length] = uint8_t(code);
        }
        lengthCode[longestMatch] = uint8_t(lengthBase.size() - 1);
        for (size_t code = 0; code < distanceBase.size(); ++code) {
            for (size_t distance = distanceBase[code];
                 distance < distanceBase[code] + (size_t(1) << distanceExtra[code]); ++distance)
                distanceCode[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)] =
                    uint8_t(code);
        }
    }

    uint8_t ofDistance(size_t distance) const
    {
        return distanceCode[distance <= 256 ? distance - 1 : 256 + ((distance - 1) >> 7)];
    }
};

const CodeTables tables;

// Puts the position first in its bucket, the oldest one dropping out.
void push(uint32_t *bucket, size_t at)
{
    for (size_t way = hashWays - 1; way > 0; --way)
        bucket[way] = bucket[way - 1];
    bucket[0] = uint32_t(at + 1);
}

uint32_t hashOf(const unsigned char *at)
{
    return (qFromLittleEndian<quint32>(at) & 0xffffffu) * 2654435761u >> (32 - hashBits);
}

// How many bytes from `at` repeat those from `earlier`, up to `limit`.
size_t matchLength(const unsigned char *at, const unsigned char *earlier, size_t limit)
{
    size_t length = 0;
    for (; length + 8 <= limit; length += 8) {
        const quint64 difference =
            qFromLittleEndian<quint64>(at + length) ^ qFromLittleEndian<quint64>(earlier + length);
        if (difference != 0)
            return length + size_t(__builtin_ctzll(difference)) / 8;
    }
    while (length < limit && at[length] == earlier[length])
        ++length;
    return length;
}

// Lengths of the literal/length and distance codes, run-length coded as a block's header
// gives them, as (symbol, extra bits) pairs.
void codeLengthRuns(const std::vector<uint8_t> &lengths,
                    std::vector<std::pair<uint8_t, uint8_t>> &runs)
{
    runs.clear();
    for (size_t i = 0; i < lengths.size();) {
        const uint8_t value = lengths[i];
        size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == value)
            ++run;
        i += run;
        if (value == 0) {
            for (; run >= 11; run -= std::min<size_t>(run, 138))
                runs.emplace_back(18, uint8_t(std::min<size_t>(run, 138) - 11));
            if (run >= 3) {
                runs.emplace_back(17, uint8_t(run - 3));
                run = 0;
            }
        } else {
            runs.emplace_back(value, 0);
            --run;
            for (; run >= 3; run -= std::min<size_t>(run, 6))
                runs.emplace_back(16, uint8_t(std::min<size_t>(run, 6) - 3));
        }
        for (; run > 0; --run)
            runs.emplace_back(value, 0);
    }
}

} // namespace

BandDeflater::BandDeflater() = default;

BandDeflater::~BandDeflater() = default;

// Matches are looked for at the distances a picture's lines repeat at: one pixel back (runs
// of a colour, and of background), one line back when a line fits in the window, and the
// last two places the next three bytes were seen (a colour, or a part of a character, seen
// before), taking the longest.
// Greedy, as zlib's fastest level: the cost of a runeprint is in its literals, the colours
// of its characters, which no search makes cheaper.
size_t BandDeflater::parse(const unsigned char *base, size_t at, size_t end)
{
    tokens.clear();
    literalCounts.assign(literalCodes, 0);
    distanceCounts.assign(distanceCodes, 0);
    while (at < end && tokens.size() < blockTokens) {
        const size_t remaining = end - at;
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (remaining >= 4) {
            const size_t limit = std::min(remaining, longestMatch);
            const size_t reach = std::min(at, windowBytes);
            const unsigned char *here = base + at;
            const auto consider = [&](size_t distance) {
                if (distance == 0 || distance > reach || distance == bestDistance ||
                    bestLength == limit)
                    return;
                if (here[bestLength] != here[bestLength - distance])
                    return;
                const size_t length = matchLength(here, here - distance, limit);
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
            };
            consider(repeatDistances[0]);
            consider(repeatDistances[1]);
            uint32_t *bucket = &hashTable[size_t(hashOf(here)) * hashWays];
            for (size_t way = 0; way < hashWays; ++way) {
                if (bucket[way] == 0)
                    break;
                consider(at + 1 - bucket[way]);
            }
            push(bucket, at);
            if (bestLength == shortestMatch && bestDistance > farthestShortMatch)
                bestLength = 0;
        }
        if (bestLength >= shortestMatch) {
            tokens.push_back(Token{uint16_t(bestLength), uint16_t(bestDistance)});
            ++literalCounts[257 + tables.lengthCode[bestLength]];
            ++distanceCounts[tables.ofDistance(bestDistance)];
            at += bestLength;
        } else {
            tokens.push_back(Token{base[at], 0});
            ++literalCounts[base[at]];
            ++at;
        }
    }
    literalCounts[endOfBlock] = 1;
    return at;
}

void BandDeflater::insert(const unsigned char *base, size_t at)
{
    push(&hashTable[size_t(hashOf(base + at)) * hashWays], at);
}

// One block with codes made for its tokens.
void BandDeflater::writeBlock(BitWriter &bits, bool final)
{
    const HuffmanCode literals = HuffmanCode::of(literalCounts, 15);
    const HuffmanCode distances = HuffmanCode::of(distanceCounts, 15);
    size_t literalCount = literalCodes;
    while (literalCount > 257 && literals.lengths[literalCount - 1] == 0)
        --literalCount;
    size_t distanceCount = distanceCodes;
    while (distanceCount > 1 && distances.lengths[distanceCount - 1] == 0)
        --distanceCount;
    std::vector<uint8_t> lengths(literals.lengths.begin(),
                                 literals.lengths.begin() + std::ptrdiff_t(literalCount));
    lengths.insert(lengths.end(), distances.lengths.begin(),
                   distances.lengths.begin() + std::ptrdiff_t(distanceCount));
    codeLengthRuns(lengths, runs);
    std::vector<uint32_t> runCounts(19, 0);
    for (const auto &run : runs)
        ++runCounts[run.first];
    const HuffmanCode runCode = HuffmanCode::of(runCounts, 7);
    size_t runCodeCount = codeLengthOrder.size();
    while (runCodeCount > 4 && runCode.lengths[codeLengthOrder[runCodeCount - 1]] == 0)
        --runCodeCount;

    bits.put((final ? 1u : 0u) | 2u << 1, 3);
    bits.put(uint32_t(literalCount - 257), 5);
    bits.put(uint32_t(distanceCount - 1), 5);
    bits.put(uint32_t(runCodeCount - 4), 4);
    for (size_t i = 0; i < runCodeCount; ++i)
        bits.put(runCode.lengths[codeLengthOrder[i]], 3);
    static constexpr std::array<int, 3> runExtraBits = {2, 3, 7};
    for (const auto &[symbol, extra] : runs) {
        bits.put(runCode.codes[symbol], runCode.lengths[symbol]);
        if (symbol >= 16)
            bits.put(extra, runExtraBits[size_t(symbol) - 16]);
    }

    for (const Token &token : tokens) {
        if (token.distance == 0) {
            bits.put(literals.codes[token.literalOrLength],
                     literals.lengths[token.literalOrLength]);
            continue;
        }
        const size_t lengthCode = tables.lengthCode[token.literalOrLength];
        const int lengthBits = literals.lengths[257 + lengthCode];
        bits.put(literals.codes[257 + lengthCode] |
                     uint32_t(token.literalOrLength - lengthBase[lengthCode]) << lengthBits,
                 lengthBits + lengthExtra[lengthCode]);
        const size_t distanceCode = tables.ofDistance(token.distance);
        const int distanceBits = distances.lengths[distanceCode];
        bits.put(distances.codes[distanceCode] |
                     uint32_t(token.distance - distanceBase[distanceCode]) << distanceBits,
                 distanceBits + distanceExtra[distanceCode]);
    }
    bits.put(literals.codes[endOfBlock], literals.lengths[endOfBlock]);
}

void BandDeflater::setLine(size_t pixelBytes, size_t lineBytes)
{
    repeatDistances = {pixelBytes, lineBytes <= windowBytes ? lineBytes : 0};
}

void BandDeflater::compress(const unsigned char *dictionary, size_t dictionaryBytes,
                            const unsigned char *data, size_t bytes, bool last,
                            std::vector<unsigned char> &out, size_t &length)
{
    Q_ASSERT(dictionary + dictionaryBytes == data || dictionaryBytes == 0);
    const unsigned char *base = dictionaryBytes > 0 ? dictionary : data;
    // Huffman codes of at most 15 bits per byte, and the blocks' headers.
    const size_t room = bytes * 2 + 1024 * (bytes / blockTokens + 2);
    if (out.size() < length + room)
        out.resize(length + room);
    hashTable.assign(hashWays << hashBits, 0);
    const size_t used = std::min(dictionaryBytes, windowBytes);
    const size_t end = dictionaryBytes + bytes;
    for (size_t at = dictionaryBytes - used; at < dictionaryBytes && at + 4 <= end; ++at)
        insert(base, at);

    BitWriter bits(out.data() + length);
    size_t at = dictionaryBytes;
    do {
        at = parse(base, at, end);
        writeBlock(bits, last && at == end);
    } while (at < end);
    if (!last) {
        // An empty stored block ends the piece on a byte boundary, as zlib's sync flush does.
        bits.put(0, 3);
        unsigned char *aligned = bits.align();
        const unsigned char emptyStored[4] = {0x00, 0x00, 0xff, 0xff};
        std::copy(std::begin(emptyStored), std::end(emptyStored), aligned);
        length = size_t(aligned + 4 - out.data());
    } else {
        length = size_t(bits.align() - out.data());
    }
}

#ifdef __SSE2__
static constexpr quint32 adlerBase = 65521;
// The most bytes whose sums cannot overflow 32 bits before they are reduced, as in zlib: 5552,
// a multiple of 16.
static constexpr size_t adlerBlock = 5552;

static quint32 sumOfLanes(__m128i lanes)
{
    lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
    lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
    return quint32(_mm_cvtsi128_si32(lanes));
}

// zlib's Adler-32 is a byte at a time; this takes 16 bytes a step, about four times as fast,
// which counts when every byte of a large picture goes through it. For 16 bytes b0..b15 the
// first sum grows by their total and the second by 16 times the first sum before them plus
// 16 b0 + 15 b1 + ... + 1 b15.
static quint32 adler32Sse2(quint32 adler, const unsigned char *data, size_t bytes)
{
    quint32 first = adler & 0xffff;
    quint32 second = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (bytes >= 16) {
        const size_t steps = std::min(bytes, adlerBlock) / 16;
        bytes -= steps * 16;
        second += quint32(steps) * 16 * first;
        __m128i firsts = zero;  // the bytes' total so far
        __m128i earlier = zero; // the totals before each step, summed
        __m128i weighted = zero;
        for (size_t step = 0; step < steps; ++step, data += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
            earlier = _mm_add_epi32(earlier, firsts);
            firsts = _mm_add_epi32(firsts, _mm_sad_epu8(block, zero));
            weighted =
                _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(block, zero), weightsLow));
            weighted = _mm_add_epi32(weighted,
                                     _mm_madd_epi16(_mm_unpackhi_epi8(block, zero), weightsHigh));
        }
        second += 16 * sumOfLanes(earlier) + sumOfLanes(weighted);
        first += sumOfLanes(firsts);
        first %= adlerBase;
        second %= adlerBase;
    }
    for (; bytes > 0; --bytes) {
        first += *data++;
        second += first;
    }
    return (second % adlerBase) << 16 | (first % adlerBase);
}
#endif

unsigned long BandDeflater::adler32(const unsigned char *data, size_t bytes)
{
#ifdef __SSE2__
    return adler32Sse2(1, data, bytes);
#else
    return ::adler32_z(::adler32(0, nullptr, 0), data, bytes);
#endif
}

unsigned long BandDeflater::combineAdler32(unsigned long first, unsigned long second,
                                           size_t secondBytes)
{
    return ::adler32_combine(first, second, z_off_t(secondBytes));
}
