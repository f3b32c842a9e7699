// SPDX-License-Identifier: GPL-3.0-or-later
#include "corefixtures.h"
#include "grayscale.h"
#include "pngwriter.h"
#include "sequentialdevice.h"
#include "writerfixtures.h"

#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

using WriterFixtures::photograph;
using WriterFixtures::runeprint;

static QByteArray encode(const QImage &picture, int threads = PngWriter::defaultThreads())
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    PngWriter writer(threads);
    if (!writer.write(picture, &buffer))
        qWarning("PngWriter failed: %s", qPrintable(writer.errorString()));
    return png;
}

// The picture as libpng itself reads the file, in QImage::Format_ARGB32 (B, G, R, A in memory).
static QImage decodeWithLibpng(const QByteArray &png, QString *problem)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.constData(), size_t(png.size()))) {
        *problem = QString::fromLatin1(image.message);
        return QImage();
    }
    image.format = PNG_FORMAT_BGRA;
    QImage decoded(int(image.width), int(image.height), QImage::Format_ARGB32);
    if (!png_image_finish_read(&image, nullptr, decoded.bits(), png_int_32(decoded.bytesPerLine()),
                               nullptr)) {
        *problem = QString::fromLatin1(image.message);
        png_image_free(&image);
        return QImage();
    }
    return decoded;
}

// Whether the IDAT chunks, which must follow one another, hold one zlib stream, whole and
// checked (its Adler-32 included), of exactly `bytes` bytes and nothing after it.
static QString zlibStreamProblem(const QByteArray &png, qint64 bytes)
{
    QByteArray stream;
    int idatRuns = 0;
    bool inIdat = false;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        const bool idat = png.mid(at + 4, 4) == "IDAT";
        if (idat && !inIdat)
            ++idatRuns;
        inIdat = idat;
        if (idat)
            stream.append(png.mid(at + 8, length));
        at += length + 12;
    }
    if (idatRuns != 1)
        return QStringLiteral("%1 runs of IDAT chunks").arg(idatRuns);
    QByteArray data(bytes + 1, 0);
    z_stream inflater{};
    inflateInit(&inflater);
    inflater.next_in = reinterpret_cast<Bytef *>(stream.data());
    inflater.avail_in = uInt(stream.size());
    inflater.next_out = reinterpret_cast<Bytef *>(data.data());
    inflater.avail_out = uInt(data.size());
    const int status = inflate(&inflater, Z_FINISH);
    const qint64 produced = qint64(inflater.total_out);
    const uInt left = inflater.avail_in;
    inflateEnd(&inflater);
    if (status != Z_STREAM_END)
        return QStringLiteral("inflate gave %1 after %2 bytes").arg(status).arg(produced);
    if (produced != bytes || left != 0)
        return QStringLiteral("%1 bytes with %2 left over, expected %3")
            .arg(produced)
            .arg(left)
            .arg(bytes);
    return QString();
}

// pngcheck's verdict on the file: nothing when it accepts it.
static QString pngcheckProblem(const QByteArray &png)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        return QStringLiteral("cannot write %1").arg(path);
    file.close();
    QProcess check;
    check.start(QStringLiteral("pngcheck"), {QStringLiteral("-q"), path});
    if (!check.waitForFinished(60000))
        return QStringLiteral("pngcheck did not run: %1").arg(check.errorString());
    if (check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0)
        return QString();
    return QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError());
}

// Puts the process's file size limit back when the test ends, however it ends.
struct FileSizeLimit
{
    rlimit saved{};
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
};

class TestPngWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decodesToThePicture_data();
    void decodesToThePicture();
    void sameFileWithAnyNumberOfThreads();
    void reportsProgressInOrder();
    void stopsWhenAsked_data();
    void stopsWhenAsked();
    void refusingDeviceGivesItsReason_data();
    void refusingDeviceGivesItsReason();
    void fileSizeLimitGivesTheSystemsReason();
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();
};

void TestPngWriter::initTestCase()
{
    const QString problem = CoreFixtures::cellFontProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pngcheck")).isEmpty(),
             "pngcheck is missing: install Debian's pngcheck (scripts/test.sh does)");
}

// A picture of exactly the colours given, in a grid of squares of `square` pixels, in as
// many bands as its size makes.
static QImage squares(int width, int height, int square, const std::vector<QRgb> &colours,
                      QImage::Format format)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    const int across = (width + square - 1) / square;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = colours[size_t((y / square * across + x / square) % int(colours.size()))];
    }
    return picture.convertToFormat(format);
}

// n opaque colours, all different.
static std::vector<QRgb> opaqueColours(int n)
{
    std::vector<QRgb> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back(qRgb(i * 37 % 256, i, 255 - i / 2));
    return colours;
}

void TestPngWriter::decodesToThePicture_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("colourType"); // 2 RGB, 3 palette indexes, 6 RGBA

    QImage single(1, 1, QImage::Format_ARGB32_Premultiplied);
    single.fill(qRgb(10, 20, 30));
    QTest::newRow("1 x 1, opaque") << single << 3;
    QImage clear(1, 1, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QTest::newRow("1 x 1, transparent") << clear << 3;
    QTest::newRow("one line") << photograph(1001, 1, QImage::Format_RGB32, false) << 2;
    QTest::newRow("one column") << photograph(1, 999, QImage::Format_RGB32, false) << 2;
    QTest::newRow("odd width, photograph") << photograph(333, 97, QImage::Format_RGB32, false) << 2;
    QTest::newRow("translucent, premultiplied")
        << photograph(257, 131, QImage::Format_ARGB32_Premultiplied, true) << 6;
    QTest::newRow("translucent, straight alpha")
        << photograph(257, 131, QImage::Format_ARGB32, true) << 6;
    QTest::newRow("opaque, straight alpha")
        << photograph(100, 50, QImage::Format_ARGB32, false) << 2;

    // Opaque but for the very last pixel: the search for translucent pixels, which runs on
    // several threads for a picture this large, must reach it.
    QImage lastTranslucent(2100, 2100, QImage::Format_ARGB32_Premultiplied);
    lastTranslucent.fill(qRgb(200, 100, 0));
    lastTranslucent.setPixel(2099, 2099, qPremultiply(qRgba(200, 100, 0, 200)));
    QTest::newRow("translucent in the last pixel only") << lastTranslucent << 3;
    QImage lastTranslucentColourful =
        photograph(2100, 2100, QImage::Format_ARGB32_Premultiplied, false);
    lastTranslucentColourful.setPixel(2099, 2099, qPremultiply(qRgba(200, 100, 0, 200)));
    QTest::newRow("many colours, translucent in the last pixel only")
        << lastTranslucentColourful << 6;

    // Lines longer than deflate's 32 KiB window, in several bands.
    QImage wide = photograph(12011, 211, QImage::Format_RGB32, false);
    wide.setDotsPerMeterX(2835);
    wide.setDotsPerMeterY(5000);
    QTest::newRow("lines longer than the window, several bands, own resolution") << wide << 2;
    QTest::newRow("runeprint, several bands") << runeprint(300, Qt::black) << 2;
    // Lines longer than the window, where lines of characters below the first of their row
    // are filtered by the line above.
    const QImage narrowRuneprint = runeprint(300, Qt::black);
    QImage wideRuneprint(narrowRuneprint.width() * 7, 400, QImage::Format_ARGB32_Premultiplied);
    wideRuneprint.fill(Qt::black);
    QPainter painter(&wideRuneprint);
    for (int copy = 0; copy < 7; ++copy)
        painter.drawImage(copy * narrowRuneprint.width(), -copy * 5, narrowRuneprint);
    painter.end();
    QTest::newRow("runeprint, lines longer than the window") << wideRuneprint << 2;
    // Whole bands of background between bands of a photograph; and noise, with no repeats.
    QImage background = photograph(3001, 1200, QImage::Format_RGB32, false);
    QPainter(&background).fillRect(0, 100, 3001, 1000, QColor(30, 40, 50));
    QTest::newRow("bands of background alone") << background << 2;
    QImage noise(700, 1100, QImage::Format_RGB32);
    QRandomGenerator random(11);
    random.fillRange(reinterpret_cast<quint32 *>(noise.bits()), qsizetype(noise.sizeInBytes() / 4));
    QTest::newRow("noise, several bands") << noise << 2;
    QTest::newRow("very wide, two lines") << photograph(40001, 2, QImage::Format_RGB32, false) << 2;
    QTest::newRow("runeprint on a white background") << runeprint(91, Qt::white) << 2;
    QTest::newRow("runeprint on a translucent background")
        << runeprint(150, QColor(0, 0, 255, 128)) << 6;

    // Few colours: palette indexes, with the alpha of translucent colours.
    QImage grayRuneprint = runeprint(300, Qt::black);
    Grayscale::apply(grayRuneprint);
    grayRuneprint.setDotsPerMeterX(3780);
    grayRuneprint.setDotsPerMeterY(3780);
    QTest::newRow("gray runeprint, several bands, own resolution") << grayRuneprint << 3;
    QTest::newRow("256 colours, several bands")
        << squares(3001, 1501, 7, opaqueColours(256), QImage::Format_RGB32) << 3;
    QTest::newRow("257 colours") << squares(301, 150, 7, opaqueColours(257), QImage::Format_RGB32)
                                 << 2;
    // The halves' colours are searched on different threads, and only together too many.
    const std::vector<QRgb> colours257 = opaqueColours(257);
    QImage halves = squares(3001, 1501, 7, {colours257.begin(), colours257.begin() + 200},
                            QImage::Format_RGB32);
    const QImage bottom =
        squares(3001, 751, 7, {colours257.begin() + 200, colours257.end()}, QImage::Format_RGB32);
    QPainter(&halves).drawImage(0, 750, bottom);
    QTest::newRow("257 colours, 200 in one half and 57 in the other") << halves << 2;
    std::vector<QRgb> translucent = opaqueColours(200);
    translucent[3] = qRgba(10, 20, 30, 0);
    translucent[150] = qRgba(200, 20, 30, 77);
    QTest::newRow("translucent colours, premultiplied")
        << squares(901, 700, 3, translucent, QImage::Format_ARGB32_Premultiplied) << 3;
    QTest::newRow("translucent colours, straight alpha")
        << squares(901, 700, 3, translucent, QImage::Format_ARGB32) << 3;
    // Two colours of one premultiplied pixel: both are written as that pixel's straight value.
    QTest::newRow("colours that premultiplying makes one")
        << squares(64, 64, 5, {qRgba(255, 0, 0, 0), qRgba(0, 255, 0, 0), qRgba(9, 9, 9, 255)},
                   QImage::Format_ARGB32_Premultiplied)
        << 3;

    // Formats the program does not make, converted a band at a time.
    QTest::newRow("RGB888") << photograph(301, 203, QImage::Format_RGB888, false) << 2;
    QTest::newRow("Grayscale8") << photograph(300, 200, QImage::Format_Grayscale8, false) << 3;
    QTest::newRow("Indexed8") << photograph(123, 45, QImage::Format_Indexed8, false) << 3;
    QTest::newRow("RGBA8888, translucent")
        << photograph(211, 101, QImage::Format_RGBA8888, true) << 6;
}

// Qt's reader and libpng both read back the picture's pixels (with straight alpha), its
// resolution, and palette indexes, RGB or RGBA as the picture's colours ask; pngcheck finds
// nothing wrong.
void TestPngWriter::decodesToThePicture()
{
    QFETCH(QImage, picture);
    QFETCH(int, colourType);
    const QByteArray png = encode(picture);
    QVERIFY(png.size() > 33);
    QCOMPARE(int(uchar(png.at(25))), colourType);
    const QImage expected = picture.convertToFormat(QImage::Format_ARGB32);

    const QImage byQt = QImage::fromData(png, "PNG");
    QVERIFY(!byQt.isNull());
    const QString qtDifference =
        WriterFixtures::difference(byQt.convertToFormat(QImage::Format_ARGB32), expected);
    QVERIFY2(qtDifference.isEmpty(), qPrintable(qtDifference));
    QCOMPARE(byQt.dotsPerMeterX(), picture.dotsPerMeterX());
    QCOMPARE(byQt.dotsPerMeterY(), picture.dotsPerMeterY());

    QString problem;
    const QImage byLibpng = decodeWithLibpng(png, &problem);
    QVERIFY2(!byLibpng.isNull(), qPrintable(problem));
    const QString libpngDifference = WriterFixtures::difference(byLibpng, expected);
    QVERIFY2(libpngDifference.isEmpty(), qPrintable(libpngDifference));

    const int pixelBytes = colourType == 3 ? 1 : colourType == 6 ? 4 : 3;
    const qint64 lineBytes = qint64(picture.width()) * pixelBytes + 1;
    problem = zlibStreamProblem(png, lineBytes * picture.height());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = pngcheckProblem(png);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The bands are cut by the picture alone, so the file does not depend on the threads.
void TestPngWriter::sameFileWithAnyNumberOfThreads()
{
    QImage gray = squares(3001, 1501, 7, opaqueColours(200), QImage::Format_RGB32);
    for (const QImage &picture : {runeprint(300, Qt::black), gray}) {
        const QByteArray alone = encode(picture, 1);
        QVERIFY(!alone.isEmpty());
        QCOMPARE(encode(picture, 2), alone);
        QCOMPARE(encode(picture, 5), alone);
    }
}

void TestPngWriter::reportsProgressInOrder()
{
    WriterFixtures::checkProgressInOrder<PngWriter>();
}

void TestPngWriter::stopsWhenAsked_data()
{
    QTest::addColumn<int>("stopAtCall");
    QTest::newRow("after the first band") << 1;
    QTest::newRow("in the middle") << 3;
}

// A stop request ends the writing at once: no band is reported after it, the file has no end,
// and the writer says it was stopped; the next picture is written whole again.
void TestPngWriter::stopsWhenAsked()
{
    QFETCH(int, stopAtCall);
    const QImage picture = runeprint(300, Qt::black);
    int calls = 0;
    Progress progress;
    progress.advanced = [&](int) { ++calls; };
    progress.stopRequested = [&] { return calls >= stopAtCall; };
    SequentialDevice device;
    PngWriter writer;
    QVERIFY(!writer.write(picture, &device, progress));
    QVERIFY(writer.wasStopped());
    QVERIFY(!writer.errorString().isEmpty());
    QCOMPARE(calls, stopAtCall);
    QVERIFY(!device.written().endsWith(QByteArray::fromHex("0000000049454e44ae426082")));

    SequentialDevice again;
    QVERIFY(writer.write(picture, &again));
    QVERIFY(!writer.wasStopped());
    QVERIFY(again.written().endsWith(QByteArray::fromHex("0000000049454e44ae426082")));
}

void TestPngWriter::refusingDeviceGivesItsReason_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<QString>("reason");
    QTest::newRow("in the header") << qint64(20) << QStringLiteral("The disk is full");
    QTest::newRow("among the bands") << qint64(300000) << QStringLiteral("Broken pipe");
    QTest::newRow("without a reason of its own") << qint64(300000) << QString();
}

// The device's own reason, or a plain one where it has none; never "Unknown error".
void TestPngWriter::refusingDeviceGivesItsReason()
{
    QFETCH(qint64, capacity);
    QFETCH(QString, reason);
    WriterFixtures::checkRefusingDevice<PngWriter>(capacity, reason);
}

// A file that the system will not let grow: the system's reason, as the file reports it.
void TestPngWriter::fileSizeLimitGivesTheSystemsReason()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("limited.png")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Without this the system ends the process at the limit instead of failing the write.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    bool written = true;
    PngWriter writer;
    {
        const FileSizeLimit limit(64 * 1024);
        written = writer.write(runeprint(300, Qt::black), &file);
    }
    std::signal(SIGXFSZ, previous);
    QVERIFY(!written);
    QCOMPARE(writer.errorString(), QString::fromLocal8Bit(std::strerror(EFBIG)));
}

void TestPngWriter::refusesWhatItCannotWrite_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("deviceState"); // 0 none, 1 closed, 2 read-only, 3 open for writing
    const QImage picture = photograph(20, 10, QImage::Format_RGB32, false);
    QTest::newRow("no picture") << QImage() << 3;
    QTest::newRow("no device") << picture << 0;
    QTest::newRow("closed device") << picture << 1;
    QTest::newRow("read-only device") << picture << 2;
}

void TestPngWriter::refusesWhatItCannotWrite()
{
    QFETCH(QImage, picture);
    QFETCH(int, deviceState);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (deviceState == 2)
        buffer.open(QIODevice::ReadOnly);
    if (deviceState == 3)
        buffer.open(QIODevice::WriteOnly);
    PngWriter writer;
    QVERIFY(!writer.write(picture, deviceState == 0 ? nullptr : &buffer));
    QVERIFY(!writer.errorString().isEmpty());
    QVERIFY(!writer.wasStopped());
    QVERIFY(bytes.isEmpty());
}

QTEST_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
