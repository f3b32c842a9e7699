// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpwriter.h"
#include "corefixtures.h"
#include "sequentialdevice.h"
#include "writerfixtures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTest>

using WriterFixtures::photograph;
using WriterFixtures::runeprint;

// The reference file, made by Qt's own BMP writer in memory. It comes back empty when Qt writes
// nothing, which writesQtsBytes checks before comparing.
static QByteArray writtenByQt(const QImage &picture)
{
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(picture);
    return bmp;
}

// Where two files first differ, or nothing when they are the same.
static QString difference(const QByteArray &actual, const QByteArray &expected)
{
    // The shared prefix is walked first, so a file cut short reports its first wrong byte before
    // any size mismatch. Each byte goes through uchar so that it prints as 0 to 255, not as a
    // negative char.
    const qsizetype common = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (actual.at(i) != expected.at(i))
            return QStringLiteral("byte %1 is %2, expected %3")
                .arg(i)
                .arg(int(uchar(actual.at(i))))
                .arg(int(uchar(expected.at(i))));
    }
    // This is reached only when one file is a prefix of the other.
    if (actual.size() != expected.size())
        return QStringLiteral("%1 bytes, expected %2").arg(actual.size()).arg(expected.size());
    return QString();
}

// A picture whose colour table has `colours` entries, its pixels using all of them.
static QImage indexed(int width, int height, int colours)
{
    QImage picture(width, height, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.append(qRgb(i * 37 % 256, i * 91 % 256, 255 - i));
    picture.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, uint((x * 3 + y) % colours));
    }
    return picture;
}

static QImage mono(int width, int height, QImage::Format format)
{
    QImage picture(width, height, format);
    // With index 0 white, (x / 3 + y) % 2 gives stripes three pixels wide that shift by one each
    // row; for example, x = 3 on row 0 gives 1, and on row 1 gives 0. A width of 37 is 4 × 8 + 5,
    // so each 1-bit line ends in a part byte.
    picture.setColorTable({qRgb(255, 255, 255), qRgb(20, 30, 40)});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, uint((x / 3 + y) % 2));
    }
    return picture;
}

class TestBmpWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesQtsBytes_data();
    void writesQtsBytes();
    void reportsProgressFromTheBottom();
    void stopsWhenAsked();
    void refusingDeviceGivesItsReason_data();
    void refusingDeviceGivesItsReason();
    void refusesWhatItCannotWrite();
};

void TestBmpWriter::initTestCase()
{
    // The run stops at once if the fixtures report a problem with the cell font, because the
    // runeprint rows depend on it.
    const QString problem = CoreFixtures::cellFontProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestBmpWriter::writesQtsBytes_data()
{
    QTest::addColumn<QImage>("picture");

    QImage single(1, 1, QImage::Format_ARGB32_Premultiplied);
    single.fill(qRgb(10, 20, 30));
    QTest::newRow("1 x 1") << single;
    QTest::newRow("one line") << photograph(1001, 1, QImage::Format_RGB32, false);
    QTest::newRow("one column") << photograph(1, 999, QImage::Format_RGB32, false);
    // Each width leaves a different number of bytes to pad a line to four.
    for (const int width : {2, 3, 5, 333})
        QTest::addRow("width %d", width) << photograph(width, 7, QImage::Format_RGB32, false);
    QTest::newRow("translucent, premultiplied")
        << photograph(257, 131, QImage::Format_ARGB32_Premultiplied, true);
    QTest::newRow("translucent, straight alpha")
        << photograph(257, 131, QImage::Format_ARGB32, true);
    QImage resolution = photograph(40, 30, QImage::Format_RGB32, false);
    // X and Y are given different values, so a swap of the two header fields would show as a byte
    // difference.
    resolution.setDotsPerMeterX(2835);
    resolution.setDotsPerMeterY(11811);
    QTest::newRow("own resolution") << resolution;
    QTest::newRow("runeprint, several bands") << runeprint(300, Qt::black);
    QTest::newRow("runeprint on a translucent background")
        << runeprint(150, QColor(0, 0, 255, 128));

    // Formats the program does not make, which Qt writes in other ways.
    QTest::newRow("RGB888") << photograph(301, 203, QImage::Format_RGB888, false);
    QTest::newRow("RGBA8888, translucent") << photograph(211, 101, QImage::Format_RGBA8888, true);
    QTest::newRow("Indexed8, 16 colours: 4 bits") << indexed(37, 11, 16);
    QTest::newRow("Indexed8, 200 colours: 8 bits") << indexed(36, 11, 200);
    QTest::newRow("Mono") << mono(37, 9, QImage::Format_Mono);
    QTest::newRow("MonoLSB") << mono(37, 9, QImage::Format_MonoLSB);
    QTest::newRow("Grayscale8") << photograph(300, 20, QImage::Format_Grayscale8, false);
}

// Every byte as Qt's BMP writer gives it, written to a device that cannot seek.
void TestBmpWriter::writesQtsBytes()
{
    QFETCH(QImage, picture);
    const QByteArray expected = writtenByQt(picture);
    QVERIFY(!expected.isEmpty());
    // SequentialDevice cannot seek, so the writer cannot go back afterwards to fill in any header
    // field.
    SequentialDevice device;
    BmpWriter writer;
    QVERIFY2(writer.write(picture, &device), qPrintable(writer.errorString()));
    const QString problem = difference(device.written(), expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestBmpWriter::reportsProgressFromTheBottom()
{
    // The shared check is a template over the writer type, so the same check serves each writer.
    WriterFixtures::checkProgressInOrder<BmpWriter>();
}

// A stop request ends the writing at once, with the lines written so far a part of the file.
void TestBmpWriter::stopsWhenAsked()
{
    const QImage picture = runeprint(300, Qt::black);
    const QByteArray whole = writtenByQt(picture);
    int calls = 0;
    Progress progress;
    // stopRequested turns true once advanced has run twice, so the stop lands after the second
    // report.
    progress.advanced = [&](int) { ++calls; };
    progress.stopRequested = [&] { return calls >= 2; };
    SequentialDevice device;
    BmpWriter writer;
    QVERIFY(!writer.write(picture, &device, progress));
    QVERIFY(writer.wasStopped());
    QVERIFY(!writer.errorString().isEmpty());
    // Exactly two reports: nothing is reported after the stop request.
    QCOMPARE(calls, 2);
    QVERIFY(device.written().size() < whole.size());
    // What was written is a strict prefix of Qt's whole file, the same bytes up to where the stop
    // came.
    QCOMPARE(device.written(), whole.left(device.written().size()));
}

void TestBmpWriter::refusingDeviceGivesItsReason_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<QString>("reason");
    // A capacity of 20 bytes fails inside the header. A capacity of 3000000 bytes lets the header
    // through and fails among the pixel lines. The last row uses the same capacity with an empty
    // reason, for a device that gives none.
    QTest::newRow("in the header") << qint64(20) << QStringLiteral("The disk is full");
    QTest::newRow("among the lines") << qint64(3000000) << QStringLiteral("Broken pipe");
    QTest::newRow("without a reason of its own") << qint64(3000000) << QString();
}

void TestBmpWriter::refusingDeviceGivesItsReason()
{
    QFETCH(qint64, capacity);
    QFETCH(QString, reason);
    WriterFixtures::checkRefusingDevice<BmpWriter>(capacity, reason);
}

void TestBmpWriter::refusesWhatItCannotWrite()
{
    QByteArray bytes;
    // The buffer is never opened, and the writer must refuse it.
    QBuffer closed(&bytes);
    BmpWriter writer;
    QVERIFY(!writer.write(photograph(20, 10, QImage::Format_RGB32, false), &closed));
    QVERIFY(!writer.errorString().isEmpty());
    QBuffer open(&bytes);
    open.open(QIODevice::WriteOnly);
    // A null QImage is refused even on a device that is open for writing.
    QVERIFY(!writer.write(QImage(), &open));
    QVERIFY(!writer.errorString().isEmpty());
    // Both buffers share `bytes`, so this shows that neither refusal wrote anything.
    QVERIFY(bytes.isEmpty());
}

QTEST_MAIN(TestBmpWriter)
#include "tst_bmpwriter.moc"
