// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"
#include "clifixtures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fcntl.h>
#endif

using CliFixtures::contents;
using CliFixtures::entries;
using CliFixtures::Finished;

namespace {

// An 8-bit BMP compressed with RLE8 whose data ends at once: a file of about a kilobyte that
// opens as a picture of the claimed size in the first colour of its palette.
QByteArray rleBitmap(int width, int height, QRgb colour)
{
    QByteArray palette(256 * 4, '\0');
    palette[0] = char(qBlue(colour));
    palette[1] = char(qGreen(colour));
    palette[2] = char(qRed(colour));
    const QByteArray pixels("\x00\x01", 2); // end of bitmap
    const int offset = 14 + 40 + int(palette.size());
    QByteArray file(offset, '\0');
    char *at = file.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(quint32(offset + pixels.size()), at + 2);
    qToLittleEndian<quint32>(quint32(offset), at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(width, at + 18);
    qToLittleEndian<qint32>(height, at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(8, at + 28);
    qToLittleEndian<quint32>(1, at + 30); // BI_RLE8
    qToLittleEndian<quint32>(quint32(pixels.size()), at + 34);
    qToLittleEndian<quint32>(256, at + 46);
    file.replace(54, palette.size(), palette);
    return file + pixels;
}

// The text of the page's first row of cells, tags left out.
QString firstRowText(const QString &page)
{
    const qsizetype start = page.indexOf(QLatin1String("<pre>")) + 5;
    const qsizetype end = page.indexOf(QLatin1Char('\n'), start);
    return page.mid(start, end - start).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
}

} // namespace

// What the program does when things go wrong: hostile pictures, targets that are no regular
// files, full disks, readers that go away. It fails with one line on standard error that says
// why, never crashes, and never reports a failure as success.
class TestCliFailures : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void tallPictureIsRefused();
    void tinyPictureAtFullWidthIsRefusedCheaply();
    void wideClaimIsRefusedFromTheHeader();
    void widthOneOnLandscapeFails();
    void emojiTakesOneCellInSequence();
    void damagedPictureGivesOneLine();
    void controlCharactersInNamesAreQuoted_data();
    void controlCharactersInNamesAreQuoted();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void fifoIsFedAndKept();
    void fifoIsNoPicture();
    void stopWhileBlockedOnAFifo();
    void devStdoutIntoAPipe();
    void readerThatGoesAway_data();
    void ownStreamsAreWrittenInPlace_data();
    void ownStreamsAreWrittenInPlace();
    void standardOutputNamedTwiceKeepsBoth();
    void readerThatGoesAway();
    void standardInput_data();
    void standardInput();
    void folderAsPicture();
    void interruptWhileWritingKeepsTheOldFile();
    void standardOutputOnFullDisk();
    void failuresGiveTheirReason_data();
    void failuresGiveTheirReason();

private:
    Finished run(const QStringList &arguments,
                 const std::function<void(QProcess &)> &prepare = {}) const
    {
        return CliFixtures::runProgram(QStringLiteral(RUNEPRINT_CLI), arguments, work->path(),
                                       prepare);
    }
    QString path(const QString &name) const { return work->filePath(name); }
    QByteArray page(const QStringList &settings) const;

    std::unique_ptr<QTemporaryDir> work;
};

void TestCliFailures::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

// The page that a plain run writes to a file, to compare others with.
QByteArray TestCliFailures::page(const QStringList &settings) const
{
    const Finished finished =
        run(settings + QStringList{"--html", path("expected.html"), CliFixtures::photo()});
    return finished.exitCode == 0 ? contents(path("expected.html")) : QByteArray();
}

// 24 x 2,097,170 pixels in 1.3 KB once crashed Qt's smooth scaler; its page would have
// 263,020 rows.
void TestCliFailures::tallPictureIsRefused()
{
    QVERIFY(CliFixtures::writeFile(path("tall.bmp"), rleBitmap(24, 2097170, qRgb(0, 0, 255))));
    const Finished finished = run({"-w", "7", "--html", "tall.html", "tall.bmp"});
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: tall.bmp: the picture gives too many characters at "
                            "this width (more than 32768 rows or 16777216 in all); use a smaller "
                            "--width\n"));
    QCOMPARE(entries(work->path()), QStringList{"tall.bmp"});
}

// A 1 x 100 picture at 3000 characters would give 129,000 rows of page and 166,666 lines of
// text: hundreds of megabytes, which the run must not even try to take.
void TestCliFailures::tinyPictureAtFullWidthIsRefusedCheaply()
{
    QImage tiny(1, 100, QImage::Format_RGB32);
    tiny.fill(qRgb(200, 30, 30));
    QVERIFY(CliFixtures::writeFile(path("tiny.png"), CliFixtures::encoded(tiny, "PNG")));
    const Finished finished =
        run({"-w", "3000", "--html", "tiny.html", "--ascii", "tiny.txt", "tiny.png"},
            [](QProcess &process) {
// AddressSanitizer reserves terabytes of address space for itself: there the cap cannot be set.
#if defined(Q_OS_UNIX) && !defined(__SANITIZE_ADDRESS__)
                process.setChildProcessModifier([] {
                    const rlimit limit{700u << 20, 700u << 20};
                    setrlimit(RLIMIT_AS, &limit);
                });
#else
                Q_UNUSED(process);
#endif
            });
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(finished.errors.count('\n'), 1);
    QVERIFY(finished.errors.contains("too many characters"));
    QCOMPARE(entries(work->path()), QStringList{"tiny.png"});
}

// 16777215 x 8 pixels in 1.2 KB took 12 s and 670 MB to decode, only to give no row of
// cells. Refused from its header, it runs within a memory cap that its pixels alone would pass.
void TestCliFailures::wideClaimIsRefusedFromTheHeader()
{
    QVERIFY(CliFixtures::writeFile(path("wide.bmp"), rleBitmap(16777215, 8, qRgb(0, 0, 255))));
    const Finished finished = run(
        {"-w", "3000", "--png", "wide.png", "--svg", "wide.svg", "--ascii", "wide.txt", "wide.bmp"},
        [](QProcess &process) {
#if defined(Q_OS_UNIX) && !defined(__SANITIZE_ADDRESS__)
            process.setChildProcessModifier([] {
                const rlimit limit{500u << 20, 500u << 20};
                setrlimit(RLIMIT_AS, &limit);
            });
#else
            Q_UNUSED(process);
#endif
        });
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: wide.bmp: the picture gives no characters at this "
                            "width; use a larger --width\n"));
    QCOMPARE(entries(work->path()), QStringList{"wide.bmp"});
}

// At one character a landscape picture has no row of cells: the page still has its one row,
// the picture and the text nothing, and the run says so once.
void TestCliFailures::widthOneOnLandscapeFails()
{
    const Finished finished = run({"-w", "1", "--png", "p.png", "--html", "p.html", "--ascii",
                                   "p.txt", CliFixtures::photo()});
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: %1: the picture gives no characters at this width; "
                            "use a larger --width\n")
                 .arg(CliFixtures::photo()));
    QCOMPARE(entries(work->path()), QStringList{"p.html"});
}

// Each cell of the page holds a whole emoji, never half of one.
void TestCliFailures::emojiTakesOneCellInSequence()
{
    const QString characters = QString::fromUtf8("\xF0\x9F\x98\x80"
                                                 "a");
    const QByteArray bytes = page({"-s", "-c", characters, "-w", "9"});
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.contains("\xEF\xBF\xBD")); // U+FFFD, what a split pair turns into
    const QList<char32_t> row = CellCharacters::split(firstRowText(QString::fromUtf8(bytes)));
    QCOMPARE(row.size(), 9);
    for (qsizetype i = 1; i < row.size(); ++i)
        QVERIFY(row[i] != row[i - 1] && (row[i] == U'a' || row[i] == U'\U0001F600'));
}

void TestCliFailures::damagedPictureGivesOneLine()
{
    const QByteArray png = CliFixtures::encoded(QImage(CliFixtures::photo()), "PNG");
    QVERIFY(CliFixtures::writeFile(path("cut.png"), png.left(png.size() / 2)));
    const Finished finished = run({"--html", "cut.html", "cut.png"});
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(finished.errors.count('\n'), 1);
    QVERIFY2(finished.errors.startsWith("runeprint-cli: cut.png: cannot open the picture: "),
             finished.errors);
    QVERIFY2(finished.errors.contains("libpng"), finished.errors);
}

void TestCliFailures::controlCharactersInNamesAreQuoted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line feed") << "bad\nname.png"
                               << "$'bad\\nname.png'";
    QTest::newRow("terminal escape") << "\x1b[31mred.png"
                                     << "$'\\033[31mred.png'";
}

void TestCliFailures::controlCharactersInNamesAreQuoted()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QVERIFY(CliFixtures::writeFile(path(name), "no picture"));
    const Finished finished = run({"--html", "out.html", name});
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(finished.errors.count('\n'), 1);
    QVERIFY(!finished.errors.contains('\x1b'));
    QVERIFY2(finished.errors.startsWith(("runeprint-cli: " + shown + ": ").toUtf8()),
             finished.errors);
}

void TestCliFailures::namesThatAreNotUtf8_data()
{
    // Arguments as bash's $'...' writes them; the picture is there under its byte name.
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("shown");
    QTest::newRow("picture") << "--html out.html $'caf\\xe9.jpg'"
                             << "$'caf\\351.jpg'";
    QTest::newRow("result") << "--png $'out\\xff.png' photo.jpg"
                            << "$'out\\377.png'";
    QTest::newRow("folder") << "-o $'prints\\xc3' photo.jpg"
                            << "$'prints\\303'";
}

// A name whose bytes cannot be held as they are is refused, never read or written under
// another name.
void TestCliFailures::namesThatAreNotUtf8()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, arguments);
    QFETCH(QString, shown);
    const QByteArray photo = contents(CliFixtures::photo());
    QVERIFY(CliFixtures::writeFile(path("photo.jpg"), photo));
    const QByteArray picture = QFile::encodeName(work->path()) + "/caf\xe9.jpg";
    const int handle = ::open(picture.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(handle >= 0);
    QCOMPARE(::write(handle, photo.constData(), size_t(photo.size())), ssize_t(photo.size()));
    ::close(handle);
    const QStringList before = entries(work->path());

    const Finished finished = CliFixtures::runProgram(
        QStringLiteral("bash"), {"-c", "\"$0\" -w 20 " + arguments, RUNEPRINT_CLI}, work->path());
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: the argument %1 is not valid UTF-8; the program takes "
                            "names and texts in UTF-8 only\n")
                 .arg(shown));
    QCOMPARE(finished.exitCode, 2);
    QCOMPARE(entries(work->path()), before);
#else
    QSKIP("names are bytes on Unix");
#endif
}

void TestCliFailures::fifoIsFedAndKept()
{
#ifdef Q_OS_UNIX
    const QByteArray expected = page({"-s", "-w", "40"});
    QVERIFY(!expected.isEmpty());
    const QString fifo = path(QStringLiteral("fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    reader.start(QStringLiteral("cat"), {fifo});
    QVERIFY(reader.waitForStarted());

    const Finished finished = run({"-s", "-w", "40", "--html", fifo, CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 0);
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.readAllStandardOutput(), expected);
    struct stat status
    {
    };
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

// Refused before it is opened: opening it would wait for a writer that may never come.
void TestCliFailures::fifoIsNoPicture()
{
#ifdef Q_OS_UNIX
    QCOMPARE(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    const Finished finished = run({"--html", "out.html", "fifo"});
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: fifo: cannot open the picture: not a picture file but "
                            "a named pipe (FIFO)\n"));
#else
    QSKIP("FIFOs are a Unix thing");
#endif
}

// Opening a FIFO that nobody reads blocks where no stop is asked; an interrupt still ends the
// run, as interrupted.
void TestCliFailures::stopWhileBlockedOnAFifo()
{
#ifdef Q_OS_UNIX
    QCOMPARE(mkfifo(QFile::encodeName(path("out.html")).constData(), 0600), 0);
    QProcess program;
    program.setWorkingDirectory(work->path());
    program.start(QStringLiteral(RUNEPRINT_CLI),
                  {"-w", "20", "--html", "out.html", CliFixtures::photo()});
    QVERIFY(program.waitForStarted());
    const QString waitChannel = QStringLiteral("/proc/%1/wchan").arg(program.processId());
    QElapsedTimer waited;
    waited.start();
    while (!contents(waitChannel).contains("partner") && program.state() == QProcess::Running &&
           waited.elapsed() < 60000)
        QTest::qWait(20);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 130);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QStringLiteral("runeprint-cli: interrupted\n"));
    struct stat status
    {
    };
    QCOMPARE(stat(QFile::encodeName(path("out.html")).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
#else
    QSKIP("sends a Unix signal");
#endif
}

void TestCliFailures::devStdoutIntoAPipe()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/stdout")))
        QSKIP("no /dev/stdout here");
    const QByteArray expected = page({"-s", "-w", "40"});
    const Finished finished =
        run({"-s", "-w", "40", "--html", "/dev/stdout", CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 0);
    QCOMPARE(finished.output, expected);
}

void TestCliFailures::ownStreamsAreWrittenInPlace_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("redirection");
    QTest::newRow("/dev/stdout") << "/dev/stdout"
                                 << ">> log";
    QTest::newRow("/dev/fd/1") << "/dev/fd/1"
                               << ">> log";
    QTest::newRow("/proc/self/fd/1") << "/proc/self/fd/1"
                                     << ">> log";
    QTest::newRow("/dev/stderr") << "/dev/stderr"
                                 << "2>> log";
    QTest::newRow("another descriptor") << "/dev/fd/3"
                                        << "3>> log";
    QTest::newRow("the file behind standard output") << "log"
                                                     << ">> log";
    QTest::newRow("a link to it") << "link"
                                  << ">> log";
}

// A name that leads to one of the program's own open streams is written into where that
// stream stands, as "-" is: a log the shell appends to keeps what it held.
void TestCliFailures::ownStreamsAreWrittenInPlace()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, output);
    QFETCH(QString, redirection);
    const Finished alone = run({"-s", "-w", "40", "--ascii", "-", CliFixtures::photo()});
    QCOMPARE(alone.exitCode, 0);
    QVERIFY(CliFixtures::writeFile(path("log"), "before\n"));
    QVERIFY(QFile::link(QStringLiteral("log"), path("link")));

    const Finished finished = CliFixtures::runProgram(
        QStringLiteral("bash"),
        {"-c", QStringLiteral("\"$0\" -s -w 40 --ascii %1 \"$1\" %2").arg(output, redirection),
         RUNEPRINT_CLI, CliFixtures::photo()},
        work->path());
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 0);
    QCOMPARE(contents(path("log")), "before\n" + alone.output);
    QCOMPARE(entries(work->path()), (QStringList{"link", "log"}));
#else
    QSKIP("names of descriptors are a Unix thing");
#endif
}

// Terminal text to "-" and the ASCII art to /dev/stdout: both arrive, one after the other.
void TestCliFailures::standardOutputNamedTwiceKeepsBoth()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/stdout")))
        QSKIP("no /dev/stdout here");
    const Finished ansi = run({"-s", "-w", "40", "--ansi", "-", CliFixtures::photo()});
    const Finished ascii = run({"-s", "-w", "40", "--ascii", "-", CliFixtures::photo()});
    const Finished both =
        run({"-s", "-w", "40", "--ansi", "-", "--ascii", "/dev/stdout", CliFixtures::photo()},
            [&](QProcess &process) { process.setStandardOutputFile(path("out")); });
    QCOMPARE(QString::fromUtf8(both.errors), QString());
    QCOMPARE(both.exitCode, 0);
    QCOMPARE(contents(path("out")), ansi.output + ascii.output);
}

// The reader of standard output stops after a few bytes: the run ends at once and quietly,
// with the status of a program ended by SIGPIPE, as the shell's tools end; a file named
// beside it is still complete or not there at all.
void TestCliFailures::readerThatGoesAway_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("ASCII art") << QStringList{"-w", "3000", "--ascii", "-"};
    QTest::newRow("terminal text") << QStringList{"-w", "3000"};
    QTest::newRow("picture before the text")
        << QStringList{"--png", "out.png", "--ansi", "-", "-w", "1000"};
}

void TestCliFailures::readerThatGoesAway()
{
    QFETCH(QStringList, arguments);
    const Finished finished = CliFixtures::runProgram(
        QStringLiteral("bash"),
        QStringList{"-o", "pipefail", "-c", "\"$0\" \"$@\" | head -c 10 > /dev/null",
                    RUNEPRINT_CLI} +
            arguments + QStringList{CliFixtures::photo()},
        work->path());
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 141);
    const QStringList left = entries(work->path());
    QVERIFY2(left.isEmpty() || left == QStringList{"out.png"}, qPrintable(left.join(' ')));
    if (!left.isEmpty())
        QVERIFY(!QImage(path("out.png")).isNull());
}

// "-" reads the picture from standard input, its format known from the contents alone, and
// the lines call it "standard input".
void TestCliFailures::standardInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("errors");
    QTest::newRow("a photo") << contents(CliFixtures::photo()) << "";
    QTest::newRow("no picture")
        << QByteArray("not a picture\n")
        << "runeprint-cli: standard input: cannot open the picture: Unsupported image format\n";
    QTest::newRow("nothing")
        << QByteArray()
        << "runeprint-cli: standard input: cannot open the picture: nothing to read\n";
}

void TestCliFailures::standardInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, errors);
    QVERIFY(CliFixtures::writeFile(path("input"), input));
    const QStringList settings{"-s", "-w", "40", "-c", "AB"};
    const Finished finished = CliFixtures::runProgram(
        QStringLiteral(RUNEPRINT_CLI), settings + QStringList{"--html", "-", "-"}, work->path(),
        [&](QProcess &process) { process.setStandardInputFile(path("input")); });
    QCOMPARE(QString::fromUtf8(finished.errors), errors);
    QCOMPARE(finished.exitCode, errors.isEmpty() ? 0 : 1);
    QCOMPARE(finished.output, errors.isEmpty() ? page(settings) : QByteArray());
}

// A folder named as a picture says so, and the rest of the batch is still converted.
void TestCliFailures::folderAsPicture()
{
    QVERIFY(QDir(work->path()).mkdir(QStringLiteral("photos.jpg")));
    const Finished finished =
        run({"-o", "prints", "-t", "txt", "-w", "20", "photos.jpg", CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: photos.jpg: cannot open the picture: is a folder\n"));
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(entries(path("prints")), QStringList{"default.txt"});
}

// Ctrl+C while a large picture is written: the run ends as interrupted, the older file stays
// as it was, and no part of the new one is left.
void TestCliFailures::interruptWhileWritingKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    QVERIFY(CliFixtures::writeFile(path("out.png"), "the picture of last time"));
    QProcess program;
    program.setWorkingDirectory(work->path());
    program.start(QStringLiteral(RUNEPRINT_CLI),
                  {"-w", "3000", "--png", "out.png", CliFixtures::photo()});
    QVERIFY(program.waitForStarted());
    // The new file takes shape beside the old one, as a file the program holds open that has
    // no name yet.
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(program.processId());
    const auto writing = [&] {
        const QStringList open =
            QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &descriptor : open) {
            char target[4096] = {};
            const QByteArray link = QFile::encodeName(descriptors + QLatin1Char('/') + descriptor);
            if (readlink(link.constData(), target, sizeof target - 1) > 0 &&
                QFile::decodeName(target).startsWith(work->path()))
                return true;
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (!writing() && program.state() == QProcess::Running && waited.elapsed() < 60000)
        QTest::qWait(5);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), SIGINT);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 130);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QStringLiteral("runeprint-cli: interrupted\n"));
    QCOMPARE(contents(path("out.png")), QByteArray("the picture of last time"));
    QCOMPARE(entries(work->path()), QStringList{"out.png"});
#else
    QSKIP("sends a Unix signal");
#endif
}

void TestCliFailures::standardOutputOnFullDisk()
{
    const QString disk = path(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(disk));
    if (QProcess::execute(QStringLiteral("mount"),
                          {"-t", "tmpfs", "-o", "size=64k", "tmpfs", disk}) != 0)
        QSKIP("a small tmpfs cannot be mounted here (needs root or CAP_SYS_ADMIN)");
    const Finished finished =
        run({"-w", "600", "--html", "-", CliFixtures::photo()},
            [&](QProcess &process) { process.setStandardOutputFile(disk + "/out.html"); });
    QProcess::execute(QStringLiteral("umount"), {disk});
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: %1: cannot write -: No space left on device\n")
                 .arg(CliFixtures::photo()));
}

void TestCliFailures::failuresGiveTheirReason_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // %1: the picture
    const QString fullDisk = QStringLiteral("%1: cannot write %2: ") + qt_error_string(EFBIG);
    QTest::newRow("JPEG, disk full")
        << QStringList{"--jpg", "out.jpg"} << fullDisk.arg("%1", "out.jpg");
    QTest::newRow("PNG, disk full")
        << QStringList{"--png", "out.png"} << fullDisk.arg("%1", "out.png");
    QTest::newRow("BMP, disk full")
        << QStringList{"--bmp", "out.bmp"} << fullDisk.arg("%1", "out.bmp");
    QTest::newRow("page, disk full")
        << QStringList{"--html", "out.html"} << fullDisk.arg("%1", "out.html");
    QTest::newRow("--out-dir names a file")
        << QStringList{"-o", "file"} << "cannot make the folder file: file is a file, not a folder";
    QTest::newRow("--out-dir below a file")
        << QStringList{"-o", "file/prints"}
        << "cannot make the folder file/prints: file is a file, not a folder";
    QTest::newRow("dangling link") << QStringList{"--png", "link.png"}
                                   << "%1: cannot write link.png: not writing through a dangling "
                                      "symbolic link";
}

// Every failure line says why, in the system's words where the system refused; no
// "Unknown error", no library remark that explains nothing. Files grow to 64 KiB at most here,
// as on a full disk.
void TestCliFailures::failuresGiveTheirReason()
{
#ifdef Q_OS_UNIX
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QVERIFY(CliFixtures::writeFile(path("file"), "a file, not a folder"));
    QVERIFY(QFile::link(QStringLiteral("missing.png"), path("link.png")));
    const Finished finished =
        run(QStringList{"-w", "600"} + arguments + QStringList{CliFixtures::photo()},
            [](QProcess &process) {
                process.setChildProcessModifier([] {
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{64 << 10, 64 << 10};
                    setrlimit(RLIMIT_FSIZE, &limit);
                });
            });
    QCOMPARE(QString::fromUtf8(finished.errors), QStringLiteral("runeprint-cli: ") +
                                                     line.arg(CliFixtures::photo()) +
                                                     QLatin1Char('\n'));
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(entries(work->path()), QStringList{"file"});
    QVERIFY(!QFileInfo::exists(path("missing.png")));
#else
    QSKIP("sets a Unix limit");
#endif
}

QTEST_GUILESS_MAIN(TestCliFailures)
#include "tst_clifailures.moc"
