// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// A canonical Huffman code as deflate stores it: a length per symbol, from which the codes
// follow, and each code with its bits reversed, ready for a writer that fills bytes from
// their lowest bit.
class HuffmanCode
{
public:
    // The code for symbols counted `frequencies` times, no code longer than `maxBits`. Symbols
    // never seen get no code, except that at least two symbols always get one: some decoders
    // refuse a code of one symbol.
    static HuffmanCode of(const std::vector<uint32_t> &frequencies, int maxBits);

    std::vector<uint8_t> lengths;
    std::vector<uint16_t> codes;
};
