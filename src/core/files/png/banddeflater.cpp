// SPDX-License-Identifier: GPL-3.0-or-later
#include "banddeflater.h"

#include <zlib.h>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// zlib's fastest level, tuned: at level 1 zlib keeps only the first 4 bytes of each match in
// its dictionary, which on runeprints (text in many colours on a flat background) misses so
// many later matches that the file is a quarter larger than Qt's; keeping every match of up
// to 128 bytes, and looking a little further for them, gives files the size of Qt's writer at
// level 6 with libpng's filter search, in three quarters of the time of zlib's level 4.
// Longer matches, runs of one colour, are still left out, which keeps flat areas fast.
static constexpr int compressionLevel = 1;
static constexpr int goodLength = 4;
static constexpr int insertedLength = 128;
static constexpr int niceLength = 16;
static constexpr int chainLength = 16;
static constexpr int windowBits = 15;
static constexpr size_t windowBytes = size_t(1) << windowBits;

BandDeflater::BandDeflater() : stream(new z_stream{}) {}

BandDeflater::~BandDeflater()
{
    if (started)
        deflateEnd(stream);
    delete stream;
}

bool BandDeflater::start()
{
    if (started) {
        if (!check(deflateReset(stream)))
            return false;
    } else {
        // Negative window bits: raw deflate, the zlib header and trailer written by hand.
        const int status =
            deflateInit2(stream, compressionLevel, Z_DEFLATED, -windowBits, 8, Z_DEFAULT_STRATEGY);
        started = status == Z_OK;
        if (!check(status))
            return false;
    }
    // After deflateReset too, which puts back the level's own values.
    return check(deflateTune(stream, goodLength, insertedLength, niceLength, chainLength));
}

bool BandDeflater::check(int status)
{
    if (status == Z_OK || status == Z_STREAM_END)
        return true;
    error = status == Z_MEM_ERROR
                ? QStringLiteral("Not enough memory to compress the picture")
                : QStringLiteral("Compressing the picture failed (zlib error %1)").arg(status);
    return false;
}

bool BandDeflater::compress(const unsigned char *dictionary, size_t dictionaryBytes,
                            const unsigned char *data, size_t bytes, bool last,
                            std::vector<unsigned char> &out, size_t &length)
{
    if (!start())
        return false;
    if (dictionaryBytes > 0) {
        const size_t used = std::min(dictionaryBytes, windowBytes);
        if (!check(deflateSetDictionary(stream, dictionary + dictionaryBytes - used, uInt(used))))
            return false;
    }
    // Room for the whole piece at once; a sync flush adds a few bytes past deflateBound.
    const size_t room = deflateBound(stream, uLong(bytes)) + 16;
    if (out.size() < length + room)
        out.resize(length + room);
    stream->next_in = const_cast<Bytef *>(data);
    stream->avail_in = uInt(bytes);
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    int status = Z_OK;
    do {
        if (out.size() == length)
            out.resize(length + 4096);
        stream->next_out = out.data() + length;
        stream->avail_out = uInt(out.size() - length);
        status = deflate(stream, flush);
        length = out.size() - stream->avail_out;
    } while (status == Z_OK && (stream->avail_out == 0 || last));
    // A flush that had filled the buffer exactly finds nothing more to write.
    if (status == Z_BUF_ERROR && !last && stream->avail_in == 0)
        status = Z_OK;
    return check(status);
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
