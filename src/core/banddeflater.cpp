#include "banddeflater.h"

#include <zlib.h>

#include <algorithm>

// zlib's fastest level, tuned: at level 1 zlib keeps only the first 4 bytes of each match in
// its dictionary, which on runeprints (text in many colours on a flat background) misses so
// many later matches that the file is a quarter larger than Qt's; keeping every match of up
// to 128 bytes, and looking a little further for them, gives files the size of Qt's writer at
// level 6 with libpng's filter search, a third faster than zlib's level 4. Longer matches, runs
// of one colour, are still skipped, which keeps flat areas fast.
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
        if (!fail(deflateReset(stream)))
            return false;
    } else {
        // Negative window bits: raw deflate, the zlib header and trailer written by hand.
        const int status =
            deflateInit2(stream, compressionLevel, Z_DEFLATED, -windowBits, 8, Z_DEFAULT_STRATEGY);
        started = status == Z_OK;
        if (!fail(status))
            return false;
    }
    // After deflateReset too, which puts back the level's own values.
    return fail(deflateTune(stream, goodLength, insertedLength, niceLength, chainLength));
}

bool BandDeflater::fail(int status)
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
        if (!fail(deflateSetDictionary(stream, dictionary + dictionaryBytes - used, uInt(used))))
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
    return fail(status);
}

unsigned long BandDeflater::adler32(const unsigned char *data, size_t bytes)
{
    return ::adler32_z(::adler32(0, nullptr, 0), data, bytes);
}

unsigned long BandDeflater::combineAdler32(unsigned long first, unsigned long second,
                                           size_t secondBytes)
{
    return ::adler32_combine(first, second, z_off_t(secondBytes));
}
