// SPDX-License-Identifier: GPL-3.0-or-later
#include "banddeflater.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

using Bytes = std::vector<unsigned char>;
using Sizes = std::vector<size_t>;
Q_DECLARE_METATYPE(Sizes)

enum Kind
{
    Noise,      // no repeats: literals alone, and no distance codes
    Flat,       // one byte: the longest matches only
    Mixed,      // short runs and repeats among noise
    Runeprint,  // lines of coloured characters on black, some lines repeating the one above
    TwoSymbols, // two byte values, the smallest codes
};
Q_DECLARE_METATYPE(Kind)

// Lines of `lineBytes` as a runeprint's are made: 3-byte pixels, 6-pixel cells with a colour
// each, a glyph's part of black and colour, and every third line equal to the one before.
static void runeprintLines(Bytes &data, size_t lineBytes, QRandomGenerator &random)
{
    for (size_t line = 0; line * lineBytes < data.size(); ++line) {
        unsigned char *at = data.data() + line * lineBytes;
        const size_t bytes = std::min(lineBytes, data.size() - line * lineBytes);
        if (line % 3 == 2) {
            std::copy(at - lineBytes, at - lineBytes + bytes, at);
            continue;
        }
        unsigned char colour[3] = {};
        for (size_t i = 0; i < bytes; ++i) {
            const size_t pixel = i / 3;
            if (pixel % 6 == 0 && i % 3 == 0) {
                for (unsigned char &channel : colour)
                    channel = uchar(random.bounded(4) * 60 + 15);
            }
            const bool glyph = (pixel * 7 + line * 3) % 11 < 4;
            at[i] = glyph ? colour[i % 3] : 0;
        }
    }
}

static Bytes sample(size_t bytes, Kind kind, size_t lineBytes = 5401)
{
    Bytes data(bytes);
    QRandomGenerator random(3);
    if (kind == Runeprint) {
        runeprintLines(data, lineBytes, random);
        return data;
    }
    for (size_t i = 0; i < bytes; ++i) {
        if (kind == Noise)
            data[i] = uchar(random.bounded(256));
        else if (kind == Flat)
            data[i] = 0xff;
        else if (kind == TwoSymbols)
            data[i] = uchar(random.bounded(2) * 200);
        else
            data[i] = uchar(i % 700 < 350 ? (i / 7) % 5 : random.bounded(256));
    }
    return data;
}

class TestBandDeflater : public QObject
{
    Q_OBJECT

private slots:
    void adler32AsZlib_data();
    void adler32AsZlib();
    void piecesJoinIntoOneStream_data();
    void piecesJoinIntoOneStream();
    void compressesAsZlib_data();
    void compressesAsZlib();
};

void TestBandDeflater::adler32AsZlib_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("bytes");
    // Around the 16-byte steps and the 5552-byte blocks between reductions; all 0xff bytes
    // give the largest sums.
    for (const int bytes : {0, 1, 15, 16, 17, 5551, 5552, 5553, 5568, 100003}) {
        QTest::addRow("random, %d bytes", bytes) << Noise << bytes;
        QTest::addRow("all 0xff, %d bytes", bytes) << Flat << bytes;
    }
}

void TestBandDeflater::adler32AsZlib()
{
    QFETCH(Kind, kind);
    QFETCH(int, bytes);
    const Bytes data = sample(size_t(bytes) + 3, kind);
    // From an odd address too, as the lines of a band lie.
    for (const size_t offset : {size_t(0), size_t(3)}) {
        const unsigned long expected =
            adler32(adler32(0, nullptr, 0), data.data() + offset, uInt(bytes));
        QCOMPARE(BandDeflater::adler32(data.data() + offset, size_t(bytes)), expected);
    }
}

void TestBandDeflater::piecesJoinIntoOneStream_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Sizes>("pieces");
    QTest::addColumn<int>("lineBytes");
    const std::pair<const char *, Kind> kinds[] = {{"noise", Noise},
                                                   {"flat", Flat},
                                                   {"mixed", Mixed},
                                                   {"two symbols", TwoSymbols},
                                                   {"runeprint", Runeprint}};
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s, one piece", name) << kind << Sizes{200000} << 5401;
        QTest::addRow("%s, pieces after less than a window", name)
            << kind << Sizes{1000, 20000, 179000} << 5401;
        QTest::addRow("%s, pieces of several windows", name)
            << kind << Sizes{70000, 70000, 60000} << 5401;
        QTest::addRow("%s, a piece of one byte", name) << kind << Sizes{100000, 1, 99999} << 5401;
        QTest::addRow("%s, pieces of fewer bytes than a match", name)
            << kind << Sizes{2, 3, 4, 199991} << 5401;
    }
    // More literals and matches than one block takes; lines longer than the window.
    QTest::newRow("runeprint, blocks of a piece") << Runeprint << Sizes{1500000, 500000} << 5401;
    QTest::newRow("runeprint, lines longer than the window")
        << Runeprint << Sizes{900000, 1100000} << 54010;
    QTest::newRow("noise, blocks of a piece") << Noise << Sizes{1000000} << 5401;
}

// Pieces compressed apart, each with the data before it as its dictionary, joined behind the
// header and followed by the combined Adler-32, are one zlib stream of all the data.
void TestBandDeflater::piecesJoinIntoOneStream()
{
    QFETCH(Kind, kind);
    QFETCH(Sizes, pieces);
    QFETCH(int, lineBytes);
    size_t total = 0;
    for (const size_t bytes : pieces)
        total += bytes;
    const Bytes data = sample(total, kind, size_t(lineBytes));
    Bytes stream(std::begin(BandDeflater::streamHeader), std::end(BandDeflater::streamHeader));
    size_t length = stream.size();
    unsigned long adler = 0;
    size_t done = 0;
    BandDeflater deflater;
    deflater.setLine(3, size_t(lineBytes));
    for (size_t piece = 0; piece < pieces.size(); ++piece) {
        const size_t bytes = pieces[piece];
        deflater.compress(data.data(), done, data.data() + done, bytes, piece + 1 == pieces.size(),
                          stream, length);
        const unsigned long pieceAdler = BandDeflater::adler32(data.data() + done, bytes);
        adler = piece == 0 ? pieceAdler : BandDeflater::combineAdler32(adler, pieceAdler, bytes);
        done += bytes;
    }
    stream.resize(length);
    for (const int shift : {24, 16, 8, 0})
        stream.push_back(uchar(adler >> shift));

    Bytes inflated(data.size() + 1);
    uLongf inflatedBytes = uLongf(inflated.size());
    uLong used = uLong(stream.size());
    QCOMPARE(uncompress2(inflated.data(), &inflatedBytes, stream.data(), &used), Z_OK);
    QCOMPARE(used, uLong(stream.size()));
    inflated.resize(inflatedBytes);
    QVERIFY(inflated == data);
}

// What the coder is for: a runeprint's lines in about the bytes of zlib's fastest level, and
// the longest runs in a few bytes.
void TestBandDeflater::compressesAsZlib_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<double>("mostOfZlib");
    QTest::newRow("runeprint, lines within the window") << Runeprint << 5401 << 1.1;
    QTest::newRow("runeprint, lines longer than the window") << Runeprint << 54010 << 1.1;
    QTest::newRow("flat") << Flat << 5401 << 1.1;
    QTest::newRow("noise") << Noise << 5401 << 1.01;
}

void TestBandDeflater::compressesAsZlib()
{
    QFETCH(Kind, kind);
    QFETCH(int, lineBytes);
    QFETCH(double, mostOfZlib);
    const Bytes data = sample(1 << 20, kind, size_t(lineBytes));
    BandDeflater deflater;
    deflater.setLine(3, size_t(lineBytes));
    Bytes ours;
    size_t length = 0;
    deflater.compress(nullptr, 0, data.data(), data.size(), true, ours, length);

    Bytes zlib(compressBound(uLong(data.size())));
    uLongf zlibBytes = uLongf(zlib.size());
    QCOMPARE(compress2(zlib.data(), &zlibBytes, data.data(), uLong(data.size()), 1), Z_OK);
    // zlib's stream has a header and a trailer of 6 bytes.
    QVERIFY2(double(length) <= mostOfZlib * double(zlibBytes - 6),
             qPrintable(QStringLiteral("%1 bytes, zlib %2").arg(length).arg(zlibBytes - 6)));
}

QTEST_GUILESS_MAIN(TestBandDeflater)
#include "tst_banddeflater.moc"
