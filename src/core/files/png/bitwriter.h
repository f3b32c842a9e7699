// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtEndian>

#include <cstdint>

// Fills bytes from their lowest bit, as deflate is read, 32 bits at a time.
class BitWriter
{
public:
    explicit BitWriter(unsigned char *out) : out(out) {}

    // At most 32 bits.
    void put(uint32_t bits, int count)
    {
        buffer |= uint64_t(bits) << used;
        used += count;
        if (used >= 32) {
            qToLittleEndian(quint32(buffer), out);
            out += 4;
            buffer >>= 32;
            used -= 32;
        }
    }

    // Completes the last byte with zero bits.
    unsigned char *align()
    {
        for (; used > 0; used -= 8) {
            *out++ = uchar(buffer);
            buffer >>= 8;
        }
        used = 0;
        return out;
    }

private:
    unsigned char *out;
    uint64_t buffer = 0;
    int used = 0;
};
