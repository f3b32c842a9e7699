// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <vector>

struct z_stream_s;

// Compresses one band of a PNG picture's filtered lines as a piece of the picture's single
// zlib stream, so that bands compressed on different threads can be joined in order, as
// parallel gzip tools do. Each piece is raw deflate data: every piece but the last ends with
// a sync flush, on a byte boundary, so that the next piece can follow it directly; the last
// ends the final block. The stream's two-byte header goes before the first piece and the
// Adler-32 of all the data (combined from the bands' with adler32_combine) after the last.
//
// A band is given the data just before it as its dictionary, so that its first lines can
// still refer back to the band above, as they could in one stream.
class BandDeflater
{
public:
    BandDeflater();
    ~BandDeflater();
    BandDeflater(const BandDeflater &) = delete;
    BandDeflater &operator=(const BandDeflater &) = delete;

    // Writes the piece for `data` into `out` from `length` on, and moves `length` past it; `out`
    // grows when it is too small, and is never cleared, so a buffer used again costs nothing.
    // `dictionary` is the data just before the band (up to 32 KiB of it is used). Returns
    // false, with errorString(), when zlib fails.
    bool compress(const unsigned char *dictionary, size_t dictionaryBytes,
                  const unsigned char *data, size_t bytes, bool last,
                  std::vector<unsigned char> &out, size_t &length);

    QString errorString() const { return error; }

    // The zlib stream's header: deflate with a 32 KiB window, no preset dictionary, made at
    // the fastest level.
    static constexpr unsigned char streamHeader[2] = {0x78, 0x01};

    // The Adler-32 of data and of data followed by more data.
    static unsigned long adler32(const unsigned char *data, size_t bytes);
    static unsigned long combineAdler32(unsigned long first, unsigned long second,
                                        size_t secondBytes);

private:
    bool start();
    // Whether zlib's status is a success; otherwise errorString() says why not.
    bool check(int status);

    z_stream_s *stream = nullptr;
    bool started = false;
    QString error;
};
