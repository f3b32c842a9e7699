// SPDX-License-Identifier: GPL-3.0-or-later
#include "huffmancode.h"

#include <QTest>

#include <vector>

using Counts = std::vector<uint32_t>;
using Lengths = std::vector<uint8_t>;
Q_DECLARE_METATYPE(Counts)
Q_DECLARE_METATYPE(Lengths)

static Counts fibonacci(size_t symbols)
{
    // Counts 1, 1, 2, 3, 5, 8 and so on, each the sum of the two before it, for as many symbols as
    // asked; with fewer than two symbols, the vector is all ones.
    Counts counts(symbols, 1);
    for (size_t i = 2; i < symbols; ++i)
        counts[i] = counts[i - 1] + counts[i - 2];
    return counts;
}

// Checks the lengths and codes that HuffmanCode::of gives for symbol counts under a limit on code
// length.
class TestHuffmanCode : public QObject
{
    Q_OBJECT

private slots:
    void codesArePrefixFreeAndComplete_data();
    void codesArePrefixFreeAndComplete();
};

void TestHuffmanCode::codesArePrefixFreeAndComplete_data()
{
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<int>("maxBits");
    QTest::addColumn<Lengths>("expected"); // empty: any lengths that pass the checks

    // Counts 1, 1, 2, 4 make 8 in all, and the lengths 3, 3, 2, 1 give each symbol about the bits
    // its share calls for: 1/8 + 1/8 + 1/4 + 1/2 = 1.
    QTest::newRow("optimal") << Counts{1, 1, 2, 4} << 15 << Lengths{3, 3, 2, 1};
    QTest::newRow("unused symbols get no code")
        << Counts{0, 3, 0, 3, 6, 0} << 15 << Lengths{0, 2, 0, 2, 1, 0};
    // A lone code of one bit would leave half the bit sequences undecodable, so the row expects
    // symbol 0 to get the other one-bit code.
    QTest::newRow("one symbol: a second gets a code too")
        << Counts{0, 0, 9} << 15 << Lengths{1, 0, 1};
    // With nothing seen, the row still expects a complete code: symbols 0 and 1 get one bit each.
    QTest::newRow("no symbol: two get codes") << Counts{0, 0, 0} << 7 << Lengths{1, 1, 0};
    // No lengths are expected here: any code within 15 bits that is complete and prefix-free
    // passes for 286 equal counts.
    QTest::newRow("as many of each") << Counts(286, 5) << 15 << Lengths();
    // Fibonacci counts make the deepest trees: 29 and 18 bits without the limit.
    QTest::newRow("Fibonacci, 30 symbols, up to 15 bits") << fibonacci(30) << 15 << Lengths();
    // A limit of 7 bits gives 128 codes, enough for 19 symbols, so the limit can be met;
    // unlimited, the tree would need 18 bits.
    QTest::newRow("Fibonacci, 19 symbols, up to 7 bits") << fibonacci(19) << 7 << Lengths();
    QTest::newRow("Fibonacci, 286 symbols, up to 15 bits") << fibonacci(286) << 15 << Lengths();
}

// Every symbol seen has a code no longer than allowed, no code begins another, and together
// they leave no sequence of bits undecodable (a decoder may refuse an incomplete code).
void TestHuffmanCode::codesArePrefixFreeAndComplete()
{
    QFETCH(Counts, counts);
    QFETCH(int, maxBits);
    QFETCH(Lengths, expected);
    const HuffmanCode code = HuffmanCode::of(counts, maxBits);
    QCOMPARE(code.lengths.size(), counts.size());
    if (!expected.empty())
        QCOMPARE(code.lengths, expected);

    // Sums 2^-length over the coded symbols; a complete prefix code sums to exactly 1. Every term
    // is a power of two no smaller than 2^-15, so the double sum stays exact and QCOMPARE against
    // 1.0 is not spoiled by rounding.
    double kraft = 0;
    std::vector<std::pair<uint32_t, int>> codes; // bits, first bit highest
    for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
        const int length = code.lengths[symbol];
        QVERIFY(length <= maxBits);
        if (counts[symbol] > 0)
            QVERIFY2(length > 0, qPrintable(QStringLiteral("symbol %1").arg(symbol)));
        if (length == 0)
            continue;
        kraft += 1.0 / double(1u << length);
        // The stored code holds its first bit in the lowest bit, so this loop reverses it. For a
        // length of 3 and a stored 0b011, bit 0 comes first: bits becomes 1, then 11, then 110.
        uint32_t bits = 0;
        for (int bit = 0; bit < length; ++bit)
            bits = bits << 1 | ((code.codes[symbol] >> bit) & 1);
        // A code must use no bits at or above its length.
        QVERIFY((code.codes[symbol] >> length) == 0);
        codes.emplace_back(bits, length);
    }
    QCOMPARE(kraft, 1.0);
    for (size_t a = 0; a < codes.size(); ++a) {
        for (size_t b = 0; b < codes.size(); ++b) {
            // Code a can only begin code b if it is no longer than b.
            if (a == b || codes[a].second > codes[b].second)
                continue;
            // Shifting b right by the difference in length leaves b's first bits, as many as a
            // has. For a = 10 and b = 1011, the shift is 2 and gives 10, which equals a, so a
            // begins b.
            const int shift = codes[b].second - codes[a].second;
            QVERIFY2(codes[b].first >> shift != codes[a].first,
                     qPrintable(QStringLiteral("code %1 begins code %2").arg(a).arg(b)));
        }
    }
}

QTEST_GUILESS_MAIN(TestHuffmanCode)
#include "tst_huffmancode.moc"
