#include "clifixtures.h"
#include "jobrunner.h"
#include "progressbar.h"
#include "resultwriter.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using CliFixtures::contents;
using CliFixtures::countingRenderer;
using CliFixtures::entries;
using CliFixtures::PaintLog;
using CliFixtures::parsed;

namespace {

struct RunResult
{
    int exitCode = -1;
    QStringList problems;
    QByteArray standardOutput;
};

RunResult run(const CliOptions &options, const PictureRenderer *renderer = nullptr,
              const std::function<bool()> &stop = {})
{
    RunResult result;
    QBuffer output(&result.standardOutput);
    output.open(QIODevice::WriteOnly);
    ResultWriter writer(&output);
    JobRunner runner(options, writer, [&](const QString &problem) { result.problems << problem; });
    if (renderer)
        runner.setPictureRenderer(*renderer);
    runner.setStopCheck(stop);
    result.exitCode = runner.run();
    return result;
}

QImage flatPicture(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

class TestJobRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void batchGoesOnPastAFailure();
    void unreadablePicture_data();
    void unreadablePicture();
    void largePhotographOpens();
    void pictureTooLarge();
    void unwritableResult();
    void unmakeableFolder_data();
    void unmakeableFolder();
    void pageAloneIsNotPainted_data();
    void pageAloneIsNotPainted();
    void standardOutput_data();
    void standardOutput();
    void stopLeavesNoResult();
    void stopAfterAResultIsWritten_data();
    void stopAfterAResultIsWritten();
    void progressBar_data();
    void progressBar();
    void progressBarWaits();

private:
    QString path(const QString &name) const { return work->filePath(name); }

    std::unique_ptr<QTemporaryDir> work;
};

void TestJobRunner::initTestCase()
{
    QVERIFY(QFile::exists(CliFixtures::photo()));
}

void TestJobRunner::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

// A picture that cannot be read in the middle of a batch: the others are converted exactly as
// they are on their own, the failure is named once, and the exit code tells of it.
void TestJobRunner::batchGoesOnPastAFailure()
{
    QVERIFY(QFile::copy(CliFixtures::photo(), path(QStringLiteral("first.jpg"))));
    QVERIFY(CliFixtures::writeFile(path(QStringLiteral("broken.png")), "not a picture"));
    QVERIFY(CliFixtures::writeFile(
        path(QStringLiteral("third.png")),
        CliFixtures::encoded(flatPicture(90, 60, qRgb(200, 30, 90)), "PNG")));
    const QStringList settings{"--seed", "4711", "-w", "40"};

    const RunResult batch =
        run(parsed(settings + QStringList{"-o", path("batch"), path("first.jpg"),
                                          path("broken.png"), path("third.png")}));
    QCOMPARE(batch.exitCode, int(ExitSomeFailed));
    QCOMPARE(batch.problems,
             QStringList{path("broken.png") +
                         QStringLiteral(": cannot open the picture: Unsupported image format")});
    const QStringList written{"first.html", "first.png", "first.txt",
                              "third.html", "third.png", "third.txt"};
    QCOMPARE(entries(path("batch")), written);

    for (const QString &picture : {QStringLiteral("first.jpg"), QStringLiteral("third.png")}) {
        const RunResult alone =
            run(parsed(settings + QStringList{"-o", path("alone"), path(picture)}));
        QCOMPARE(alone.exitCode, int(ExitSuccess));
        QVERIFY(alone.problems.isEmpty());
    }
    QCOMPARE(entries(path("alone")), written);
    for (const QString &name : written) {
        const QByteArray bytes = contents(path("batch/") + name);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, contents(path("alone/") + name));
    }
}

void TestJobRunner::unreadablePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "missing.jpg" << QByteArray() << "File not found";
    QTest::newRow("text named as a picture")
        << "notes.jpg" << QByteArray("shopping list") << "Unsupported image format";
    QTest::newRow("claims gigapixels")
        << "bomb.jpg" << CliFixtures::jpegClaiming(60000, 60000)
        << "the picture is 60000 x 60000 pixels, more than the 1024 MiB a picture may take once "
           "opened";
}

void TestJobRunner::unreadablePicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    if (!bytes.isEmpty())
        QVERIFY(CliFixtures::writeFile(path(name), bytes));

    const RunResult result =
        run(parsed({"--png", path("out.png"), "--html", path("out.html"), path(name)}));
    QCOMPARE(result.exitCode, int(ExitSomeFailed));
    QCOMPARE(result.problems,
             QStringList{path(name) + QStringLiteral(": cannot open the picture: ") + reason});
    QVERIFY(!QFile::exists(path("out.png")));
    QVERIFY(!QFile::exists(path("out.html")));
}

// 100 megapixels take 381 MiB once opened, more than Qt's own limit allows.
void TestJobRunner::largePhotographOpens()
{
    QVERIFY(CliFixtures::writeFile(path("large.jpg"), CliFixtures::jpegClaiming(10000, 10000)));
    const RunResult result =
        run(parsed({"-w", "4", "--ascii", path("out.txt"), path("large.jpg")}));
    QCOMPARE(result.problems, QStringList());
    QCOMPARE(result.exitCode, int(ExitSuccess));
    // Past its few real pixels the file decodes to middle gray.
    const QByteArray text = contents(path("out.txt"));
    QVERIFY(!text.isEmpty());
    QCOMPARE(text, QByteArray("oooo\n").repeated(text.count('\n')));
}

// A runeprint picture past the size limit is reported; the page and the text are still
// written, and an older picture file of that name stays as it was.
void TestJobRunner::pictureTooLarge()
{
    QVERIFY(CliFixtures::writeFile(
        path("flat.png"), CliFixtures::encoded(flatPicture(100, 10, qRgb(1, 2, 3)), "PNG")));
    QVERIFY(CliFixtures::writeFile(path("out.png"), "older picture"));

    const RunResult result =
        run(parsed({"-w", "3000", "-f", "Enormous", "--png", path("out.png"), "--html",
                    path("out.html"), "--ascii", path("out.txt"), path("flat.png")}));
    QCOMPARE(result.exitCode, int(ExitSomeFailed));
    QCOMPARE(result.problems,
             QStringList{path("flat.png") +
                         QStringLiteral(": cannot make the runeprint picture: size too large "
                                        "(>32768 pixels); try a smaller --width or --font-size")});
    QCOMPARE(contents(path("out.png")), QByteArray("older picture"));
    QVERIFY(contents(path("out.html")).contains("<font color=</font><font color=#010203>"));
    QVERIFY(contents(path("out.txt")).startsWith(QByteArray(3000, 'M') + '\n'));
    QCOMPARE(entries(work->path()), (QStringList{"flat.png", "out.html", "out.png", "out.txt"}));
}

void TestJobRunner::unwritableResult()
{
    QVERIFY(CliFixtures::writeFile(path("file"), "a file, not a folder"));
    const RunResult result = run(parsed({"-w", "20", "--png", path("file/out.png"), "--ascii",
                                         path("out.txt"), CliFixtures::photo()}));
    QCOMPARE(result.exitCode, int(ExitSomeFailed));
    QCOMPARE(result.problems.size(), 1);
    QVERIFY2(result.problems[0].startsWith(CliFixtures::photo() +
                                           QStringLiteral(": cannot write ") +
                                           path("file/out.png") + QStringLiteral(": ")),
             qPrintable(result.problems[0]));
    QVERIFY(!contents(path("out.txt")).isEmpty());
    QCOMPARE(entries(work->path()), (QStringList{"file", "out.txt"}));
}

void TestJobRunner::unmakeableFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason"); // %1: the work folder
    QTest::newRow("a file of that name") << "file"
                                         << "%1/file is a file, not a folder";
    QTest::newRow("below a file") << "file/prints"
                                  << "%1/file is a file, not a folder";
    QTest::newRow("name too long")
        << QString(300, QLatin1Char('n')) << qt_error_string(ENAMETOOLONG);
}

void TestJobRunner::unmakeableFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QVERIFY(CliFixtures::writeFile(path("file"), "a file, not a folder"));
    const RunResult result = run(parsed({"-o", path(folder), CliFixtures::photo()}));
    QCOMPARE(result.exitCode, int(ExitSomeFailed));
    QCOMPARE(result.problems, QStringList{QStringLiteral("cannot make the folder %1: %2")
                                              .arg(path(folder), reason.arg(work->path()))});
    QCOMPARE(entries(work->path()), QStringList{"file"});
}

void TestJobRunner::pageAloneIsNotPainted_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("pictureMade");

    QTest::newRow("sequence") << QStringList{"-s", "-c", "abc", "-w", "31"} << true;
    QTest::newRow("random") << QStringList{"-c", "0123456789", "--seed", "812", "-w", "57"} << true;
    QTest::newRow("random, the window's characters") << QStringList{"--seed", "0"} << true;
    QTest::newRow("one character") << QStringList{"-c", "x", "-w", "12"} << true;
    QTest::newRow("outside the BMP, in sequence")
        << QStringList{"-s", "-c",
                       QString::fromUtf8("\xF0\x9F\x98\x80"
                                         "a"),
                       "-w", "9"}
        << true;
    // The picture would pass the size limit: it takes no characters, and the page starts at
    // the first.
    QTest::newRow("picture too large")
        << QStringList{"-s", "-c", "ab", "-w", "3000", "-f", "32"} << false;
}

// Asked for the page alone, the converter paints no picture, yet the page's characters go on
// from where the picture would have stopped, as with both results.
void TestJobRunner::pageAloneIsNotPainted()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, pictureMade);

    PaintLog both;
    const PictureRenderer bothRenderer = countingRenderer(&both);
    const RunResult withPicture =
        run(parsed(settings + QStringList{"--seed", "99", "--png", path("both.png"), "--html",
                                          path("both.html"), CliFixtures::photo()}),
            &bothRenderer);
    QCOMPARE(withPicture.exitCode, int(pictureMade ? ExitSuccess : ExitSomeFailed));
    // The counting renderer is the one that paints when the picture is asked for.
    QCOMPARE(both.allocations, pictureMade ? 1 : 0);
    QCOMPARE(both.rowsPainted > 0, pictureMade);

    PaintLog alone;
    const PictureRenderer aloneRenderer = countingRenderer(&alone);
    const RunResult pageOnly =
        run(parsed(settings +
                   QStringList{"--seed", "99", "--html", path("alone.html"), CliFixtures::photo()}),
            &aloneRenderer);
    QCOMPARE(pageOnly.problems, QStringList());
    QCOMPARE(pageOnly.exitCode, int(ExitSuccess));
    QCOMPARE(alone.allocations, 0);
    QCOMPARE(alone.rowsPainted, 0);
    const QByteArray page = contents(path("alone.html"));
    QVERIFY(page.contains("<!-- IMAGE ENDS HERE -->"));
    QCOMPARE(page, contents(path("both.html")));
}

void TestJobRunner::standardOutput_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("ASCII art") << "--ascii"
                               << "out.txt";
    QTest::newRow("page") << "--html"
                          << "out.html";
    QTest::newRow("PNG") << "--png"
                         << "out.png";
    QTest::newRow("BMP") << "--bmp"
                         << "out.bmp";
}

// "-" gives standard output the very bytes that the file gets.
void TestJobRunner::standardOutput()
{
    QFETCH(QString, option);
    QFETCH(QString, fileName);
    const QStringList settings{"-s", "-w", "33"};

    const RunResult toFile =
        run(parsed(settings + QStringList{option, path(fileName), CliFixtures::photo()}));
    QCOMPARE(toFile.exitCode, int(ExitSuccess));
    QVERIFY(toFile.standardOutput.isEmpty());
    const RunResult piped = run(parsed(settings + QStringList{option, "-", CliFixtures::photo()}));
    QCOMPARE(piped.exitCode, int(ExitSuccess));
    QVERIFY(!piped.standardOutput.isEmpty());
    QCOMPARE(piped.standardOutput, contents(path(fileName)));
}

// Stopped while the picture is painted: nothing is written and the run says why.
void TestJobRunner::stopLeavesNoResult()
{
    QVERIFY(QFile::copy(CliFixtures::photo(), path("first.jpg")));
    QVERIFY(QFile::copy(CliFixtures::photo(), path("second.jpg")));
    int polls = 0;
    const RunResult result =
        run(parsed({"-o", path("prints"), path("first.jpg"), path("second.jpg")}), nullptr,
            [&] { return ++polls > 2; });
    QCOMPARE(result.exitCode, int(ExitInterrupted));
    QCOMPARE(result.problems, QStringList{"interrupted"});
    QVERIFY(polls > 2);
    QCOMPARE(entries(path("prints")), QStringList());
}

void TestJobRunner::stopAfterAResultIsWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("the only result") << QStringList{"--ascii", "out.txt"} << int(ExitSuccess);
    QTest::newRow("one of two") << QStringList{"--ascii", "out.txt", "--html", "out.html"}
                                << int(ExitInterrupted);
}

// A stop that comes once a result has taken its place does not undo it: the run is
// interrupted only when a result is left out.
void TestJobRunner::stopAfterAResultIsWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    for (QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("out.")))
            argument = path(argument);
    }
    const auto anyWritten = [&] { return !entries(work->path()).isEmpty(); };
    const RunResult result =
        run(parsed(QStringList{"-w", "20"} + arguments + QStringList{CliFixtures::photo()}),
            nullptr, anyWritten);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.problems, exitCode == ExitSuccess ? QStringList() : QStringList{"interrupted"});
    const QStringList written = entries(work->path());
    QCOMPARE(written.size(), 1);
    QVERIFY(!contents(path(written[0])).isEmpty());
}

void TestJobRunner::progressBar_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<int>>("rowsDone"); // of 8
    QTest::addColumn<QString>("drawn");

    const QString erase = QStringLiteral("\r\x1b[K");
    QTest::newRow("each share once")
        << "photo.jpg: picture" << QList<int>{1, 1, 8}
        << "\rphoto.jpg: picture [###                           ]  12%"
           "\rphoto.jpg: picture [##############################] 100%" +
               erase;
    QTest::newRow("long label keeps its end")
        << "a-very-long-folder-name/another-long-name.jpg: picture" << QList<int>{4}
        << "\r...r-name/another-long-name.jpg: picture [###############               ]  50%" +
               erase;
    QTest::newRow("no rows yet") << "photo.jpg: picture" << QList<int>() << "";
}

void TestJobRunner::progressBar()
{
    QFETCH(QString, label);
    QFETCH(QList<int>, rowsDone);
    QFETCH(QString, drawn);
    QByteArray terminal;
    QBuffer buffer(&terminal);
    buffer.open(QIODevice::WriteOnly);
    ProgressBar bar(&buffer, 0);

    const Progress progress = bar.stage(label);
    progress.start(5, 8);
    for (int rows : rowsDone)
        QVERIFY(progress.stepDone(rows));
    bar.clear();
    QCOMPARE(QString::fromUtf8(terminal), drawn);
}

// A stage shorter than the delay leaves the terminal alone.
void TestJobRunner::progressBarWaits()
{
    QByteArray terminal;
    QBuffer buffer(&terminal);
    buffer.open(QIODevice::WriteOnly);
    ProgressBar bar(&buffer, 60000);
    const Progress progress = bar.stage(QStringLiteral("photo.jpg: picture"));
    progress.start(5, 8);
    for (int rows = 1; rows <= 8; ++rows)
        progress.stepDone(rows);
    bar.clear();
    QVERIFY(terminal.isEmpty());
}

QTEST_MAIN(TestJobRunner)
#include "tst_jobrunner.moc"
