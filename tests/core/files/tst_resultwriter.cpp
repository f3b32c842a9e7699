// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"
#include "resultwriter.h"
#include "sequentialdevice.h"
#include "testfiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using TestFiles::contents;
using TestFiles::entries;
using TestFiles::writeFile;

namespace {

// The frame count an animated PNG announces, or -1 without one.
int announcedFrames(const QByteArray &png)
{
    // Finds the first "acTL" in the bytes; the four bytes after those four letters hold the
    // big-endian frame count, so the bounds check needs eight bytes from the match. For example, a
    // match at 37 in a 60-byte file reads bytes 41 to 44.
    const qsizetype at = png.indexOf("acTL");
    if (at < 0 || at + 8 > png.size())
        return -1;
    return int(qFromBigEndian<quint32>(png.constData() + at + 4));
}

// Each channel is a multiple of its coordinate wrapped at 256, so every pixel is predictable: (3,
// 2) gets red 120, green 120, blue 100. qRgb gives full alpha, so the premultiplied format changes
// no colour.
QImage gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256));
    }
    return picture;
}

// Pixels that no compressor makes much smaller: a picture's file of about 3 bytes a pixel.
QImage noise(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // The fixed seed makes the same noise every run, and the OR sets full alpha on each pixel. A
    // 40 by 40 picture is about 4800 bytes of file, well above the 1024-byte limit used with it.
    QRandomGenerator random(5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return picture;
}

} // namespace

// Every slot works in its own fresh temporary folder. Comparing the folder's entries after each
// write checks that no stray or temporary file was left.
class TestResultWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void pictureInItsFormat_data();
    void pictureInItsFormat();
    void pictureThatCannotBeWritten_data();
    void pictureThatCannotBeWritten();
    void textIsUtf8AsItStands_data();
    void textIsUtf8AsItStands();
    void missingFolderIsNotOpened();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void stopKeepsTheOldFile();
    void progressStopsTheWrite_data();
    void progressStopsTheWrite();
    void standardOutput();
    void ownDescriptorIsWrittenInPlace();
    void symbolicLinks();
    void longNames_data();
    void longNames();
    void animatedPng();
    void animatedPngIsAllOrNothing_data();
    void animatedPngIsAllOrNothing();
    void animatedPngEndingEarly();

private:
    QString path(const QString &name) const { return work->filePath(name); }

    // Held by pointer so init can replace it. Replacing it destroys the previous folder together
    // with its files.
    std::unique_ptr<QTemporaryDir> work;
};

void TestResultWriter::init()
{
    // Runs before each test function and before each data row, so no row sees another row's files.
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

void TestResultWriter::pictureInItsFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("readAs");
    // Each row pairs a file name with the format the reader must find in the written bytes. The
    // upper-case row needs the suffix to be matched whatever its case.
    QTest::newRow("png") << "out.png" << QByteArray("png");
    QTest::newRow("jpg") << "out.jpg" << QByteArray("jpeg");
    QTest::newRow("jpeg, upper case") << "out.JPEG" << QByteArray("jpeg");
    QTest::newRow("bmp") << "out.bmp" << QByteArray("bmp");
}

void TestResultWriter::pictureInItsFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, readAs);
    const QImage picture = gradient(7, 5);
    ResultWriter writer;
    QVERIFY(writer.writePicture(picture, Choices::pictureFormatOf(name), path(name)).written());

    QImageReader reader(path(name));
    // The format comes from the bytes, not the suffix, so a file named .png but holding BMP would
    // fail here.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), readAs);
    const QImage back = reader.read();
    QCOMPARE(back.size(), picture.size());
    // JPEG is lossy, so only its size is compared. The lossless formats must give back every
    // pixel.
    if (readAs != "jpeg")
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32),
                 picture.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(entries(work->path()), QStringList{name});
}

void TestResultWriter::pictureThatCannotBeWritten_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("name");
    QTest::newRow("null picture") << QImage() << "out.png";
    QTest::newRow("no writer for the suffix") << gradient(2, 2) << "out.all";
}

void TestResultWriter::pictureThatCannotBeWritten()
{
    QFETCH(QImage, picture);
    QFETCH(QString, name);
    // An older file stands at the name, so the check can see that a refused write leaves it
    // untouched.
    QVERIFY(writeFile(path(name), "older"));
    const ResultWriter::Outcome outcome =
        ResultWriter().writePicture(picture, Choices::pictureFormatOf(name), path(name));
    QCOMPARE(outcome.status, ResultWriter::Outcome::NotWritten);
    QVERIFY(!outcome.reason.isEmpty());
    QCOMPARE(contents(path(name)), QByteArray("older"));
    // Only the older file is present, so a failed write left no partial or temporary file beside
    // it.
    QCOMPARE(entries(work->path()), QStringList{name});
}

void TestResultWriter::textIsUtf8AsItStands_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("line feeds, no carriage returns") << QStringLiteral("a\nb\n\nc");
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\xa9\xe2\x82\xac \xf0\x9f\x98\x80");
    // Long texts are encoded a piece at a time: a pair split by a piece's end stays one
    // character.
    QString split(1 << 20, QLatin1Char('x'));
    // The high half sits at index 1048575 and the low half is appended at 1048576. A piece
    // boundary at 1 << 20 units would fall between the two halves.
    split[(1 << 20) - 1] = QChar(0xd83d);
    split += QChar(0xde00);
    split += QStringLiteral("end");
    QTest::newRow("surrogate pair across pieces") << split;
}

void TestResultWriter::textIsUtf8AsItStands()
{
    QFETCH(QString, text);
    QVERIFY(ResultWriter().writeText(text, path(QStringLiteral("out.html"))).written());
    // The reference is the whole string encoded in one go, so any difference where the pieces meet
    // fails the comparison.
    QCOMPARE(contents(path(QStringLiteral("out.html"))), text.toUtf8());
}

void TestResultWriter::missingFolderIsNotOpened()
{
    const QString name = path(QStringLiteral("missing/out.html"));
    const ResultWriter::Outcome outcome = ResultWriter().writeText(QStringLiteral("page"), name);
    // The folder is not made for the caller. The open fails, and the status tells this apart from
    // a failed write.
    QCOMPARE(outcome.status, ResultWriter::Outcome::NotOpened);
    QVERIFY2(!outcome.reason.isEmpty(), "the system's reason");
    QVERIFY(!QFileInfo::exists(name));
}

void TestResultWriter::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("BMP") << "out.bmp";
    QTest::newRow("PNG") << "out.png";
    QTest::newRow("JPEG through Qt") << "out.jpg";
    QTest::newRow("text") << "out.html";
}

// The new contents are larger than the disk's room but small enough to wait in the file's
// buffer until the end.
void TestResultWriter::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, name);
    // Turns the row's bare name into a path inside the work folder. The picture format is then
    // taken from that path, and it is empty for .html, which selects the text branch below.
    name = path(name);
    const QByteArray format = Choices::pictureFormatOf(name);
    QVERIFY(writeFile(name, "older"));
    ResultWriter writer;
    ResultWriter::Outcome outcome;
    {
        // The limit lives only inside these braces, so the reads and comparisons after them run
        // without it. 3000 'x' characters make 3000 bytes of UTF-8, well past 1024.
        TestFiles::FileSizeLimit full(1024);
        if (!full.isActive())
            QSKIP("the file size limit cannot be set here");
        outcome = !format.isEmpty() ? writer.writePicture(noise(40, 40), format, name)
                                    : writer.writeText(QString(3000, QLatin1Char('x')), name);
    }
    QCOMPARE(outcome.status, ResultWriter::Outcome::NotWritten);
    // The reason must be the system's own message for EFBIG. A generic wording would fail.
    QCOMPARE(outcome.reason, qt_error_string(EFBIG));
    QCOMPARE(contents(name), QByteArray("older"));
    QCOMPARE(entries(work->path()), QStringList{QFileInfo(name).fileName()});
}

void TestResultWriter::stopKeepsTheOldFile()
{
    QVERIFY(writeFile(path(QStringLiteral("out.txt")), "older text"));
    ResultWriter writer;
    // The stop is asked for before anything is written, so neither write should create or touch a
    // file.
    bool stop = true;
    Progress progress;
    progress.stopRequested = [&] { return stop; };

    QCOMPARE(writer.writeText(QStringLiteral("new text"), path(QStringLiteral("out.txt")), progress)
                 .status,
             ResultWriter::Outcome::Stopped);
    QCOMPARE(writer.writePicture(gradient(2, 2), "png", path(QStringLiteral("out.png")), progress)
                 .status,
             ResultWriter::Outcome::Stopped);
    // out.png was never made and out.txt kept its old bytes.
    QCOMPARE(entries(work->path()), QStringList{"out.txt"});
    QCOMPARE(contents(path(QStringLiteral("out.txt"))), QByteArray("older text"));

    // The same writer, after stopping twice, must still write normally once the stop is lifted.
    stop = false;
    QVERIFY(writer.writeText(QStringLiteral("new text"), path(QStringLiteral("out.txt")), progress)
                .written());
    QCOMPARE(contents(path(QStringLiteral("out.txt"))), QByteArray("new text"));
}

// A progress that says stop while a result is being written: each writer ends there, reports
// it, and leaves the older file as it was.
void TestResultWriter::progressStopsTheWrite_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("text, a piece at a time") << "out.html";
    QTest::newRow("PNG, a band at a time") << "out.png";
    QTest::newRow("BMP, a band at a time") << "out.bmp";
    QTest::newRow("JPEG through Qt") << "out.jpg";
}

void TestResultWriter::progressStopsTheWrite()
{
    QFETCH(QString, name);
    QVERIFY(writeFile(path(name), "older"));
    int reports = 0;
    // Qt's JPEG writer reports no progress; the question reaches it through its writes, which
    // ask it before each: stopped at the third, the encoder writes nothing more.
    int checks = 0;
    const bool jpeg = name.endsWith(QLatin1String(".jpg"));
    Progress progress;
    progress.advanced = [&](int) { ++reports; };
    // For the other formats the stop comes once two progress reports have arrived. The comparison
    // of reports with 2 then proves that no further report follows a stop.
    progress.stopRequested = [&] { return jpeg ? ++checks >= 3 : reports >= 2; };
    ResultWriter writer;
    const ResultWriter::Outcome outcome =
        name.endsWith(QLatin1String(".html"))
            ? writer.writeText(QString(3 << 20, QLatin1Char('x')), path(name), progress)
            : writer.writePicture(gradient(2000, 1500), Choices::pictureFormatOf(name), path(name),
                                  progress);
    QCOMPARE(outcome.status, ResultWriter::Outcome::Stopped);
    if (jpeg)
        QCOMPARE(checks, 3);
    else
        QCOMPARE(reports, 2);
    QCOMPARE(contents(path(name)), QByteArray("older"));
    QCOMPARE(entries(work->path()), QStringList{name});
}

void TestResultWriter::standardOutput()
{
    QByteArray bytes;
    QBuffer output(&bytes);
    output.open(QIODevice::WriteOnly);
    // The writer is given the device that the name "-" stands for, so nothing is written to disk.
    ResultWriter writer(&output);
    const QString text = QString::fromUtf8("caf\xc3\xa9\n");
    QVERIFY(writer.writeText(text, QStringLiteral("-")).written());
    QCOMPARE(bytes, text.toUtf8());

    bytes.clear();
    // After clear() the buffer's position still sits past the old end. Moving it back to 0 puts
    // the PNG at the start of the emptied array.
    output.seek(0);
    const QImage picture = gradient(4, 3);
    QVERIFY(writer.writePicture(picture, "png", QStringLiteral("-")).written());
    QCOMPARE(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(entries(work->path()), QStringList());
}

// A name of a descriptor the program holds open is written where the descriptor stands, after
// what it held, not replaced by a new file.
void TestResultWriter::ownDescriptorIsWrittenInPlace()
{
#ifdef Q_OS_UNIX
    const QString log = path(QStringLiteral("log"));
    QVERIFY(writeFile(log, "before\n"));
    // O_APPEND makes every write through this descriptor land after the existing bytes.
    const int descriptor = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND);
    QVERIFY(descriptor >= 0);
    ResultWriter writer;
    // All three names lead to the same open file, the plain path included. Each write is expected
    // to append its own "text\n" rather than replace the file.
    for (const QString &name : {QStringLiteral("/dev/fd/%1").arg(descriptor),
                                QStringLiteral("/proc/self/fd/%1").arg(descriptor), log})
        QVERIFY(writer.writeText(QStringLiteral("text\n"), name).written());
    ::close(descriptor);
    QCOMPARE(contents(log), QByteArray("before\ntext\ntext\ntext\n"));
    QCOMPARE(entries(work->path()), QStringList{"log"});
#else
    QSKIP("names of descriptors are a Unix thing");
#endif
}

// A live link is written through to its file and stays a link; a dangling one is refused and
// the file it names is not made.
void TestResultWriter::symbolicLinks()
{
    QVERIFY(writeFile(path(QStringLiteral("target.txt")), "older"));
    // Link targets are relative and resolve inside the work folder.
    QVERIFY(QFile::link(QStringLiteral("target.txt"), path(QStringLiteral("live.txt"))));
    QVERIFY(QFile::link(QStringLiteral("missing.txt"), path(QStringLiteral("dangling.txt"))));
    ResultWriter writer;

    QVERIFY(writer.writeText(QStringLiteral("new"), path(QStringLiteral("live.txt"))).written());
    QCOMPARE(contents(path(QStringLiteral("target.txt"))), QByteArray("new"));
    // The write went into the target, and the link itself was not replaced by a regular file.
    QVERIFY(QFileInfo(path(QStringLiteral("live.txt"))).isSymLink());

    const ResultWriter::Outcome outcome =
        writer.writeText(QStringLiteral("new"), path(QStringLiteral("dangling.txt")));
    QCOMPARE(outcome.status, ResultWriter::Outcome::NotOpened);
    QCOMPARE(outcome.reason, QStringLiteral("not writing through a dangling symbolic link"));
    // The refusal made no file at the name the dangling link points to, and the link stays as it
    // was.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("missing.txt"))));
    QVERIFY(QFileInfo(path(QStringLiteral("dangling.txt"))).isSymLink());
}

// Names up to the longest the folder takes are made and replaced; a longer one fails with the
// system's reason.
void TestResultWriter::longNames_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("existing");
    // The reason column holds the expected message, and an empty one means the write must succeed.
    QTest::addColumn<QString>("reason"); // empty: written
    QTest::newRow("248 bytes, replaced") << 248 << true << QString();
    QTest::newRow("249 bytes, replaced") << 249 << true << QString();
    QTest::newRow("255 bytes, replaced") << 255 << true << QString();
    QTest::newRow("255 bytes, new") << 255 << false << QString();
    // One byte past 255 expects the system's message for ENAMETOOLONG.
    QTest::newRow("256 bytes") << 256 << false << qt_error_string(ENAMETOOLONG);
}

void TestResultWriter::longNames()
{
    QFETCH(int, length);
    QFETCH(bool, existing);
    QFETCH(QString, reason);
    // The length counts the suffix: 255 gives 251 'n's and ".png". The characters are ASCII, so
    // characters and bytes agree.
    const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".png");
    if (existing)
        QVERIFY(writeFile(path(name), "older"));
    const ResultWriter::Outcome outcome =
        ResultWriter().writePicture(gradient(3, 2), "png", path(name));
    QCOMPARE(outcome.reason, reason);
    QCOMPARE(outcome.written(), reason.isEmpty());
    if (outcome.written())
        QCOMPARE(QImage(path(name)).size(), QSize(3, 2));
    // A refused name that did not exist before leaves the folder empty.
    QCOMPARE(entries(work->path()),
             outcome.written() || existing ? QStringList{name} : QStringList());
}

// Each frame is asked for just before it is written, and the progress counts whole frames; the
// file is a PNG whose own picture is the first frame.
void TestResultWriter::animatedPng()
{
    const QSize size(30, 20);
    int made = 0;
    QList<QSize> starts;
    QList<int> frames;
    Progress progress;
    progress.started = [&](int columns, int rows) { starts.append(QSize(columns, rows)); };
    progress.advanced = [&](int done) {
        frames.append(done);
        // Each report arrives after the frame it counts was made, so done always equals the number
        // of frames asked for so far.
        QCOMPARE(made, done);
    };
    const auto nextFrame = [&](QImage &frame, int &delayMs) {
        // Each frame is a window moved one column further along a wider gradient. Frame 0 is
        // exactly gradient(30, 20), which the file's own picture is compared against below.
        frame = gradient(size.width() + made, size.height()).copy(QRect(QPoint(made, 0), size));
        delayMs = 40;
        ++made;
        return true;
    };
    ResultWriter writer;
    const QString name = path(QStringLiteral("moving.png"));
    const ResultWriter::Outcome outcome =
        writer.writeAnimatedPng(name, size, false, 3, 0, nextFrame, progress);
    QVERIFY2(outcome.written(), qPrintable(outcome.reason));
    QCOMPARE(made, 3);
    // Progress starts once, with 1 and 3 as its two arguments.
    QCOMPARE(starts, QList<QSize>{QSize(1, 3)});
    QCOMPARE(frames, QList<int>({1, 2, 3}));
    QCOMPARE(entries(work->path()), QStringList{"moving.png"});
    const QByteArray png = contents(name);
    QCOMPARE(announcedFrames(png), 3);
    QCOMPARE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32),
             gradient(size.width(), size.height()).convertToFormat(QImage::Format_RGB32));
}

// A stop, a frame that could not be made or one the animation cannot take leaves no part of the
// animation behind, and the older file as it was.
void TestResultWriter::animatedPngIsAllOrNothing_data()
{
    QTest::addColumn<int>("stopAfter");  // frames written before the progress says stop
    QTest::addColumn<int>("failAt");     // the frame that nextFrame cannot make
    QTest::addColumn<QSize>("lastSize"); // the last frame's size
    QTest::addColumn<int>("status");

    const QSize size(30, 20);
    // The progress says stop once frame 2 has been reported, before the third is made.
    QTest::newRow("stopped between frames")
        << 2 << -1 << size << int(ResultWriter::Outcome::Stopped);
    // The third call to nextFrame fails after raising the stop, so the outcome is Stopped rather
    // than a failure.
    QTest::newRow("stopped while making one")
        << -1 << 2 << size << int(ResultWriter::Outcome::Stopped);
    // The same failing frame without a stop must give NotWritten.
    QTest::newRow("a frame not made") << -1 << 2 << size << int(ResultWriter::Outcome::NotWritten);
    // Only the fourth frame is 31 wide against the animation's 30.
    QTest::newRow("a frame of another size")
        << -1 << -1 << QSize(31, 20) << int(ResultWriter::Outcome::NotWritten);
}

void TestResultWriter::animatedPngIsAllOrNothing()
{
    QFETCH(int, stopAfter);
    QFETCH(int, failAt);
    QFETCH(QSize, lastSize);
    QFETCH(int, status);

    const QString name = path(QStringLiteral("moving.png"));
    QVERIFY(writeFile(name, "older"));
    const QSize size(30, 20);
    constexpr int frameCount = 4;
    // Only the "stopped while making one" row is both Stopped and has a failing frame, so only
    // that row raises the stop inside nextFrame.
    const bool stopWhenMaking = status == ResultWriter::Outcome::Stopped && failAt >= 0;
    int made = 0;
    bool stop = false;
    Progress progress;
    // The flag is latched, so a stop set in nextFrame is not cleared by a later report.
    progress.advanced = [&](int done) { stop = stop || done == stopAfter; };
    progress.stopRequested = [&] { return stop; };
    const auto nextFrame = [&](QImage &frame, int &delayMs) {
        if (made == failAt) {
            stop = stopWhenMaking;
            return false;
        }
        ++made;
        // made already counts this frame, so it equals frameCount only on the last frame, which
        // takes the row's size.
        frame = gradient(made == frameCount ? lastSize.width() : size.width(),
                         made == frameCount ? lastSize.height() : size.height());
        delayMs = 100;
        return true;
    };
    ResultWriter writer;
    const ResultWriter::Outcome outcome =
        writer.writeAnimatedPng(name, size, false, frameCount, 1, nextFrame, progress);
    QCOMPARE(int(outcome.status), status);
    // Only a stop comes without a reason, and every failure must explain itself.
    QCOMPARE(outcome.reason.isEmpty(), status == ResultWriter::Outcome::Stopped);
    QCOMPARE(contents(name), QByteArray("older"));
    QCOMPARE(entries(work->path()), QStringList{"moving.png"});
}

// A null frame ends the animation with the frames made so far: the count the file announced is
// corrected, which standard output on a pipe cannot do.
void TestResultWriter::animatedPngEndingEarly()
{
    const QSize size(8, 6);
    int made = 0;
    const auto twoFrames = [&](QImage &frame, int &delayMs) {
        // Two frames are real, and from the third call on a null image is returned with success,
        // which ends the animation early.
        frame = made < 2 ? gradient(size.width(), size.height()) : QImage();
        delayMs = 10;
        ++made;
        return true;
    };
    ResultWriter writer;
    const QString name = path(QStringLiteral("short.png"));
    const ResultWriter::Outcome outcome =
        writer.writeAnimatedPng(name, size, false, 5, 0, twoFrames);
    QVERIFY2(outcome.written(), qPrintable(outcome.reason));
    // The file announced 5 frames at first, and the count was rewritten to 2.
    QCOMPARE(announcedFrames(contents(name)), 2);

    SequentialDevice pipe;
    pipe.open(QIODevice::WriteOnly);
    ResultWriter toPipe(&pipe);
    // Reset so the piped run makes the same two frames.
    made = 0;
    const ResultWriter::Outcome piped =
        toPipe.writeAnimatedPng(QStringLiteral("-"), size, false, 5, 0, twoFrames);
    // A sequential device cannot go back to correct the count, so the write fails and the reason
    // gives how many frames were made out of the count announced.
    QCOMPARE(piped.status, ResultWriter::Outcome::NotWritten);
    QVERIFY2(piped.reason.contains(QLatin1String("2 of the 5 frames")), qPrintable(piped.reason));
}

QTEST_MAIN(TestResultWriter)
#include "tst_resultwriter.moc"
