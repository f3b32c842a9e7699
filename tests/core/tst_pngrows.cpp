/*
 * Checks two functions. PngRows::choose picks a PNG filter for one line from its bytes, the line
 * above (null for the first line) and the bytes per pixel. PngRows::pack writes QRgb pixels out as
 * RGB or RGBA bytes. The rows show how the choice is made: Up for a line equal to the one above,
 * otherwise None when at least half of the neighbouring pixel pairs repeat exactly, and Paeth when
 * fewer do.
 */
#include "pngrows.h"

#include <QTest>

using PngRows::Filter;

Q_DECLARE_METATYPE(PngRows::Filter)

// A line of RGB pixels from colours given as 0xRRGGBB.
static QByteArray rgbLine(std::initializer_list<quint32> colours)
{
    QByteArray line;
    for (const quint32 colour : colours)
        for (const int shift : {16, 8, 0})
            line.append(char(colour >> shift));
    return line;
}

class TestPngRows : public QObject
{
    Q_OBJECT

private slots:
    void choosesTheFilter_data();
    void choosesTheFilter();
    void packsStraightPixels();
};

void TestPngRows::choosesTheFilter_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("above"); // empty for the first line
    QTest::addColumn<int>("pixelBytes");
    QTest::addColumn<Filter>("expected");

    // Twelve pixels make eleven neighbour pairs, and seven of them repeat. That is more than half,
    // so the filter is None.
    const QByteArray text =
        rgbLine({0, 0, 0, 0xff0000, 0xff0000, 0, 0, 0, 0x00ff00, 0x00ff00, 0, 0});
    QTest::newRow("same as the line above") << text << text << 3 << Filter::Up;
    QTest::newRow("text on a flat background, first line")
        << text << QByteArray() << 3 << Filter::None;
    QTest::newRow("text on a flat background, under other text")
        << text << rgbLine({0, 0, 0xff0000, 0xff0000, 0, 0, 0, 0x00ff00, 0x00ff00, 0, 0, 0}) << 3
        << Filter::None;
    QTest::newRow("photograph: no pixel repeats")
        << rgbLine({0x102030, 0x112131, 0x122232, 0x132333}) << QByteArray() << 3 << Filter::Paeth;
    // Five pixels, four neighbours: two repeats are half of the line, one is not.
    QTest::newRow("exactly half repeats")
        << rgbLine({1, 1, 1, 2, 3}) << QByteArray() << 3 << Filter::None;
    QTest::newRow("one repeat short of half")
        << rgbLine({1, 1, 2, 3, 4}) << QByteArray() << 3 << Filter::Paeth;
    // A repeat needs every channel to be equal, so a change in blue alone breaks it.
    QTest::newRow("pixels differing only in blue")
        << rgbLine({0x808000, 0x808001, 0x808002, 0x808003}) << QByteArray() << 3 << Filter::Paeth;
    // Alpha counts as a channel, so the changing alpha leaves no repeats.
    QTest::newRow("RGBA: one colour, alpha changing")
        << QByteArray::fromHex("ff000010ff000020ff000030ff000040") << QByteArray() << 4
        << Filter::Paeth;
    QTest::newRow("RGBA: one colour, one alpha")
        << QByteArray::fromHex("ff000010ff000010ff000010ff000010") << QByteArray() << 4
        << Filter::None;
    // With no neighbours there are no repeats, yet the choice is still None.
    QTest::newRow("a single pixel") << rgbLine({0x123456}) << QByteArray() << 3 << Filter::None;
}

void TestPngRows::choosesTheFilter()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, above);
    QFETCH(int, pixelBytes);
    QFETCH(Filter, expected);
    const auto *bytes = reinterpret_cast<const unsigned char *>(line.constData());
    const auto *aboveBytes =
        above.isEmpty() ? nullptr : reinterpret_cast<const unsigned char *>(above.constData());
    // The size is given in bytes, not pixels.
    QCOMPARE(PngRows::choose(bytes, aboveBytes, size_t(line.size()), pixelBytes), expected);
}

// R, G, B and A in that order, whatever the machine's byte order.
void TestPngRows::packsStraightPixels()
{
    const QRgb pixels[] = {qRgba(1, 2, 3, 4), qRgba(250, 251, 252, 253)};
    unsigned char rgba[8] = {};
    // true keeps alpha, giving four bytes per pixel, and false drops it, giving three.
    PngRows::pack(pixels, 2, true, rgba);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(rgba), 8),
             QByteArray::fromHex("01020304fafbfcfd"));
    unsigned char rgb[6] = {};
    PngRows::pack(pixels, 2, false, rgb);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(rgb), 6), QByteArray::fromHex("010203fafbfc"));
}

QTEST_GUILESS_MAIN(TestPngRows)
#include "tst_pngrows.moc"
