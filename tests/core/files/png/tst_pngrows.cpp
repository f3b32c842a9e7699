// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngrows.h"

#include <QTest>

#include <vector>

using PngRows::Filter;

// Registered so that QFETCH can carry filters and pixel lists through the data rows.
Q_DECLARE_METATYPE(PngRows::Filter)

using Pixels = std::vector<QRgb>;
Q_DECLARE_METATYPE(Pixels)

static std::vector<unsigned char> packed(const Pixels &pixels, bool withAlpha)
{
    // Three bytes per pixel without alpha and four with it; PngRows::pack fills the line in place.
    std::vector<unsigned char> line(pixels.size() * (withAlpha ? 4 : 3));
    PngRows::pack(pixels.data(), int(pixels.size()), withAlpha, line.data());
    return line;
}

// Checks which PNG filter PngRows::choose picks for a line, and how PngRows::pack lays pixels out
// as bytes.
class TestPngRows : public QObject
{
    Q_OBJECT

private slots:
    void choosesTheFilter_data();
    void choosesTheFilter();
    void packsStraightPixels_data();
    void packsStraightPixels();
};

void TestPngRows::choosesTheFilter_data()
{
    QTest::addColumn<Pixels>("line");
    QTest::addColumn<Pixels>("above"); // empty for the first line
    QTest::addColumn<bool>("withAlpha");
    // Whether the line above still lies where the compressor's matches can reach. With it in
    // reach, a None line can copy runs from it directly, so the rows below expect Up less often.
    QTest::addColumn<bool>("aboveInWindow");
    QTest::addColumn<Filter>("expected");

    const QRgb black = qRgb(0, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb green = qRgb(0, 255, 0);
    const QRgb blue = qRgb(0, 0, 255);
    // Runs of black broken by short runs of red and green, like a line through characters on a
    // black background.
    const Pixels text = {black, black, black, red, red, black, black, black, green, green, black};
    for (const bool inWindow : {true, false}) {
        const char *window = inWindow ? "above in the window" : "above out of reach";
        // An identical line turns into all zero bytes under Up, whether or not the line above is
        // in reach.
        QTest::addRow("same as the line above, %s", window)
            << text << text << false << inWindow << Filter::Up;
        // Without alpha, only R, G and B are written, so these lines are equal byte for byte.
        QTest::addRow("differing only in alpha, which is not written, %s", window)
            << Pixels{0x10ff0000, 0x20ff0000} << Pixels{0x30ff0000, 0x40ff0000} << false << inWindow
            << Filter::Up;
        QTest::addRow("text on a flat background, first line, %s", window)
            << text << Pixels() << false << inWindow << Filter::None;
        // The same colours as the line below, shifted left, so hardly a pixel matches the one
        // above it while runs still repeat along the line.
        QTest::addRow("text under other text, %s", window)
            << text
            << Pixels{black, red, red, black, black, black, green, green, black, black, black}
            << false << inWindow << Filter::None;
        // No pixel equals its left or upper neighbour, so the row expects Paeth.
        QTest::addRow("photograph: no pixel repeats, %s", window)
            << Pixels{0xff102030, 0xff112131, 0xff122232, 0xff132333}
            << Pixels{0xff405060, 0xff300010, 0xff7f7f7f, 0xff000000} << false << inWindow
            << Filter::Paeth;
    }
    // A line of a row of characters below its first: the same colours where the characters'
    // shapes go on. Left to right it changes three times; from the line above only where red
    // and blue come in.
    const Pixels glyphsAbove = {red,  black, red,  black, black, black,
                                blue, black, blue, black, black, black};
    // Its red and blue runs cover whole cells, where the line above has gaps at the second and
    // eighth pixels.
    const Pixels glyphs = {red,  red,  red,  black, black, black,
                           blue, blue, blue, black, black, black};
    // Out of reach, the line above can only help through Up, which leaves zeros wherever the
    // pixels agree.
    QTest::newRow("repeating the line above more, which is out of reach")
        << glyphs << glyphsAbove << false << false << Filter::Up;
    // The same lines with the line above in reach: here the row expects None.
    QTest::newRow("repeating the line above more, which is in the window")
        << glyphs << glyphsAbove << false << true << Filter::None;
    // Left to right the line changes once, and it differs from the line above in one pixel: a tie,
    // and the row expects None.
    QTest::newRow("repeating both as much: None")
        << Pixels{red, red, green, green} << Pixels{red, black, green, green} << false << false
        << Filter::None;
    // The differences from above, not the pixels, repeat: one colour brightened throughout.
    QTest::newRow("the line above brightened")
        << Pixels{0xff112233, 0xff213243, 0xff112233, 0xff314253, 0xff112233}
        << Pixels{0xff102132, 0xff203142, 0xff102132, 0xff304152, 0xff102132} << false << false
        << Filter::Up;
    // Five pixels, four neighbours: two repeats are half of the line, one is not.
    QTest::newRow("exactly half repeats")
        << Pixels{red, red, red, green, black} << Pixels() << false << true << Filter::None;
    // Red, red, green, black, blue has one pixel equal to its left neighbour, one of four, which
    // is less than half.
    QTest::newRow("one repeat short of half")
        << Pixels{red, red, green, black, 0xff0000ff} << Pixels() << false << true << Filter::Paeth;
    // Each pixel differs from its left neighbour by one in blue, so no pixel repeats and the row
    // expects Paeth.
    QTest::newRow("pixels differing only in blue")
        << Pixels{0xff808000, 0xff808001, 0xff808002, 0xff808003} << Pixels() << false << true
        << Filter::Paeth;
    // With alpha dropped, all four pixels are the same red, so the line is one run.
    QTest::newRow("RGB: alpha differs but is not written")
        << Pixels{0x10ff0000, 0x20ff0000, 0x30ff0000, 0x40ff0000} << Pixels() << false << true
        << Filter::None;
    // Once alpha is written, the changing alpha makes every pixel differ from its neighbour.
    QTest::newRow("RGBA: one colour, alpha changing")
        << Pixels{0x10ff0000, 0x20ff0000, 0x30ff0000, 0x40ff0000} << Pixels() << true << true
        << Filter::Paeth;
    // The second pixel matches the one above it; the first differs from above only in alpha.
    QTest::newRow("RGBA: alpha changed from the line above in one pixel")
        << Pixels{0x10ff0000, 0x20ff0000} << Pixels{0x30ff0000, 0x20ff0000} << true << false
        << Filter::Up;
    // One pixel with nothing above has no neighbour to predict from.
    QTest::newRow("a single pixel")
        << Pixels{0xff123456} << Pixels() << false << true << Filter::None;
}

void TestPngRows::choosesTheFilter()
{
    QFETCH(Pixels, line);
    QFETCH(Pixels, above);
    QFETCH(bool, withAlpha);
    QFETCH(bool, aboveInWindow);
    QFETCH(Filter, expected);
    // An empty above list goes in as nullptr, the way the first line of a picture has none.
    QCOMPARE(PngRows::choose(line.data(), above.empty() ? nullptr : above.data(), int(line.size()),
                             withAlpha, aboveInWindow),
             expected);
}

void TestPngRows::packsStraightPixels_data()
{
    QTest::addColumn<Pixels>("pixels");
    QTest::addColumn<bool>("withAlpha");
    QTest::addColumn<QByteArray>("expected");
    // Each byte value in these pixels is distinct, so a wrong channel order or a leaked alpha byte
    // shows up in the expected bytes.
    const Pixels five = {qRgba(1, 2, 3, 4), qRgba(5, 6, 7, 8), qRgba(9, 10, 11, 12),
                         qRgba(13, 14, 15, 16), qRgba(250, 251, 252, 253)};
    // Five pixels make a group of four plus one left over. Alpha is dropped: 01 02 03, then 05 06
    // 07, and so on.
    QTest::newRow("RGB, four at a time and one more")
        << five << false << QByteArray::fromHex("010203050607090a0b0d0e0ffafbfc");
    QTest::newRow("RGB, fewer than four") << Pixels(five.begin(), five.begin() + 3) << false
                                          << QByteArray::fromHex("010203050607090a0b");
    // With alpha, the four channels go in order R, G, B, A.
    QTest::newRow("RGBA") << Pixels(five.begin(), five.begin() + 2) << true
                          << QByteArray::fromHex("0102030405060708");
}

// R, G, B (and A) in that order, whatever the machine's byte order.
void TestPngRows::packsStraightPixels()
{
    QFETCH(Pixels, pixels);
    QFETCH(bool, withAlpha);
    QFETCH(QByteArray, expected);
    const std::vector<unsigned char> line = packed(pixels, withAlpha);
    // Compared as a QByteArray, so that a failure prints the bytes.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(line.data()), qsizetype(line.size())),
             expected);
}

QTEST_GUILESS_MAIN(TestPngRows)
#include "tst_pngrows.moc"
