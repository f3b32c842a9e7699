// SPDX-License-Identifier: GPL-3.0-or-later
#include "batchbudget.h"
#include "clifixtures.h"
#include "jobrunner.h"
#include "progressbar.h"
#include "resultwriter.h"
#include "runprogress.h"
#include "testanimations.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <memory>

using CliFixtures::contents;
using CliFixtures::countingRenderer;
using CliFixtures::entries;
using CliFixtures::PaintLog;
using CliFixtures::parsed;

namespace {

// What one run of the JobRunner leaves behind: the exit code it returned, each problem in the
// order it was reported, and the bytes its results sent to standard output. Tests compare the
// problems as whole ordered lists, so the order the runner reports them in matters.
struct RunResult
{
    // Stays -1 only until run() assigns the runner's exit code. The tests compare it with
    // ExitSuccess, ExitSomeFailed or ExitInterrupted.
    int exitCode = -1;
    QStringList problems;
    // Filled through the QBuffer set up in run(). It holds what a result named "-" would have put
    // on standard output.
    QByteArray standardOutput;
};

// Runs one JobRunner over the parsed options. A ResultWriter is set up over an in-memory buffer,
// so "-" results land in the returned struct and not on the test's own standard output. Problems
// arrive through a callback and are appended in order. A renderer is installed only when one is
// given. The stop check is handed over as is, even when empty. The tests decide where a run stops
// by what this callback returns.
RunResult run(const CliOptions &options, const PictureRenderer *renderer = nullptr,
              const std::function<bool()> &stop = {})
{
    // The buffer below writes straight into result.standardOutput, so the bytes are already in
    // place when result is returned. The buffer and the writer end with this function.
    RunResult result;
    QBuffer output(&result.standardOutput);
    // A ResultWriter needs a device that is open for writing. WriteOnly truncates the array, which
    // is empty here anyway.
    output.open(QIODevice::WriteOnly);
    ResultWriter writer(&output);
    // The lambda captures result by reference. That holds because the runner never outlives this
    // function.
    JobRunner runner(options, writer, [&](const QString &problem) { result.problems << problem; });
    if (renderer)
        runner.setPictureRenderer(*renderer);
    runner.setStopCheck(stop);
    // Blocks until the whole batch has finished or stopped. All the checks in the tests read
    // result only after this returns.
    result.exitCode = runner.run();
    return result;
}

// Every pixel gets the one colour, so the converted results are predictable. For example, qRgb(1,
// 2, 3) appears as #010203 in the page.
QImage flatPicture(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

// Checks the batch converter through run(): failures and their order, results that cannot be
// written, stops part way, and output to standard output. It also checks the progress bar, the
// run's share of progress and the memory budget for starting pictures. init() gives each test and
// data row its own empty temporary folder, so the entries() checks see only that test's files.
class TestJobRunner : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all the tests. Nearly every test copies or converts the fixture photo, so a
    // missing photo fails early here.
    void initTestCase();
    // Runs before each test function and each data row. Replacing the old QTemporaryDir destroys
    // it, and by default that removes its folder and everything in it.
    void init();

    void batchMatchesOneAtATime_data();
    void batchMatchesOneAtATime();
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
    void interruptedBatchLeavesNoPartialFile_data();
    void interruptedBatchLeavesNoPartialFile();
    void stopAfterAResultIsWritten_data();
    void stopAfterAResultIsWritten();
    void interruptedAnimationLeavesNoPartialFile_data();
    void interruptedAnimationLeavesNoPartialFile();
    void progressBar_data();
    void progressBar();
    void progressBarWaits();
    void runProgress();
    void budget_data();
    void budget();
    void budgetEstimate();

private:
    // An absolute path inside the current temporary folder. A name with slashes, such as
    // "batch/blocked.html", gives a nested path; no folder is made for it.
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

// Each row runs the same six-picture batch with a different -j value. An empty list leaves the
// default, which the row name says is one per core.
void TestJobRunner::batchMatchesOneAtATime_data()
{
    QTest::addColumn<QStringList>("atOnce");

    QTest::newRow("one per core") << QStringList();
    QTest::newRow("one at a time") << QStringList{"-j", "1"};
    QTest::newRow("two") << QStringList{"-j", "2"};
    // Nine workers for six pictures: the runner must cope with more workers than jobs.
    QTest::newRow("more than the pictures") << QStringList{"-j", "9"};
}

// Pictures that cannot be read or written among others in a batch: the others are converted
// exactly as they are on their own, each failure is named once, in the order of the pictures
// given even where a later picture fails long before an earlier one, and the exit code tells
// of them.
void TestJobRunner::batchMatchesOneAtATime()
{
    QFETCH(QStringList, atOnce);
    QVERIFY(QFile::copy(CliFixtures::photo(), path("first.jpg")));
    // Text bytes under a PNG name. This is the failure reported as "Unsupported image format".
    QVERIFY(CliFixtures::writeFile(path("broken.png"), "not a picture"));
    QVERIFY(CliFixtures::writeFile(
        path("third.png"), CliFixtures::encoded(flatPicture(90, 60, qRgb(200, 30, 90)), "PNG")));
    // A good photo whose page result alone is blocked by the folder made below. Its picture and
    // its text must still be written.
    QVERIFY(QFile::copy(CliFixtures::photo(), path("blocked.jpg")));
    // Written and then removed at once, so the path names a file that is gone by the time the run
    // starts: "File not found".
    QVERIFY(CliFixtures::writeFile(path("missing.png"), "gone before the run"));
    QVERIFY(QFile::remove(path("missing.png")));
    QVERIFY(CliFixtures::writeFile(
        path("sixth.png"), CliFixtures::encoded(flatPicture(300, 20, qRgb(10, 230, 40)), "PNG")));
    // A folder where the page of "blocked" goes: that one result cannot be written.
    QVERIFY(QDir().mkpath(path("batch/blocked.html/inside")));
    // The fixed seed makes the random characters the same in every run, which lets the batch
    // results be compared byte for byte with the pictures converted alone.
    const QStringList settings{"--seed", "4711", "-w", "60"};
    const QStringList pictures{path("first.jpg"),   path("broken.png"),  path("third.png"),
                               path("blocked.jpg"), path("missing.png"), path("sixth.png")};

    const RunResult batch =
        run(parsed(settings + atOnce + QStringList{"-o", path("batch")} + pictures));
    // Three of the six pictures fail, so the whole run reports some failed, not success.
    QCOMPARE(batch.exitCode, int(ExitSomeFailed));
    // Problems follow the order the pictures were given: broken (second), blocked (fourth),
    // missing (fifth). This holds even though "missing" fails at opening, long before "blocked"
    // reaches its write.
    QCOMPARE(batch.problems.size(), 3);
    QCOMPARE(batch.problems[0],
             path("broken.png") +
                 QStringLiteral(": cannot open the picture: Unsupported image format"));
    // The system's reason for the failed write varies, so only the part up to it is compared.
    QVERIFY2(batch.problems[1].startsWith(path("blocked.jpg") + QStringLiteral(": cannot write ") +
                                          path("batch/blocked.html") + QStringLiteral(": ")),
             qPrintable(batch.problems[1]));
    QCOMPARE(batch.problems[2],
             path("missing.png") + QStringLiteral(": cannot open the picture: File not found"));
    // Four good pictures times page, picture and text make twelve names. "blocked.html" is the
    // folder made above, not a page.
    const QStringList written{"blocked.html", "blocked.png", "blocked.txt", "first.html",
                              "first.png",    "first.txt",   "sixth.html",  "sixth.png",
                              "sixth.txt",    "third.html",  "third.png",   "third.txt"};
    QCOMPARE(entries(path("batch")), written);

    // Each picture that can be converted is run alone with one worker into "alone". There,
    // blocked.jpg has nothing in the way, so all of its results are written.
    for (const char *picture : {"first.jpg", "third.png", "blocked.jpg", "sixth.png"}) {
        const RunResult alone =
            run(parsed(settings + QStringList{"-j", "1", "-o", path("alone"), path(picture)}));
        QCOMPARE(alone.exitCode, int(ExitSuccess));
        QVERIFY(alone.problems.isEmpty());
    }
    QCOMPARE(entries(path("alone")), written);
    for (const QString &name : written) {
        // In the batch this name is the blocking folder, so there is no page to compare.
        if (name == QLatin1String("blocked.html"))
            continue;
        const QByteArray bytes = contents(path("batch/") + name);
        // Without this check, two empty reads would compare equal and hide a missing result.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(bytes, contents(path("alone/") + name));
    }
}

void TestJobRunner::unreadablePicture_data()
{
    QTest::addColumn<QString>("name");
    // An empty value means the file is never written, which gives the "missing" case.
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "missing.jpg" << QByteArray() << "File not found";
    QTest::newRow("text named as a picture")
        << "notes.jpg" << QByteArray("shopping list") << "Unsupported image format";
    // A JPEG header that claims 60000 x 60000 pixels. At 4 bytes a pixel that is 14.4 billion
    // bytes, about 13733 MiB, past the 1024 MiB limit, so the picture is refused before it is
    // decoded.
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

    // Both a picture and a page are asked for. The checks below show that a picture that cannot be
    // opened gives neither, and only one problem.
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
    // 10000 x 10000 is 100 million pixels. At 4 bytes each that is about 381 MiB, under the
    // runner's 1024 MiB limit. Width 4 keeps the text small.
    QVERIFY(CliFixtures::writeFile(path("large.jpg"), CliFixtures::jpegClaiming(10000, 10000)));
    const RunResult result =
        run(parsed({"-w", "4", "--ascii", path("out.txt"), path("large.jpg")}));
    QCOMPARE(result.problems, QStringList());
    QCOMPARE(result.exitCode, int(ExitSuccess));
    // Past its few real pixels the file decodes to middle gray.
    const QByteArray text = contents(path("out.txt"));
    QVERIFY(!text.isEmpty());
    // The line count is taken from the text itself, so only the content of each row is fixed: four
    // characters, as many as -w 4 asks for.
    QCOMPARE(text, QByteArray("oooo\n").repeated(text.count('\n')));
}

// A runeprint picture past the size limit is reported; the page and the text are still
// written, and an older picture file of that name stays as it was.
void TestJobRunner::pictureTooLarge()
{
    QVERIFY(CliFixtures::writeFile(
        path("flat.png"), CliFixtures::encoded(flatPicture(100, 10, qRgb(1, 2, 3)), "PNG")));
    // The existing bytes show whether the failed picture replaced the file or left it alone.
    QVERIFY(CliFixtures::writeFile(path("out.png"), "older picture"));

    // A width of 3000 with the "Enormous" font makes the runeprint picture pass the 32768-pixel
    // limit named in the problem. The page and the text do not depend on that size.
    const RunResult result =
        run(parsed({"-w", "3000", "-f", "Enormous", "--png", path("out.png"), "--html",
                    path("out.html"), "--ascii", path("out.txt"), path("flat.png")}));
    QCOMPARE(result.exitCode, int(ExitSomeFailed));
    QCOMPARE(result.problems,
             QStringList{path("flat.png") +
                         QStringLiteral(": cannot make the runeprint picture: size too large "
                                        "(>32768 pixels); try a smaller --width or --font-size")});
    QCOMPARE(contents(path("out.png")), QByteArray("older picture"));
    // The flat colour qRgb(1, 2, 3) appears in the page as #010203.
    QVERIFY(contents(path("out.html")).contains("<font color=</font><font color=#010203>"));
    // The first line of the text holds 3000 characters, one for each column asked for with -w.
    QVERIFY(contents(path("out.txt")).startsWith(QByteArray(3000, 'M') + '\n'));
    // Only these four names remain in the folder, so no part-written or temporary file is left
    // behind by the failed picture.
    QCOMPARE(entries(work->path()), (QStringList{"flat.png", "out.html", "out.png", "out.txt"}));
}

// "file" is a plain file, so a result below it cannot be created. The text result is still
// written, and the run reports only the one failure.
void TestJobRunner::unwritableResult()
{
    QVERIFY(CliFixtures::writeFile(path("file"), "a file, not a folder"));
    const RunResult result = run(parsed({"-w", "20", "--png", path("file/out.png"), "--ascii",
                                         path("out.txt"), CliFixtures::photo()}));
    QCOMPARE(result.exitCode, int(ExitSomeFailed));
    QCOMPARE(result.problems.size(), 1);
    // The system's reason is not compared, as it varies; only the prefix naming the photo and the
    // target is checked.
    QVERIFY2(result.problems[0].startsWith(CliFixtures::photo() +
                                           QStringLiteral(": cannot write ") +
                                           path("file/out.png") + QStringLiteral(": ")),
             qPrintable(result.problems[0]));
    QVERIFY(!contents(path("out.txt")).isEmpty());
    // out.png was never made, and nothing else was left in the folder.
    QCOMPARE(entries(work->path()), (QStringList{"file", "out.txt"}));
}

void TestJobRunner::unmakeableFolder_data()
{
    QTest::addColumn<QString>("folder");
    // The %1 is filled with the work folder in unmakeableFolder, since the temporary path is only
    // known at run time.
    QTest::addColumn<QString>("reason"); // %1: the work folder
    QTest::newRow("a file of that name") << "file"
                                         << "%1/file is a file, not a folder";
    QTest::newRow("below a file") << "file/prints"
                                  << "%1/file is a file, not a folder";
    // A 300-character name. The expected reason is the system's own text for ENAMETOOLONG, as
    // qt_error_string gives it.
    QTest::newRow("name too long")
        << QString(300, QLatin1Char('n')) << qt_error_string(ENAMETOOLONG);
}

void TestJobRunner::unmakeableFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QVERIFY(CliFixtures::writeFile(path("file"), "a file, not a folder"));
    // When the output folder cannot be made, the problem names the folder without a picture
    // prefix, and no picture is converted.
    const RunResult result = run(parsed({"-o", path(folder), CliFixtures::photo()}));
    QCOMPARE(result.exitCode, int(ExitSomeFailed));
    QCOMPARE(result.problems, QStringList{QStringLiteral("cannot make the folder %1: %2")
                                              .arg(path(folder), reason.arg(work->path()))});
    // Nothing new is left in the work folder: not the output folder, and not a part of it.
    QCOMPARE(entries(work->path()), QStringList{"file"});
}

void TestJobRunner::pageAloneIsNotPainted_data()
{
    QTest::addColumn<QStringList>("settings");
    // Whether the run that asks for both the picture and the page makes a picture. It is false
    // where the picture would pass the size limit.
    QTest::addColumn<bool>("pictureMade");

    QTest::newRow("sequence") << QStringList{"-s", "-c", "abc", "-w", "31"} << true;
    QTest::newRow("random") << QStringList{"-c", "0123456789", "--seed", "812", "-w", "57"} << true;
    // There is no -c here, so the characters come from the defaults, which the row name says are
    // the window's.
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
    // The "--seed 99" and the outputs come after the row's settings. The same options are repeated
    // for the page-only run below, so only the asked-for results differ between the two runs.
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
    // Asked for the page alone, the counting renderer must see no allocation and no painted rows.
    QCOMPARE(alone.allocations, 0);
    QCOMPARE(alone.rowsPainted, 0);
    const QByteArray page = contents(path("alone.html"));
    // The marker shows that the page has its full layout, not an empty or shortened one.
    QVERIFY(page.contains("<!-- IMAGE ENDS HERE -->"));
    // The same bytes as the page written next to the picture: the characters continue from the
    // same point in both runs.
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

    // Written to a named file, standard output must stay empty.
    const RunResult toFile =
        run(parsed(settings + QStringList{option, path(fileName), CliFixtures::photo()}));
    QCOMPARE(toFile.exitCode, int(ExitSuccess));
    QVERIFY(toFile.standardOutput.isEmpty());
    // The same settings with "-" as the target. The buffered standard output must equal the file's
    // bytes exactly.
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
    // The number of times the runner has asked whether to stop. The check returns true from the
    // third call on.
    int polls = 0;
    const RunResult result =
        run(parsed({"-o", path("prints"), path("first.jpg"), path("second.jpg")}), nullptr,
            [&] { return ++polls > 2; });
    QCOMPARE(result.exitCode, int(ExitInterrupted));
    // The only problem is "interrupted", with no picture prefix, even though two pictures were
    // queued.
    QCOMPARE(result.problems, QStringList{"interrupted"});
    // The runner kept asking until the check said stop.
    QVERIFY(polls > 2);
    // Neither picture's results were written, not even part of them.
    QCOMPARE(entries(path("prints")), QStringList());
}

// Stopped at points all through a batch: the results written before the stop are whole, the
// very bytes of a run without a stop, and the result being written is left out, with no part
// of it anywhere.
void TestJobRunner::interruptedBatchLeavesNoPartialFile_data()
{
    // The full run counts every stop question. Each row then stops the same batch after that share
    // of them.
    QTest::addColumn<int>("share"); // of the questions a whole run asks, in percent

    QTest::newRow("at once") << 0;
    QTest::newRow("early") << 10;
    QTest::newRow("half way") << 50;
    QTest::newRow("near the end") << 90;
}

void TestJobRunner::interruptedBatchLeavesNoPartialFile()
{
    QFETCH(int, share);
    QStringList pictures;
    for (const char *name : {"one.jpg", "two.jpg", "three.jpg", "four.jpg", "five.jpg"}) {
        QVERIFY(QFile::copy(CliFixtures::photo(), path(name)));
        pictures << path(name);
    }
    // Five result types for five pictures: 25 files in a full run.
    const QStringList settings{"--seed", "7", "-w", "150", "-t", "png,bmp,html,svg,txt"};
    // The stop check may be called by several workers at once, so the count is atomic.
    std::atomic<int> questions{0};
    const RunResult whole =
        run(parsed(settings + QStringList{"-o", path("whole")} + pictures), nullptr, [&] {
            ++questions;
            return false;
        });
    QCOMPARE(whole.exitCode, int(ExitSuccess));
    QCOMPARE(entries(path("whole")).size(), 25);

    // The stop point is the share of the full run's count, at least 1. For example, 200 questions
    // at 10% stop at the 20th; at 0% they stop at the first.
    const int stopAt = std::max(1, questions * share / 100);
    std::atomic<int> asked{0};
    const RunResult stopped = run(parsed(settings + QStringList{"-o", path("stopped")} + pictures),
                                  nullptr, [&] { return ++asked >= stopAt; });
    QCOMPARE(stopped.exitCode, int(ExitInterrupted));
    QVERIFY(!stopped.problems.isEmpty());
    QCOMPARE(stopped.problems.constLast(), QStringLiteral("interrupted"));
    const QStringList written = entries(path("stopped"));
    if (share == 0)
        QCOMPARE(written, QStringList());
    // At 90% the stop comes late enough that at least one result must already be in place.
    if (share == 90)
        QVERIFY2(!written.isEmpty(), "the stop came before anything was written");
    // Every file that was written exists in the full run and has its exact bytes, so no file is
    // partly written.
    for (const QString &name : written) {
        QVERIFY2(QFile::exists(path("whole/") + name), qPrintable(name));
        QVERIFY2(contents(path("stopped/") + name) == contents(path("whole/") + name),
                 qPrintable(name + QStringLiteral(" differs from the whole run's")));
    }
}

void TestJobRunner::stopAfterAResultIsWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("the only result") << QStringList{"--ascii", "out.txt"};
    QTest::newRow("one of two") << QStringList{"--ascii", "out.txt", "--html", "out.html"};
}

// A stop that comes once a result has taken its place does not undo it: the run is
// interrupted only when a result is left out. Results are written side by side, so the second
// of two may or may not be in place when the stop comes; the exit code must say which.
void TestJobRunner::stopAfterAResultIsWritten()
{
    QFETCH(QStringList, arguments);
    // Each output takes an option and a file name, so there is one output for every pair of
    // arguments.
    const int outputs = int(arguments.size() / 2);
    // Turns the bare file names into paths in the work folder, where the stop check looks for
    // them.
    for (QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("out.")))
            argument = path(argument);
    }
    // Says stop as soon as any file appears in the work folder. The stop then comes right after
    // the first result is in place.
    const auto anyWritten = [&] { return !entries(work->path()).isEmpty(); };
    const RunResult result =
        run(parsed(QStringList{"-w", "20"} + arguments + QStringList{CliFixtures::photo()}),
            nullptr, anyWritten);
    const QStringList written = entries(work->path());
    QVERIFY(!written.isEmpty());
    for (const QString &name : written)
        QVERIFY2(!contents(path(name)).isEmpty(), qPrintable(name));
    // For example, with two outputs and only the text written, the page was left out, so the run
    // must be interrupted.
    const bool leftOut = written.size() < outputs;
    QCOMPARE(result.exitCode, int(leftOut ? ExitInterrupted : ExitSuccess));
    QCOMPARE(result.problems, leftOut ? QStringList{"interrupted"} : QStringList());
}

void TestJobRunner::interruptedAnimationLeavesNoPartialFile_data()
{
    QTest::addColumn<int>("share"); // of the questions a whole run asks, in percent

    QTest::newRow("at once") << 0;
    QTest::newRow("early") << 10;
    QTest::newRow("half way") << 50;
    QTest::newRow("near the end") << 95;
}

// An animation's results written a frame at a time are all or nothing, as every result is:
// stopped at any point, what is there is the whole run's, and what is not is left out.
void TestJobRunner::interruptedAnimationLeavesNoPartialFile()
{
    QFETCH(int, share);
    QString problem;
    // Eight frames of 40 each with loop 0, all at 60 x 40 pixels.
    const QString animation = TestAnimations::make(path("moving.gif"), "GIF", QSize(60, 40), 0,
                                                   {40, 40, 40, 40, 40, 40, 40, 40}, &problem);
    QVERIFY2(!animation.isEmpty(), qPrintable(problem));
    // The results name their own files inside these folders, with no -o, so the folders must exist
    // first.
    QVERIFY(QDir().mkpath(path("whole")) && QDir().mkpath(path("stopped")));
    // Builds the same options for either folder, so the two runs differ only in where they write.
    // Frame 3 is asked for.
    const auto arguments = [&](const QString &folder) {
        return parsed({"--seed", "7", "-w", "40", "--png", path(folder + "/a.png"), "--ansi",
                       path(folder + "/a.ans"), "--jpg", path(folder + "/a.jpg"), "--frame", "3",
                       animation});
    };
    std::atomic<int> questions{0};
    const RunResult whole = run(arguments(QStringLiteral("whole")), nullptr, [&] {
        ++questions;
        return false;
    });
    QCOMPARE(whole.exitCode, int(ExitSuccess));
    QCOMPARE(entries(path("whole")), (QStringList{"a.ans", "a.jpg", "a.png"}));

    const int stopAt = std::max(1, questions * share / 100);
    std::atomic<int> asked{0};
    const RunResult stopped =
        run(arguments(QStringLiteral("stopped")), nullptr, [&] { return ++asked >= stopAt; });
    const QStringList written = entries(path("stopped"));
    // All three results written means the stop came too late to leave any out, so the run counts
    // as a success.
    QCOMPARE(stopped.exitCode, int(written.size() < 3 ? ExitInterrupted : ExitSuccess));
    QCOMPARE(stopped.problems,
             written.size() < 3 ? QStringList{QStringLiteral("interrupted")} : QStringList());
    if (share == 0)
        QCOMPARE(written, QStringList());
    for (const QString &name : written)
        QVERIFY2(contents(path("stopped/") + name) == contents(path("whole/") + name),
                 qPrintable(name + QStringLiteral(" differs from the whole run's")));
}

void TestJobRunner::progressBar_data()
{
    using Shown = QPair<QString, int>;
    // Each step is a label and a percent passed to show(), in order.
    QTest::addColumn<QList<Shown>>("shown");
    QTest::addColumn<QString>("drawn");

    // A carriage return and erase-to-line-end. clear() writes it after a bar that was drawn, and a
    // shorter label gets it before its own bar.
    const QString erase = QStringLiteral("\r\x1b[K");
    // The repeated 12% draws nothing new. The bar is 30 characters wide: 12% gives 3 marks (3.6
    // rounded down), and 100% gives 30.
    QTest::newRow("each share once")
        << QList<Shown>{{"photo.jpg: picture", 12},
                        {"photo.jpg: picture", 12},
                        {"photo.jpg: picture", 100}}
        << "\rphoto.jpg: picture [###                           ]  12%"
           "\rphoto.jpg: picture [##############################] 100%" +
               erase;
    // A label too long for the line is cut from its start, behind "...", so the file name's end
    // stays visible. 50% fills 15 of the 30 places.
    QTest::newRow("long label keeps its end")
        << QList<Shown>{{"a-very-long-folder-name/another-long-name.jpg: picture", 50}}
        << "\r...r-name/another-long-name.jpg: picture [###############               ]  50%" +
               erase;
    QTest::newRow("shorter label clears the longer")
        << QList<Shown>{{"1/2 first.jpg: picture", 10}, {"1/2 b.jpg: page", 60}}
        << "\r1/2 first.jpg: picture [###                           ]  10%" + erase +
               "\r1/2 b.jpg: page [##################            ]  60%" + erase;
    // A bar that never showed anything writes nothing, not even the erase.
    QTest::newRow("nothing shown") << QList<Shown>() << "";
}

void TestJobRunner::progressBar()
{
    using Shown = QPair<QString, int>;
    QFETCH(QList<Shown>, shown);
    QFETCH(QString, drawn);
    QByteArray terminal;
    QBuffer buffer(&terminal);
    buffer.open(QIODevice::WriteOnly);
    // A delay of 0 draws from the first show(). progressBarWaits gives the opposite case.
    ProgressBar bar(&buffer, 0);
    for (const Shown &step : shown)
        bar.show(step.first, step.second);
    bar.clear();
    QCOMPARE(QString::fromUtf8(terminal), drawn);
}

// A run shorter than the delay leaves the terminal alone.
void TestJobRunner::progressBarWaits()
{
    QByteArray terminal;
    QBuffer buffer(&terminal);
    buffer.open(QIODevice::WriteOnly);
    // A delay far longer than this loop takes, so every show() and the final clear() fall inside
    // it.
    ProgressBar bar(&buffer, 60000);
    for (int percent = 0; percent <= 100; percent += 10)
        bar.show(QStringLiteral("photo.jpg: picture"), percent);
    bar.clear();
    QVERIFY(terminal.isEmpty());
}

// The bar's share over the pictures and the stages of each: a stage under way counts by its
// rows, a finished picture wholly, whatever of it never ran.
void TestJobRunner::runProgress()
{
    // Three pictures, which the "0/3" label counts. Each value is that picture's number of stages,
    // as the percentages below trace.
    RunProgress progress({2, 4, 2});
    QCOMPARE(progress.percent(), 0);
    const int picture = progress.begin(0, QStringLiteral("a.jpg: picture"));
    QCOMPARE(progress.label(), QStringLiteral("0/3 "));
    const Progress painting = progress.progress(picture);
    painting.start(10, 8);
    QCOMPARE(progress.label(), QStringLiteral("0/3 a.jpg: picture"));
    // With 8 rows, 4 is half of the first stage. Half of one stage of two is a quarter of the
    // first picture's third: 8.33, shown as 8.
    painting.stepDone(4); // a quarter of the first picture
    QCOMPARE(progress.percent(), 8);
    progress.end(picture);
    const int page = progress.begin(1, QStringLiteral("b.jpg: page"));
    progress.progress(page).start(1, 2); // of the second, nothing yet
    // Ending the first stage completes half of the first picture, 16.67, shown as 16. A stage that
    // has started but done no rows adds nothing.
    QCOMPARE(progress.percent(), 16);
    QCOMPARE(progress.label(), QStringLiteral("0/3 b.jpg: page"));
    progress.finish(0);
    progress.finish(2);
    // Two pictures finished wholly is two thirds, shown as 66. A finished picture counts in full
    // even where its later stages never ran.
    QCOMPARE(progress.percent(), 66);
    QCOMPARE(progress.label(), QStringLiteral("2/3 b.jpg: page"));
    // A file written to standard output has no label; the last one stays.
    const int output = progress.begin(1, QString());
    progress.progress(output).start(1, 1);
    QCOMPARE(progress.label(), QStringLiteral("2/3 b.jpg: page"));
    progress.finish(1);
    QCOMPARE(progress.percent(), 100);

    // With a single picture, the label has no count before it.
    RunProgress one({3});
    const Progress alone = one.progress(one.begin(0, QStringLiteral("c.png: ASCII art")));
    alone.start(1, 1);
    QCOMPARE(one.label(), QStringLiteral("c.png: ASCII art"));
}

void TestJobRunner::budget_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("held");
    QTest::addColumn<int>("converting");
    QTest::addColumn<bool>("largeConverting");
    QTest::addColumn<int>("atOnce");
    QTest::addColumn<bool>("mayStart");

    // One MiB, 2 to the 20th power bytes. All the rows are sized in it.
    constexpr qint64 MiB = qint64(1) << 20;
    // With nothing held and nothing under way, any picture may start, even a 4000 MiB one.
    QTest::newRow("first picture, however large")
        << 4000 * MiB << qint64(0) << 0 << false << 1 << true;
    QTest::newRow("small beside small") << 3 * MiB << 6 * MiB << 2 << false << 4 << true;
    // Two conversions already under way with two allowed at once: the count alone refuses a third.
    QTest::newRow("no more than at once") << 3 * MiB << 6 * MiB << 2 << false << 2 << false;
    // Room for four at once, yet 3 MiB more on top of 254 MiB held is refused.
    QTest::newRow("small ones fill the shared room")
        << 3 * MiB << 254 * MiB << 1 << false << 4 << false;
    QTest::newRow("large one while the one before is written")
        << 200 * MiB << 200 * MiB << 0 << false << 2 << true;
    QTest::newRow("large one waits for a conversion")
        << 200 * MiB << 3 * MiB << 1 << false << 2 << false;
    QTest::newRow("nothing beside a large conversion")
        << 3 * MiB << 200 * MiB << 1 << true << 4 << false;
    // 400 MiB held already: the row name says two large pictures. A third is refused even with
    // eight allowed at once.
    QTest::newRow("never a third large one") << 200 * MiB << 400 * MiB << 0 << false << 8 << false;
    QTest::newRow("small one after a large one written")
        << 3 * MiB << 100 * MiB << 0 << false << 2 << true;
    QTest::newRow("small one after a larger one written")
        << 3 * MiB << 300 * MiB << 0 << false << 2 << false;
}

void TestJobRunner::budget()
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, held);
    QFETCH(int, converting);
    QFETCH(bool, largeConverting);
    QFETCH(int, atOnce);
    QFETCH(bool, mayStart);
    // The brace list gives, in order, the bytes held, the conversions under way, and whether one
    // of them is large.
    QCOMPARE(BatchBudget::mayStart(bytes, {held, converting, largeConverting}, atOnce), mayStart);
}

// The estimate covers the picture and the runeprint picture the conversion makes of it, and
// counts the runeprint picture only when it is wanted.
void TestJobRunner::budgetEstimate()
{
    const CellMetrics cell = CellMetrics::measure(8, 96);
    ConverterSettings settings;
    settings.width = 1000;
    // Only the size of the photo is used, so its pixels are never set.
    const QImage photo(640, 427, QImage::Format_RGB32);
    const QSize made = PictureRenderer::measure(photo, settings, cell).size;
    // The photo's own bytes (640 x 427 x 4, which is 1093120) plus 4 bytes for each pixel of the
    // runeprint picture made from it.
    const qint64 held = photo.sizeInBytes() + qint64(made.width()) * made.height() * 4;
    const qint64 withPicture =
        BatchBudget::pictureBytes(photo.size(), settings, cell, Result::Picture);
    // The estimate may add a margin, but it stays under twice the bytes actually held.
    QVERIFY2(withPicture >= held && withPicture < held * 2,
             qPrintable(QString::number(withPicture)));
    // Without the runeprint picture, the estimate still covers more than the photo alone, yet less
    // than with the picture.
    const qint64 pageOnly = BatchBudget::pictureBytes(photo.size(), settings, cell, Result::Page);
    QVERIFY(pageOnly > photo.sizeInBytes());
    QVERIFY(pageOnly < withPicture);
    // An empty size gives an estimate of zero.
    QCOMPARE(BatchBudget::pictureBytes(QSize(), settings, cell, Result::Picture), qint64(0));
}

QTEST_MAIN(TestJobRunner)
#include "tst_jobrunner.moc"
