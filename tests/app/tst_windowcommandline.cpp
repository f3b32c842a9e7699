// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationidentity.h"
#include "projectidentity.h"
#include "windowcommandline.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// The window program's command line: the picture it opens, its help and version, and what it
// says to arguments it does not know.
class TestWindowCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void program_data();
    void program();
    void nameThatIsNotUtf8();
};

// Runs once before the tests, so parse() works under the application identity that the program
// itself applies.
void TestWindowCommandLine::initTestCase()
{
    ApplicationIdentity::apply();
}

void TestWindowCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the program's name
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("picture");

    using Outcome = WindowCommandLine::Outcome;
    // An empty picture path stands for running with the built-in picture.
    QTest::newRow("nothing: the built-in picture") << QStringList{} << int(Outcome::Run) << "";
    QTest::newRow("a picture") << QStringList{"/pics/cat.jpg"} << int(Outcome::Run)
                               << "/pics/cat.jpg";
    QTest::newRow("--help") << QStringList{"--help"} << int(Outcome::ShowHelp) << "";
    // A help option wins over a picture that is also given, so no picture is reported.
    QTest::newRow("-h with a picture")
        << QStringList{"-h", "cat.jpg"} << int(Outcome::ShowHelp) << "";
    QTest::newRow("--version") << QStringList{"--version"} << int(Outcome::ShowVersion) << "";
    QTest::newRow("-v") << QStringList{"-v"} << int(Outcome::ShowVersion) << "";
    // "--" ends the options, so the argument after it is taken as a picture name.
    QTest::newRow("a picture named like an option, after --")
        << QStringList{"--", "--help"} << int(Outcome::Run) << "--help";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << int(Outcome::Fail) << "";
    QTest::newRow("two pictures") << QStringList{"a.png", "b.png"} << int(Outcome::Fail) << "";
}

void TestWindowCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, picture);
    WindowCommandLine commandLine;
    const WindowCommandLine::Outcome outcome =
        commandLine.parse(QStringList{QStringLiteral("runeprint")} + arguments);
    QCOMPARE(int(outcome.action), action);
    QCOMPARE(outcome.picture, picture);
    // The error text is filled exactly when the action is Fail.
    QCOMPARE(outcome.error.isEmpty(), action != int(WindowCommandLine::Outcome::Fail));
}

void TestWindowCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output"); // lines standard output starts with or holds
    QTest::addColumn<QString>("errors");     // how standard error ends, after any notes of Qt's

    // The first item must begin standard output, and every item must appear somewhere in it.
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QStringList{"Usage: ",      "runeprint [options] [picture]\n",
                                           "  -h, --help", "  -v, --version",
                                           "  picture  ",  "runeprint-cli"}
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringList{QStringLiteral(
                                      "RUNEPRINT Converter " RUNEPRINT_VERSION "\n")}
                               << "";
    // Argument errors end with exit code 2 and a hint on standard error, while standard output
    // stays empty.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QStringList{}
                                    << "runeprint: Unknown option 'bogus'.\n"
                                       "Try 'runeprint --help'.\n";
    QTest::newRow("two pictures") << QStringList{"a.png", "b.png"} << 2 << QStringList{}
                                  << "runeprint: The window opens one picture at a time.\n"
                                     "Try 'runeprint --help'.\n";
}

// The program itself, as a user runs it from a terminal: it answers and ends without opening
// the window.
void TestWindowCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QFETCH(QString, errors);
    QProcess program;
    // RUNEPRINT_WINDOW names the window program. It is started directly, with no shell in between.
    program.start(QStringLiteral(RUNEPRINT_WINDOW), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString shown = QString::fromLocal8Bit(program.readAllStandardOutput());
    // Standard output must be empty exactly when the row expects no output lines.
    QCOMPARE(shown.isEmpty(), output.isEmpty());
    if (!output.isEmpty())
        QVERIFY2(shown.startsWith(output.first()), qPrintable(shown));
    for (const QString &part : output)
        QVERIFY2(shown.contains(part), qPrintable(part));
    const QString complaints = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(complaints.endsWith(errors), qPrintable(complaints));
    // The "runeprint: " prefix appears only when the row expects error text. Qt's own notes may
    // come before it.
    QCOMPARE(complaints.contains(QStringLiteral("runeprint: ")), !errors.isEmpty());
}

// A picture named by bytes that are not UTF-8 is refused with its bytes shown, as the
// command-line program refuses it, and the window opens nothing under another name.
void TestWindowCommandLine::nameThatIsNotUtf8()
{
#ifdef Q_OS_UNIX
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture is saved under a plain name first, because Qt can only name files with valid
    // UTF-16.
    QVERIFY(picture.save(work.filePath(QStringLiteral("photo.png"))));
    // Qt cannot name it: its names are UTF-16.
    const QByteArray folder = QFile::encodeName(work.path());
    QCOMPARE(
        std::rename((folder + "/photo.png").constData(), (folder + "/caf\xe9.png").constData()), 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window open without a display if it ever did.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(work.path());
    // Bash's $'...' quoting hands over the raw byte. $0 is the program path, given as the third
    // argument.
    program.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"), QStringLiteral("\"$0\" $'caf\\xe9.png'"),
                   QStringLiteral(RUNEPRINT_WINDOW)});
    // The window, had it opened, would wait for its user.
    const bool finished = program.waitForFinished(20000);
    // If the program has not finished after 20 seconds, it is killed before the file is removed.
    if (!finished)
        program.kill();
    // Nor can the folder remove it.
    std::remove((folder + "/caf\xe9.png").constData());
    // The check comes after the removal, so a failure, which returns at once, still leaves no file
    // behind.
    QVERIFY(finished);
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardOutput().isEmpty());
    const QString complaints = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(complaints.endsWith(QStringLiteral(
                 "runeprint: the argument $'caf\\351.png' is not valid UTF-8; the program takes "
                 "names and texts in UTF-8 only\n")),
             qPrintable(complaints));
#else
    // The test is skipped off Unix.
    QSKIP("names are bytes on Unix");
#endif
}

// No QApplication is created, since these tests only parse arguments and start separate processes.
QTEST_GUILESS_MAIN(TestWindowCommandLine)
#include "tst_windowcommandline.moc"
