// SPDX-License-Identifier: GPL-3.0-or-later
#include "clifixtures.h"
#include "hostilecharacters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using CliFixtures::Finished;

// Control and bidi characters in the characters to draw with: refused before anything is
// converted, with a line that names the first one and shows none of them.
class TestCliCharacters : public QObject
{
    Q_OBJECT

private slots:
    void hostileCharactersAreRefused_data();
    void hostileCharactersAreRefused();
};

void TestCliCharacters::hostileCharactersAreRefused_data()
{
    HostileCharacters::addRows();
}

void TestCliCharacters::hostileCharactersAreRefused()
{
    QFETCH(QString, hostile);
    QFETCH(uint, first);
    QTemporaryDir work;
    QVERIFY(work.isValid());
    // Every text result asked for, and the terminal text on standard output.
    const Finished finished = CliFixtures::runProgram(
        QStringLiteral(RUNEPRINT_CLI),
        {"-c", hostile, "-s", "-w", "20", "--html", "out.html", "--svg", "out.svg", "--ascii",
         "out.txt", "--ansi", "-", CliFixtures::photo()},
        work.path());
    QCOMPARE(finished.exitCode, 2);
    QCOMPARE(finished.output, QByteArray());
    const QString kind =
        first >= 0x2000 ? QStringLiteral("a bidi control") : QStringLiteral("a control character");
    const QString code = QStringLiteral("%1").arg(first, 4, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral(
                 "runeprint-cli: --characters holds U+%1, %2, which cannot be drawn (see --help)\n")
                 .arg(code, kind));
    for (const char *name : {"out.html", "out.svg", "out.txt"})
        QVERIFY2(!QFile::exists(work.filePath(QLatin1String(name))), name);
}

QTEST_GUILESS_MAIN(TestCliCharacters)
#include "tst_clicharacters.moc"
