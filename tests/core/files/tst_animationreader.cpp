// SPDX-License-Identifier: GPL-3.0-or-later
#include "animationreader.h"
#include "testanimations.h"
#include "testfiles.h"
#include "testpictures.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// What a full pass of AnimationReader::next yields, frame by frame.
struct Read
{
    QList<QRgb> colours; // each frame's middle pixel
    // Each frame's delay in milliseconds, as next reports it.
    QList<int> delays;
};

// Reads frames until next returns false. Alpha is forced to 0xff so that only the colour is
// compared. A frame in another format adds an extra 0, which lengthens the list so that the
// comparison fails.
Read readAll(AnimationReader &reader)
{
    Read read;
    AnimationReader::Frame frame;
    while (reader.next(frame)) {
        read.colours << (frame.picture.pixel(frame.picture.width() / 2,
                                             frame.picture.height() / 2) |
                         0xff000000);
        read.delays << frame.delayMs;
        if (frame.picture.format() != QImage::Format_RGB32)
            read.colours << 0; // fails the comparison: frames come in the working format
    }
    return read;
}

// The colours that TestAnimations gives frames 0 to count - 1, in order: what readAll should find.
QList<QRgb> colours(int count)
{
    QList<QRgb> list;
    for (int index = 0; index < count; ++index)
        list << TestAnimations::colour(index);
    return list;
}

} // namespace

// Animations made by another encoder, read back frame by frame with their delays and plays.
class TestAnimationReader : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and gives it a fresh temporary folder.
    void init();
    void framesDelaysAndPlays_data();
    void framesDelaysAndPlays();
    void stillPictureIsOneFrame();
    void damagedLaterFramesEndTheAnimation();
    void unreadableFirstFrameSaysWhy_data();
    void unreadableFirstFrameSaysWhy();
    void playsFromLoopCount_data();
    void playsFromLoopCount();

private:
    QString make(const char *format, int loop, const QList<int> &delays);
    // Replaced in init; the previous QTemporaryDir is destroyed along with it.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestAnimationReader::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

// Makes a 24 x 16 animation in the test folder. On failure it returns an empty path and warns with
// the reason, and callers check the path with QVERIFY.
QString TestAnimationReader::make(const char *format, int loop, const QList<int> &delays)
{
    QString problem;
    // The file takes the format's name in lower case as its extension, for example animation.gif.
    const QString path = TestAnimations::make(
        folder->filePath(QStringLiteral("animation.") + QString::fromLatin1(format).toLower()),
        format, QSize(24, 16), loop, delays, &problem);
    if (path.isEmpty())
        qWarning("%s", qPrintable(problem));
    return path;
}

void TestAnimationReader::framesDelaysAndPlays_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("loop"); // as the file stores it
    QTest::addColumn<QList<int>>("delays");
    // How often the reader should say the animation plays; 0 means for ever.
    QTest::addColumn<int>("plays");

    // GIF counts the plays after the first; WebP all of them.
    QTest::newRow("GIF, 2 more plays")
        << QByteArray("GIF") << 2 << QList<int>{50, 120, 80, 200} << 3;
    // GIF stores 0 for an endless loop, so plays is 0.
    QTest::newRow("GIF, for ever") << QByteArray("GIF") << 0 << QList<int>{30, 60, 90} << 0;
    // With no loop count in the file, the animation plays once.
    QTest::newRow("GIF, no loop given") << QByteArray("GIF") << -1 << QList<int>{100, 40} << 1;
    QTest::newRow("WebP, 2 plays") << QByteArray("WEBP") << 2 << QList<int>{50, 120, 80, 200} << 2;
    QTest::newRow("WebP, for ever") << QByteArray("WEBP") << 0 << QList<int>{70, 70, 140} << 0;
}

void TestAnimationReader::framesDelaysAndPlays()
{
    QFETCH(QByteArray, format);
    QFETCH(int, loop);
    QFETCH(QList<int>, delays);
    QFETCH(int, plays);
    const QString path = make(format.constData(), loop, delays);
    QVERIFY(!path.isEmpty());

    // One reader opens the file by path and the other reads its bytes; the loop below holds both
    // to the same results.
    AnimationReader fromFile(path);
    AnimationReader fromData(TestFiles::contents(path));
    for (AnimationReader *reader : {&fromFile, &fromData}) {
        QVERIFY(reader->isAnimation());
        QCOMPARE(reader->frameCount(), delays.size());
        QCOMPARE(reader->plays(), plays);
        const Read read = readAll(*reader);
        QCOMPARE(read.colours, colours(int(delays.size())));
        QCOMPARE(read.delays, delays);
        QVERIFY(reader->problem().isEmpty());
        // Again from the first frame, as a loop plays it.
        reader->rewind();
        QCOMPARE(readAll(*reader).colours, colours(int(delays.size())));
        // Run after a full read: the test expects countReadable to give every frame and to leave
        // the next readAll starting from the first frame again.
        QCOMPARE(reader->countReadable(), delays.size());
        QCOMPARE(readAll(*reader).delays, delays);
    }
}

void TestAnimationReader::stillPictureIsOneFrame()
{
    // A plain PNG that the reader should see as one frame, not as an animation, playing once.
    QImage still(7, 5, QImage::Format_RGB32);
    still.fill(qRgb(10, 20, 30));
    const QString path = folder->filePath(QStringLiteral("still.png"));
    QVERIFY(still.save(path));
    AnimationReader reader(path);
    QVERIFY(!reader.isAnimation());
    QCOMPARE(reader.frameCount(), 1);
    QCOMPARE(reader.plays(), 1);
    QCOMPARE(readAll(reader).colours, QList<QRgb>{qRgb(10, 20, 30)});
}

// The frames before the damage are the animation.
void TestAnimationReader::damagedLaterFramesEndTheAnimation()
{
    const QString path = make("GIF", 0, {40, 40, 40, 40, 40, 40});
    QVERIFY(!path.isEmpty());
    QByteArray bytes = TestFiles::contents(path);
    // Cut in the header of the fourth frame, after its control block.
    qsizetype at = -1;
    // Each search starts one byte past the last match, so after four rounds at points to the
    // fourth frame's control block.
    for (int frame = 0; frame < 4; ++frame)
        at = bytes.indexOf("\x21\xf9\x04", at + 1);
    QVERIFY(at > 0);
    bytes.truncate(at + 12);
    AnimationReader reader(bytes);
    // The reader gives the three whole frames and reports no problem: damage after the first frame
    // only shortens the animation.
    QCOMPARE(reader.frameCount(), 3);
    QCOMPARE(readAll(reader).colours, colours(3));
    QVERIFY(reader.problem().isEmpty());
}

void TestAnimationReader::unreadableFirstFrameSaysWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text") << QByteArray("shopping list") << "Unsupported image format";
    // 60000 x 60000 is 3.6 billion pixels, over 1024 MiB even at one byte each, so the reader
    // refuses the picture before decoding it.
    QTest::newRow("claims gigapixels")
        << TestPictures::jpegClaiming(60000, 60000)
        << "the picture is 60000 x 60000 pixels, more than the 1024 MiB a picture may take once "
           "opened";
}

void TestAnimationReader::unreadableFirstFrameSaysWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    AnimationReader reader(bytes);
    AnimationReader::Frame frame;
    // Here next fails already on the first frame, and problem() must give the reason.
    QVERIFY(!reader.next(frame));
    QCOMPARE(reader.problem(), reason);
}

void TestAnimationReader::playsFromLoopCount_data()
{
    QTest::addColumn<int>("loopCount");
    QTest::addColumn<int>("plays");
    // Unlike the value stored in a GIF, here -1 means an endless loop, and plays is the count plus
    // one otherwise: 0 gives 1 and 3 gives 4.
    QTest::newRow("for ever") << -1 << 0;
    QTest::newRow("once") << 0 << 1;
    QTest::newRow("three more") << 3 << 4;
}

void TestAnimationReader::playsFromLoopCount()
{
    QFETCH(int, loopCount);
    QFETCH(int, plays);
    QCOMPARE(AnimationReader::playsFromLoopCount(loopCount), plays);
}

QTEST_GUILESS_MAIN(TestAnimationReader)
#include "tst_animationreader.moc"
