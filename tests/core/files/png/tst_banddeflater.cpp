// SPDX-License-Identifier: GPL-3.0-or-later
#include "banddeflater.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

#include <vector>

using Bytes = std::vector<unsigned char>;
using Sizes = std::vector<size_t>;
Q_DECLARE_METATYPE(Sizes)

// Bytes that compress somewhat, as picture lines do: short runs and repeats among noise.
static Bytes sample(size_t bytes, int kind)
{
    Bytes data(bytes);
    QRandomGenerator random(3);
    for (size_t i = 0; i < bytes; ++i) {
        if (kind == 0)
            data[i] = uchar(random.bounded(256));
        else if (kind == 1)
            data[i] = 0xff;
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
};

void TestBandDeflater::adler32AsZlib_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bytes");
    // Around the 16-byte steps and the 5552-byte blocks between reductions; all 0xff bytes
    // give the largest sums.
    for (const int bytes : {0, 1, 15, 16, 17, 5551, 5552, 5553, 5568, 100003}) {
        QTest::addRow("random, %d bytes", bytes) << 0 << bytes;
        QTest::addRow("all 0xff, %d bytes", bytes) << 1 << bytes;
    }
}

void TestBandDeflater::adler32AsZlib()
{
    QFETCH(int, kind);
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
    QTest::addColumn<Sizes>("pieces");
    QTest::newRow("one piece") << Sizes{200000};
    QTest::newRow("pieces after less than a window") << Sizes{1000, 20000, 179000};
    QTest::newRow("pieces of several windows") << Sizes{70000, 70000, 60000};
    QTest::newRow("a piece of one byte") << Sizes{100000, 1, 99999};
}

// Pieces compressed apart, each with the data before it as its dictionary, joined behind the
// header and followed by the combined Adler-32, are one zlib stream of all the data.
void TestBandDeflater::piecesJoinIntoOneStream()
{
    QFETCH(Sizes, pieces);
    const Bytes data = sample(200000, 2);
    Bytes stream(std::begin(BandDeflater::streamHeader), std::end(BandDeflater::streamHeader));
    size_t length = stream.size();
    unsigned long adler = 0;
    size_t done = 0;
    BandDeflater deflater;
    for (size_t piece = 0; piece < pieces.size(); ++piece) {
        const size_t bytes = pieces[piece];
        QVERIFY2(deflater.compress(data.data(), done, data.data() + done, bytes,
                                   piece + 1 == pieces.size(), stream, length),
                 qPrintable(deflater.errorString()));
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

QTEST_GUILESS_MAIN(TestBandDeflater)
#include "tst_banddeflater.moc"
