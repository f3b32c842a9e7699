// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturememory.h"

#include <QTest>

// Each slot with a matching _data slot runs once per row that the _data slot adds, with QFETCH
// reading that row's columns.
class TestPictureMemory : public QObject
{
    Q_OBJECT

private slots:
    void givesAWholePicture_data();
    void givesAWholePicture();
    void prepareKeepsThePixels_data();
    void prepareKeepsThePixels();
    void noMemoryGivesANullPicture_data();
    void noMemoryGivesANullPicture();
};

void TestPictureMemory::givesAWholePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    // The size of a picture with no cells, which is only the border of 3 columns and 2 rows.
    QTest::newRow("3x2, the empty grid's picture")
        << QSize(3, 2) << QImage::Format_ARGB32_Premultiplied;
    // At 4 bytes a pixel, 4095 × 2048 × 4 = 33,546,240 bytes, just below 32 MiB (33,554,432).
    QTest::newRow("just under 32 MiB") << QSize(4095, 2048) << QImage::Format_ARGB32_Premultiplied;
    // 4097 × 2048 × 4 = 33,562,624 bytes, just above 32 MiB.
    QTest::newRow("just over 32 MiB") << QSize(4097, 2048) << QImage::Format_ARGB32_Premultiplied;
    // A line of 6003 × 4 = 24,012 bytes gives 48,048,012 bytes in all, so line length and total
    // are not round numbers.
    QTest::newRow("many huge pages, odd width")
        << QSize(6003, 2001) << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("other 32-bit format") << QSize(3000, 3000) << QImage::Format_RGB32;
    // One byte a pixel: 9000 × 4000 = 36,000,000 bytes, the same total as the RGB32 row but with
    // lines a quarter as long in pixels' bytes.
    QTest::newRow("8 bits per pixel") << QSize(9000, 4000) << QImage::Format_Grayscale8;
}

// Every pixel of the picture can be written and read back, each line where scanLine() says,
// and copies share the memory safely after the first picture is gone.
void TestPictureMemory::givesAWholePicture()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    // Declared outside the block so it outlives the picture it is copied from.
    QImage copy;
    {
        QImage picture = PictureMemory::allocate(size, format);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.format(), format);
        // Each line must hold at least width × depth bits rounded up to bytes, for example (9000 ×
        // 8 + 7) / 8 = 9000 for the 8-bit row.
        QVERIFY(picture.bytesPerLine() >= (size.width() * picture.depth() + 7) / 8);
        // Preparing comes before any pixel is written, as a caller would use it.
        PictureMemory::prepare(picture);
        for (int y = 0; y < size.height(); ++y)
            std::fill_n(picture.scanLine(y), picture.bytesPerLine(), uchar(y % 251));
        // The copy shares the picture's data under QImage's implicit sharing, so the memory must
        // stay valid once the original is destroyed at the end of the block.
        copy = picture;
    }
    // Every line is read back through the copy only, after the first picture is gone.
    for (int y = 0; y < size.height(); ++y) {
        const uchar *line = copy.constScanLine(y);
        QVERIFY(std::all_of(line, line + copy.bytesPerLine(),
                            [y](uchar byte) { return byte == uchar(y % 251); }));
    }
}

void TestPictureMemory::prepareKeepsThePixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mapped");
    QTest::newRow("mapped") << QSize(5000, 2000) << true;
    QTest::newRow("from the heap, odd size") << QSize(4099, 2501) << false;
    QTest::newRow("small") << QSize(31, 7) << false;
}

// Preparing a picture, wherever its memory came from, changes none of its pixels.
void TestPictureMemory::prepareKeepsThePixels()
{
    QFETCH(QSize, size);
    QFETCH(bool, mapped);
    // Either memory from PictureMemory or an ordinary QImage, so prepare is tried on both kinds.
    QImage picture = mapped ? PictureMemory::allocate(size, QImage::Format_ARGB32_Premultiplied)
                            : QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Kept to check below that prepare neither moves nor detaches the pixel data.
    const uchar *bits = picture.constBits();
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = quint32(x) * 2654435761u ^ quint32(y);
    }
    // A deep copy, taken before prepare, to compare against.
    const QImage before = picture.copy();
    PictureMemory::prepare(picture);
    // The same address means the pixels stayed in place rather than being copied elsewhere.
    QCOMPARE(picture.constBits(), bits);
    QVERIFY(picture == before);
}

void TestPictureMemory::noMemoryGivesANullPicture_data()
{
    QTest::addColumn<QSize>("size");
    // Lines QImage can address, but 200 TB in all: more than the address space holds.
    QTest::newRow("past the address space") << QSize(500000000, 100000);
    // One line of int-max pixels at 4 bytes each needs more bytes than an int can count.
    QTest::newRow("lines too long to address") << QSize(std::numeric_limits<int>::max(), 1);
    QTest::newRow("invalid size") << QSize(-1, 5);
}

void TestPictureMemory::noMemoryGivesANullPicture()
{
    QFETCH(QSize, size);
    // Each case must come back as a null picture rather than fail some other way.
    QVERIFY(PictureMemory::allocate(size, QImage::Format_ARGB32_Premultiplied).isNull());
}

QTEST_GUILESS_MAIN(TestPictureMemory)
#include "tst_picturememory.moc"
