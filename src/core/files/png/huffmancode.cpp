// SPDX-License-Identifier: GPL-3.0-or-later
#include "huffmancode.h"

#include <algorithm>

// Code lengths of an optimal prefix code (no limit on length), by the two-queue method over
// the symbols sorted by frequency.
static void optimalLengths(const std::vector<uint32_t> &frequencies,
                           const std::vector<int> &symbols, std::vector<uint8_t> &lengths)
{
    const size_t leaves = symbols.size();
    // Nodes 0..leaves-1 are the leaves in order of frequency, the rest the inner nodes in
    // the order they are made, which is also by weight.
    std::vector<uint64_t> weight(2 * leaves - 1);
    std::vector<size_t> parent(2 * leaves - 1, 0);
    for (size_t i = 0; i < leaves; ++i)
        weight[i] = frequencies[size_t(symbols[i])];
    size_t nextLeaf = 0;
    size_t nextInner = leaves;
    const auto lightest = [&](size_t made) {
        if (nextLeaf < leaves && (nextInner >= made || weight[nextLeaf] <= weight[nextInner]))
            return nextLeaf++;
        return nextInner++;
    };
    for (size_t made = leaves; made < 2 * leaves - 1; ++made) {
        const size_t a = lightest(made);
        const size_t b = lightest(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    // Depths from the root (the last node made) down.
    std::vector<uint8_t> depth(2 * leaves - 1, 0);
    for (size_t node = 2 * leaves - 2; node-- > 0;)
        depth[node] = uint8_t(depth[parent[node]] + 1);
    for (size_t i = 0; i < leaves; ++i)
        lengths[size_t(symbols[i])] = depth[i];
}

HuffmanCode HuffmanCode::of(const std::vector<uint32_t> &frequencies, int maxBits)
{
    HuffmanCode code;
    const size_t count = frequencies.size();
    code.lengths.assign(count, 0);
    code.codes.assign(count, 0);
    std::vector<uint32_t> weights = frequencies;
    auto used = std::count_if(weights.begin(), weights.end(), [](uint32_t w) { return w > 0; });
    for (size_t symbol = 0; symbol < count && used < 2; ++symbol) {
        if (weights[symbol] == 0) {
            weights[symbol] = 1;
            ++used;
        }
    }

    std::vector<int> symbols;
    for (size_t symbol = 0; symbol < count; ++symbol) {
        if (weights[symbol] > 0)
            symbols.push_back(int(symbol));
    }
    // Too long a code: flatten the frequencies, which shortens the longest codes, and again.
    for (;;) {
        std::stable_sort(symbols.begin(), symbols.end(),
                         [&](int a, int b) { return weights[size_t(a)] < weights[size_t(b)]; });
        optimalLengths(weights, symbols, code.lengths);
        if (*std::max_element(code.lengths.begin(), code.lengths.end()) <= maxBits)
            break;
        for (const int symbol : symbols)
            weights[size_t(symbol)] = (weights[size_t(symbol)] >> 1) + 1;
    }

    // Canonical codes: shorter codes first, and by symbol within a length.
    std::vector<uint32_t> lengthCount(size_t(maxBits) + 1, 0);
    for (const uint8_t length : code.lengths)
        ++lengthCount[length];
    lengthCount[0] = 0;
    std::vector<uint32_t> next(size_t(maxBits) + 1, 0);
    for (int bits = 1; bits <= maxBits; ++bits)
        next[size_t(bits)] = (next[size_t(bits) - 1] + lengthCount[size_t(bits) - 1]) << 1;
    for (size_t symbol = 0; symbol < count; ++symbol) {
        const int length = code.lengths[symbol];
        if (length == 0)
            continue;
        uint32_t value = next[size_t(length)]++;
        uint32_t reversed = 0;
        for (int bit = 0; bit < length; ++bit, value >>= 1)
            reversed = reversed << 1 | (value & 1);
        code.codes[symbol] = uint16_t(reversed);
    }
    return code;
}
