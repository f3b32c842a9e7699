// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationidentity.h"
#include "projectidentity.h"
#include "windowcommandline.h"

#include <QProcess>
#include <QTest>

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
};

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
    QTest::newRow("nothing: the built-in picture") << QStringList{} << int(Outcome::Run) << "";
    QTest::newRow("a picture") << QStringList{"/pics/cat.jpg"} << int(Outcome::Run)
                               << "/pics/cat.jpg";
    QTest::newRow("--help") << QStringList{"--help"} << int(Outcome::ShowHelp) << "";
    QTest::newRow("-h with a picture")
        << QStringList{"-h", "cat.jpg"} << int(Outcome::ShowHelp) << "";
    QTest::newRow("--version") << QStringList{"--version"} << int(Outcome::ShowVersion) << "";
    QTest::newRow("-v") << QStringList{"-v"} << int(Outcome::ShowVersion) << "";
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
    QCOMPARE(outcome.error.isEmpty(), action != int(WindowCommandLine::Outcome::Fail));
}

void TestWindowCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output"); // lines standard output starts with or holds
    QTest::addColumn<QString>("errors");     // how standard error ends, after any notes of Qt's

    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QStringList{"Usage: ",      "runeprint [options] [picture]\n",
                                           "  -h, --help", "  -v, --version",
                                           "  picture  ",  "runeprint-cli"}
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QStringList{QStringLiteral(
                                      "RUNEPRINT Converter " RUNEPRINT_VERSION "\n")}
                               << "";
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
    program.start(QStringLiteral(RUNEPRINT_WINDOW), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString shown = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(shown.isEmpty(), output.isEmpty());
    if (!output.isEmpty())
        QVERIFY2(shown.startsWith(output.first()), qPrintable(shown));
    for (const QString &part : output)
        QVERIFY2(shown.contains(part), qPrintable(part));
    const QString complaints = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(complaints.endsWith(errors), qPrintable(complaints));
    QCOMPARE(complaints.contains(QStringLiteral("runeprint: ")), !errors.isEmpty());
}

QTEST_GUILESS_MAIN(TestWindowCommandLine)
#include "tst_windowcommandline.moc"
