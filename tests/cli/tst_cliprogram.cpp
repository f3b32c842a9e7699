#include "clifixtures.h"
#include "projectidentity.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using CliFixtures::contents;
using CliFixtures::entries;

using CliFixtures::Finished;

class TestCliProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void convertsWithoutDisplay();
    void refusedArguments_data();
    void refusedArguments();
    void batchReportsFailedPicture();
    void standardOutput_data();
    void standardOutput();
    void terminalTextByDefault();
    void helpAndVersion();

private:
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
    const Finished finished = run({"-w", "50", "--png", "out.png", "--html", "out.html", "--ascii",
                                   "out.txt", CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 0);
    QVERIFY(finished.output.isEmpty());
    QCOMPARE(entries(work->path()), (QStringList{"out.html", "out.png", "out.txt"}));

    const QImage picture(work->filePath(QStringLiteral("out.png")));
    const QList<QByteArray> lines = contents(work->filePath(QStringLiteral("out.txt"))).split('\n');
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.first().size(), 50);
    QCOMPARE(lines.last(), QByteArray()); // every line ends in a line feed
    // One row of cells per line of text, inside a border of one pixel above and below.
    QVERIFY(!picture.isNull());
    QCOMPARE((picture.height() - 2) % (lines.size() - 1), 0);
    QVERIFY(contents(work->filePath(QStringLiteral("out.html"))).endsWith("</html>"));
}

void TestCliProgram::refusedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown option")
        << QStringList{"--colour", "red", "--ascii", "out.txt", CliFixtures::photo()}
        << "runeprint-cli: unknown option --colour (see --help)\n";
    QTest::newRow("misspelt option")
        << QStringList{"--wdith", "40", CliFixtures::photo()}
        << "runeprint-cli: unknown option --wdith; did you mean --width? (see --help)\n";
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
    QCOMPARE(entries(work->path()), QStringList());
}

void TestCliProgram::batchReportsFailedPicture()
{
    const QString missing = work->filePath(QStringLiteral("missing.jpg"));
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
    const QStringList settings{"-s", "-w", "64"};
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
    const QStringList settings{"--seed", "4", "-c", "<&\"", "-s"};
    const Finished shown = run(settings + QStringList{CliFixtures::photo()});
    QCOMPARE(QString::fromUtf8(shown.errors), QString());
    QCOMPARE(shown.exitCode, 0);
    QVERIFY(shown.output.startsWith("\x1b[48;2;0;0;0m\x1b[38;2;"));
    QVERIFY(shown.output.contains("<&\""));

    const Finished named = run(settings + QStringList{"-w", "130", "--ansi", "-", "--html",
                                                      "page.html", CliFixtures::photo()});
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(named.output, shown.output);
}

void TestCliProgram::helpAndVersion()
{
    const Finished version = run({"--version"});
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.output, QByteArray("runeprint-cli " RUNEPRINT_VERSION "\n"));

    const Finished help = run({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.output.contains("Exit codes:"));
    QVERIFY(help.errors.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliProgram)
#include "tst_cliprogram.moc"
