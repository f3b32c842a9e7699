// SPDX-License-Identifier: GPL-3.0-or-later
#include "clifixtures.h"
#include "projectidentity.h"

#include <QDir>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using CliFixtures::contents;
using CliFixtures::entries;

using CliFixtures::Finished;

// Each test runs the built command-line program as a separate process inside a temporary folder of
// its own, then checks what it printed to standard error and standard output, its exit code and
// the files it left behind.
class TestCliProgram : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so each run starts in a
    // new, empty folder; replacing the pointer drops the previous folder, which QTemporaryDir
    // removes by default.
    void init();

    void convertsWithoutDisplay();
    void refusedArguments_data();
    void refusedArguments();
    void batchReportsFailedPicture();
    void standardOutput_data();
    void standardOutput();
    void terminalTextByDefault();
    void helpAndVersion();
    void fitsEveryResult_data();
    void fitsEveryResult();
    void coloursOnStandardOutputAndInFiles_data();
    void coloursOnStandardOutputAndInFiles();

private:
    // The work folder is the program's working directory, so relative names such as "out.png" or
    // "prints" land inside it and entries() can list exactly what a run wrote.
    Finished run(const QStringList &arguments) const
    {
        return CliFixtures::runProgram(QStringLiteral(RUNEPRINT_CLI), arguments, work->path());
    }

    std::unique_ptr<QTemporaryDir> work;
};

void TestCliProgram::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

void TestCliProgram::convertsWithoutDisplay()
{
    // Three results from one picture at 50 columns, all sent to files, so standard output must
    // stay empty.
    const Finished finished = run({"-w", "50", "--png", "out.png", "--html", "out.html", "--ascii",
                                   "out.txt", CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 0);
    QVERIFY(finished.output.isEmpty());
    QCOMPARE(entries(work->path()), (QStringList{"out.html", "out.png", "out.txt"}));

    const QImage picture(work->filePath(QStringLiteral("out.png")));
    // The text ends in a line feed, so splitting leaves a trailing empty element and lines.size()
    // - 1 is the number of rows.
    const QList<QByteArray> lines = contents(work->filePath(QStringLiteral("out.txt"))).split('\n');
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.first().size(), 50);
    QCOMPARE(lines.last(), QByteArray()); // every line ends in a line feed
    // One row of cells per line of text, inside a border of one pixel above and below.
    QVERIFY(!picture.isNull());
    // With 30 rows of text (31 elements) and cells 12 pixels tall, the picture would be 2 + 360
    // pixels high, and 360 % 30 == 0; any cell height passes as long as every row has the same
    // one.
    QCOMPARE((picture.height() - 2) % (lines.size() - 1), 0);
    // endsWith means the page may not carry a trailing line feed after its closing tag.
    QVERIFY(contents(work->filePath(QStringLiteral("out.html"))).endsWith("</html>"));
}

void TestCliProgram::refusedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // Each expected message names the bad option and the nearest known one.
    QTest::newRow("unknown option")
        << QStringList{"--colour", "red", "--ascii", "out.txt", CliFixtures::photo()}
        << "runeprint-cli: unknown option --colour; did you mean --colors? (see --help)\n";
    QTest::newRow("misspelt option")
        << QStringList{"--wdith", "40", CliFixtures::photo()}
        << "runeprint-cli: unknown option --wdith; did you mean --width? (see --help)\n";
    // 5000 lies outside the accepted range of 1 to 3000, so nothing is converted.
    QTest::newRow("width out of range")
        << QStringList{"--width", "5000", "--ascii", "out.txt", CliFixtures::photo()}
        << "runeprint-cli: --width '5000': use a whole number from 1 to 3000 (see --help)\n";
    QTest::newRow("no picture") << QStringList{"--ascii", "out.txt"}
                                << "runeprint-cli: no picture given (see --help)\n";
}

// A wrong command line: one line that names the problem, exit code 2, nothing written.
void TestCliProgram::refusedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Finished finished = run(arguments);
    QCOMPARE(QString::fromUtf8(finished.errors), error);
    QCOMPARE(finished.exitCode, 2);
    QVERIFY(finished.output.isEmpty());
    // An empty folder shows that a refused command line creates no file at all, not even a partial
    // one.
    QCOMPARE(entries(work->path()), QStringList());
}

void TestCliProgram::batchReportsFailedPicture()
{
    const QString missing = work->filePath(QStringLiteral("missing.jpg"));
    // A batch run of two pictures into the folder "prints": the missing one fails, the photo still
    // gets its text file, and the run ends with 1 rather than the 2 used for a wrong command line.
    const Finished finished =
        run({"-o", "prints", "-t", "txt", "-w", "20", missing, CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: %1: cannot open the picture: File not found\n")
                 .arg(missing));
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(entries(work->filePath(QStringLiteral("prints"))), QStringList{"default.txt"});
}

void TestCliProgram::standardOutput_data()
{
    QTest::addColumn<QString>("option");

    QTest::newRow("ASCII art") << "--ascii";
    QTest::newRow("page") << "--html";
    QTest::newRow("JPEG") << "--jpg";
}

// "-" sends the result's bytes to standard output, unchanged, and nothing else.
void TestCliProgram::standardOutput()
{
    QFETCH(QString, option);
    // Both runs share these settings, so their results can be compared byte for byte.
    const QStringList settings{"-s", "-w", "64"};
    // "out" carries no suffix, so the option alone decides the format written.
    const Finished toFile = run(settings + QStringList{option, "out", CliFixtures::photo()});
    QCOMPARE(toFile.exitCode, 0);
    const Finished piped = run(settings + QStringList{option, "-", CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(piped.errors), QString());
    QCOMPARE(piped.exitCode, 0);
    QVERIFY(!piped.output.isEmpty());
    QCOMPARE(piped.output, contents(work->filePath(QStringLiteral("out"))));
}

// With no result named the terminal text goes to standard output, at the usual width when that
// is no terminal; it is the same text whether the page is made in the same run or not.
void TestCliProgram::terminalTextByDefault()
{
    // A fixed seed makes the random choice of characters repeat across both runs; the characters
    // are ones a page would have to escape, and the terminal text must hold them as they are.
    const QStringList settings{"--seed", "4", "-c", "<&\"", "-s", "--colors", "full"};
    const Finished shown = run(settings + QStringList{CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(shown.errors), QString());
    QCOMPARE(shown.exitCode, 0);
    // The text opens with a 24-bit background escape for black followed by a 24-bit foreground
    // escape.
    QVERIFY(shown.output.startsWith("\x1b[48;2;0;0;0m\x1b[38;2;"));
    QVERIFY(shown.output.contains("<&\""));

    // This run names width 130 and also writes a page, yet must print the same text; that equality
    // is what shows the default width away from a terminal is 130.
    const Finished named = run(settings + QStringList{"-w", "130", "--ansi", "-", "--html",
                                                      "page.html", CliFixtures::photo()});
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(named.output, shown.output);
}

// Columns and rows of each result a run wrote into the work folder: the ASCII art, the page's
// preformatted block and the terminal text, escapes left out.
static QMap<QString, QSize> resultSizes(const QString &folder)
{
    QMap<QString, QSize> sizes;
    const auto measure = [](const QString &text) {
        // SkipEmptyParts drops the empty piece after the final line feed, so the row count is not
        // one too high.
        QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, int(line.size()));
        return QSize(widest, int(lines.size()));
    };
    const QDir work(folder);
    // Keys are "txt", "ans" and "html"; QMap keeps them sorted, and a missing file simply leaves
    // its key out.
    if (work.exists(QStringLiteral("a.txt")))
        sizes.insert(QStringLiteral("txt"),
                     measure(QString::fromUtf8(contents(work.filePath(QStringLiteral("a.txt"))))));
    if (work.exists(QStringLiteral("a.ans")))
        sizes.insert(QStringLiteral("ans"),
                     measure(QString::fromUtf8(contents(work.filePath(QStringLiteral("a.ans"))))
                                 .remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")))));
    if (work.exists(QStringLiteral("a.html"))) {
        QString page = QString::fromUtf8(contents(work.filePath(QStringLiteral("a.html"))));
        // Adding 5 skips the "<pre>" tag itself, and the next line cuts at "</pre>", keeping only
        // the block's inner text.
        page = page.mid(page.indexOf(QLatin1String("<pre>")) + 5);
        page = page.left(page.indexOf(QLatin1String("</pre>")));
        sizes.insert(QStringLiteral("html"),
                     measure(page.remove(QRegularExpression(QStringLiteral("<[^>]*>")))));
    }
    return sizes;
}

void TestCliProgram::fitsEveryResult_data()
{
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<QSize>("most"); // columns x rows

    QTest::newRow("size") << QStringList{"--size", "60x20"} << QSize(60, 20);
    // With no width given, the bound on columns is 3000, the largest width the program accepts.
    QTest::newRow("height") << QStringList{"--height", "30"} << QSize(3000, 30);
    // Here the width of 40 limits the columns, while 300 rows leaves room.
    QTest::newRow("height within a width")
        << QStringList{"--height", "300", "-w", "40"} << QSize(40, 300);
}

// --size and --height fit every result named, at one width: the largest at which each of
// them fits, as found for each alone.
void TestCliProgram::fitsEveryResult()
{
    QFETCH(QStringList, limits);
    QFETCH(QSize, most);
    // The characters "ab" need no escaping in a page, so after its tags are removed the page's
    // block measures the same as the plain text.
    const QStringList settings = limits + QStringList{"-s", "-c", "ab"};
    // Starts at the largest int so the first result's width always replaces it.
    int narrowest = std::numeric_limits<int>::max();
    for (const char *result : {"--ascii=a.txt", "--html=a.html", "--ansi=a.ans"}) {
        const QString named = QString::fromLatin1(result);
        const Finished alone = run(settings + QStringList{named, CliFixtures::photo()});
        QCOMPARE(alone.exitCode, 0);
        // Only one result file exists at this point, because each is removed after being measured,
        // so first() is the one just written.
        const QSize size = resultSizes(work->path()).first();
        QVERIFY2(size.width() <= most.width() && size.height() <= most.height(), result);
        narrowest = std::min(narrowest, size.width());
        // The part after '=' is the file name, e.g. "a.txt"; removing it keeps the next run's
        // measurement to its own file.
        QVERIFY(QFile::remove(work->filePath(named.section(QLatin1Char('='), 1))));
    }
    const Finished together = run(settings + QStringList{"--ascii", "a.txt", "--html", "a.html",
                                                         "--ansi", "a.ans", CliFixtures::photo()});
    QCOMPARE(together.exitCode, 0);
    const QMap<QString, QSize> sizes = resultSizes(work->path());
    QCOMPARE(sizes.size(), 3);
    for (const QSize &size : sizes) {
        // If the text alone fits at 60 columns, the page at 58 and the terminal text at 60, all
        // three written together must be 58 wide.
        QCOMPARE(size.width(), narrowest);
        QVERIFY(size.height() <= most.height());
    }
}

void TestCliProgram::coloursOnStandardOutputAndInFiles_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("shown");   // the first escape on standard output; empty: none
    QTest::addColumn<QString>("written"); // in a file named with --ansi

    // NO_COLOR turns colour off on standard output, but the file still gets full colour.
    QTest::newRow("NO_COLOR") << QStringList{"NO_COLOR=1"} << ""
                              << "\x1b[48;2;";
    // Setting COLORTERM to empty overrides any inherited value, so TERM alone decides;
    // "\x1b[48;5;" starts a 256-colour palette escape.
    QTest::newRow("256 colours") << QStringList{"TERM=xterm-256color", "COLORTERM="} << "\x1b[48;5;"
                                 << "\x1b[48;2;";
    QTest::newRow("true colour") << QStringList{"COLORTERM=truecolor"} << "\x1b[48;2;"
                                 << "\x1b[48;2;";
}

// Standard output follows the environment even into a pipe; a file named with --ansi gets full
// colour, as no one knows the terminal it will be shown on.
void TestCliProgram::coloursOnStandardOutputAndInFiles()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, shown);
    QFETCH(QString, written);
    // Each "NAME=value" entry is split at its first '=' and added on top of the process's current
    // environment, so the other inherited variables stay in place.
    const auto withEnvironment = [&](QProcess &process) {
        QProcessEnvironment variables = process.processEnvironment();
        for (const QString &entry : environment)
            variables.insert(entry.section(QLatin1Char('='), 0, 0),
                             entry.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(variables);
    };
    const Finished piped =
        CliFixtures::runProgram(QStringLiteral(RUNEPRINT_CLI), {"-w", "20", CliFixtures::photo()},
                                work->path(), withEnvironment);
    QCOMPARE(piped.exitCode, 0);
    // An empty expected prefix means no escape byte may appear anywhere in the output.
    if (shown.isEmpty())
        QVERIFY(!piped.output.contains('\x1b'));
    else
        QVERIFY(piped.output.startsWith(shown.toUtf8()));
    // The same environment hook is passed again, so only naming a file differs between the two
    // runs.
    const Finished toFile = CliFixtures::runProgram(
        QStringLiteral(RUNEPRINT_CLI), {"-w", "20", "--ansi", "a.ans", CliFixtures::photo()},
        work->path(), withEnvironment);
    QCOMPARE(toFile.exitCode, 0);
    QVERIFY(contents(work->filePath(QStringLiteral("a.ans"))).startsWith(written.toUtf8()));
}

void TestCliProgram::helpAndVersion()
{
    const Finished version = run({"--version"});
    QCOMPARE(version.exitCode, 0);
    // The expected line is built by joining the string literals with the RUNEPRINT_VERSION macro
    // at compile time.
    QCOMPARE(version.output, QByteArray("runeprint-cli " RUNEPRINT_VERSION "\n"));

    const Finished help = run({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.output.contains("Exit codes:"));
    // Help goes to standard output alone, with standard error empty.
    QVERIFY(help.errors.isEmpty());
}

// No QApplication is needed, since the program runs in its own process.
QTEST_GUILESS_MAIN(TestCliProgram)
#include "tst_cliprogram.moc"
