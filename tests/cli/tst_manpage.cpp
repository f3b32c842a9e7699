// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

// The manual page documents every option that "runeprint-cli --help" lists, short and long
// names alike, and no option that the program does not have.

namespace {

// Matches a name of one or two dashes and a letter, followed by letters, digits and dashes. The
// lookbehind refuses a dash that follows a word character or another dash, so "re-run" in prose
// yields nothing and "---x" gives no name starting at its second dash.
const QRegularExpression optionName(QStringLiteral("(?<![\\w-])--?[A-Za-z][A-Za-z0-9-]*"));

// Returns every match in the order found, duplicates included; the callers pass the result through
// sortedUnique.
QStringList namesIn(const QString &text)
{
    QStringList names;
    for (const QRegularExpressionMatch &match : optionName.globalMatch(text))
        names << match.captured();
    return names;
}

// std::unique drops only adjacent repeats, so the sort must come first. QString orders by code
// unit and '-' sorts before letters, so long names come first: {"-q", "--quiet", "-q"} gives
// {"--quiet", "-q"}, the order the expected lists in the data rows use.
QStringList sortedUnique(QStringList names)
{
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The names in the first column of the help's "Options:" part, e.g. "-o, --out-dir <folder>".
// Wrapped descriptions and the parts after it ("Arguments:", "Results:" ...) are left out.
QStringList helpOptions(const QString &help)
{
    // The capture must start with a dash right after exactly two spaces, so wrapped description
    // lines, which start with more spaces, never match. The lazy capture ends at the first run of
    // two or more spaces: "  -o, --out-dir <folder>     Writes..." captures "-o, --out-dir
    // <folder>".
    static const QRegularExpression firstColumn(QStringLiteral("^  (-\\S.*?)(?: {2,}|$)"));
    QStringList names;
    const QStringList lines = help.split(QLatin1Char('\n'));
    // Only a line that is exactly "Options:" starts the part; without one the list stays empty, as
    // in the "no options part" row.
    auto line = std::find(lines.cbegin(), lines.cend(), QStringLiteral("Options:"));
    if (line == lines.cend())
        return names;
    // The first empty line ends the part, so a later "Results:" text naming --png is never read.
    for (++line; line != lines.cend() && !line->isEmpty(); ++line) {
        const QRegularExpressionMatch column = firstColumn.match(*line);
        if (column.hasMatch())
            names << namesIn(column.captured(1));
    }
    return sortedUnique(names);
}

// The names in the tags of the page's tagged paragraphs: the line after each ".TP", written
// with font escapes ("\fB\-o\fR, \fB\-\-out\-dir\fR") or with a font macro (".BR \-o ...").
// Options mentioned in running text are left out.
QStringList manPageOptions(const QString &page)
{
    // The doubled escaping in the C++ literal leaves the pattern \\f[BIRP], a literal backslash
    // and f followed by a font letter.
    static const QRegularExpression fontEscape(QStringLiteral("\\\\f[BIRP]"));
    QStringList names;
    const QStringList lines = page.split(QLatin1Char('\n'));
    // Stopping at i + 1 < size guarantees a tag line exists; a ".TP" on the last line is skipped.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).trimmed() != QLatin1String(".TP"))
            continue;
        QString tag = lines.at(i + 1);
        // "\fB\-o\fR, \fB\-\-out\-dir\fR" becomes "-o, --out-dir". A macro tag such as ".BR \-o"
        // becomes ".BR -o", whose ".BR" has no dash and adds no name. Tags such as ".B 130" add
        // nothing either.
        tag.remove(fontEscape).replace(QLatin1String("\\-"), QLatin1String("-"));
        names << namesIn(tag);
    }
    return sortedUnique(names);
}

// Keeps the entries of wanted that names lacks, in wanted's order; missingFrom(inPage, inHelp)
// gives the help's names that the page lacks.
QStringList missingFrom(const QStringList &names, const QStringList &wanted)
{
    QStringList missing;
    std::copy_if(wanted.cbegin(), wanted.cend(), std::back_inserter(missing),
                 [&names](const QString &name) { return !names.contains(name); });
    return missing;
}

} // namespace

class TestManPage : public QObject
{
    Q_OBJECT

private slots:
    void readsHelpOptions_data();
    void readsHelpOptions();
    void readsManPageOptions_data();
    void readsManPageOptions();
    void documentsEveryOptionOfHelp();
};

void TestManPage::readsHelpOptions_data()
{
    QTest::addColumn<QString>("help");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("short and long names, values, flags")
        << "Usage: runeprint-cli [options] picture...\n\nOptions:\n"
           "  --png <file>               Writes the runeprint picture as PNG.\n"
           "  -o, --out-dir <folder>     Writes the results of every picture into this\n"
           "  -q, --quiet                Shows no progress bar.\n"
        << QStringList{"--out-dir", "--png", "--quiet", "-o", "-q"};
    // The wrapped line names --invert but starts with more than two spaces, so only the first
    // line's names count.
    QTest::newRow("wrapped description naming an option")
        << "Options:\n  -g, --grayscale            Turns the picture gray first (after\n"
           "                             --invert), as Effects > Grayscale does.\n"
        << QStringList{"--grayscale", "-g"};
    // The empty line before "Arguments:" ends the options part, so the --png and --html in
    // "Results:" are left out.
    QTest::newRow("parts after the options")
        << "Options:\n  -h, --help                 Shows this help and exits.\n\n"
           "Arguments:\n  pictures                   The pictures to convert.\n\n"
           "Results:\n  --png names the picture; --html the page.\n"
        << QStringList{"--help", "-h"};
    QTest::newRow("no options part") << "Usage: runeprint-cli picture\n" << QStringList{};
}

void TestManPage::readsHelpOptions()
{
    QFETCH(QString, help);
    QFETCH(QStringList, options);
    QCOMPARE(helpOptions(help), options);
}

void TestManPage::readsManPageOptions_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("font escapes")
        << ".SH OPTIONS\n.TP\n\\fB\\-c\\fR, \\fB\\-\\-characters\\fR \\fItext\\fR\n"
           "The characters.\n.TP\n\\fB\\-\\-seed\\fR \\fIn\\fR\nSeeds them.\n"
        << QStringList{"--characters", "--seed", "-c"};
    QTest::newRow("font macro")
        << ".TP\n.BR \\-o \", \" \\-\\-out\\-dir \" \" \\fIfolder\\fR\nWrites into it.\n"
        << QStringList{"--out-dir", "-o"};
    // The .PP running text is never a tag, and only the single line after .TP is read, so the
    // description's --invert is left out too.
    QTest::newRow("running text and description")
        << ".PP\nUse \\fB\\-\\-out\\-dir\\fR for batches.\n.TP\n\\fB\\-g\\fR\n"
           "Turns gray after \\fB\\-\\-invert\\fR.\n"
        << QStringList{"-g"};
    QTest::newRow("exit codes and variables")
        << ".SH EXIT STATUS\n.TP\n.B 130\nInterrupted.\n.TP\n.B QT_QPA_PLATFORM\nThe platform.\n"
        << QStringList{};
}

void TestManPage::readsManPageOptions()
{
    QFETCH(QString, page);
    QFETCH(QStringList, options);
    QCOMPARE(manPageOptions(page), options);
}

void TestManPage::documentsEveryOptionOfHelp()
{
    QProcess program;
    // RUNEPRINT_CLI and RUNEPRINT_MAN_PAGE must expand to string literals, because QStringLiteral
    // accepts nothing else.
    program.start(QStringLiteral(RUNEPRINT_CLI), {QStringLiteral("--help")});
    // A program that hangs fails here after 60 seconds instead of blocking the test run.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList inHelp = helpOptions(QString::fromUtf8(program.readAllStandardOutput()));
    // If the help had no readable options part, inHelp would be empty; this check fails early and
    // prints whatever names were found.
    QVERIFY2(inHelp.contains(QStringLiteral("--help")), qPrintable(inHelp.join(' ')));

    QFile page(QStringLiteral(RUNEPRINT_MAN_PAGE));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QStringList inPage = manPageOptions(QString::fromUtf8(page.readAll()));

    // Both directions are checked, so both an undocumented option and a stale entry in the page
    // fail, each with its own message.
    const QStringList undocumented = missingFrom(inPage, inHelp);
    QVERIFY2(undocumented.isEmpty(),
             qPrintable("in --help, not in the manual page: " + undocumented.join(' ')));
    const QStringList unknown = missingFrom(inHelp, inPage);
    QVERIFY2(unknown.isEmpty(),
             qPrintable("in the manual page, not in --help: " + unknown.join(' ')));
}

QTEST_GUILESS_MAIN(TestManPage)
#include "tst_manpage.moc"
