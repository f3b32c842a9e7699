// SPDX-License-Identifier: GPL-3.0-or-later
#include "clifixtures.h"
#include "optionparser.h"
#include "optionvalues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// The jobs as "picture > path (suffix)", one entry per result, in order.
static QStringList describe(const QList<ConversionJob> &jobs)
{
    // Each output of each job gives one line, following the order of the jobs and then of their
    // outputs; a job without outputs adds nothing.
    QStringList described;
    for (const ConversionJob &job : jobs) {
        for (const OutputTarget &output : job.outputs)
            described << QStringLiteral("%1 > %2 (%3)")
                             .arg(job.picture, output.path, OptionValues::suffixOf(output));
    }
    return described;
}

// Each slot passes an argument list, with "runeprint-cli" prepended as the program name, to
// OptionParser and checks either the refusal text or the parsed CliOptions. All relative paths
// resolve inside the temporary folder that initTestCase makes current.
class TestOptionParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void refused_data();
    void refused();
    void windowDefaults();
    void settings_data();
    void settings();
    void outputs_data();
    void outputs();
    void terminalText_data();
    void terminalText();
    void helpAndVersion_data();
    void helpAndVersion();

private:
    // QTemporaryDir removes the folder and its contents when the test object is destroyed.
    QTemporaryDir folder;
};

// The tests name files relative to a folder of their own, which holds a picture, a link to
// it and a subfolder.
void TestOptionParser::initTestCase()
{
    QVERIFY(folder.isValid());
    // Making the folder current lets every data row name files such as "photo.png" and
    // "sub/../same.png" relative to it.
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(CliFixtures::writeFile(QStringLiteral("photo.png"), QByteArray("picture")));
    // link.png is a link to photo.png; the refusal row about writing through a link depends on it.
    QVERIFY(QFile::link(QStringLiteral("photo.png"), QStringLiteral("link.png")));
    // The rows whose paths go through "sub/.." need this folder.
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
}

void TestOptionParser::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // Most rows add this named result, so that they fail only for the reason they test and not for
    // lacking a result.
    const QString out = QStringLiteral("--ascii=out.txt");
    QTest::newRow("nothing") << QStringList() << "no picture given";
    QTest::newRow("unknown option")
        << QStringList{"--bogus", out, "a.jpg"} << "unknown option --bogus";
    // A misspelt long option gets a suggestion: "--wdith" leads to "--width".
    QTest::newRow("misspelt option") << QStringList{"--wdith", "40", out, "a.jpg"}
                                     << "unknown option --wdith; did you mean --width?";
    // The start of a long option is also enough for a suggestion: "--backg" leads to
    // "--background".
    QTest::newRow("start of an option") << QStringList{"--backg", "red", out, "a.jpg"}
                                        << "unknown option --backg; did you mean --background?";
    QTest::newRow("unknown short option") << QStringList{"-y", out, "a.jpg"} << "unknown option -y";
    // The option is the last argument, so no value follows it.
    QTest::newRow("value missing")
        << QStringList{out, "a.jpg", "--width"} << "--width needs a value";
    QTest::newRow("value for a switch")
        << QStringList{"--quiet=yes", out, "a.jpg"} << "--quiet takes no value";
    QTest::newRow("colours") << QStringList{"--colors", "true", out, "a.jpg"}
                             << "--colors 'true': use full, 256, 16 or none";
    QTest::newRow("cell shape") << QStringList{"--cell-ratio", "1/20", out, "a.jpg"}
                                << "--cell-ratio '1/20': use W/H or a number, from 1/10 to 10/1";
    // A ratio with a zero width is refused just like one below 1/10.
    QTest::newRow("cell shape of no size") << QStringList{"--cell-ratio", "0/2", out, "a.jpg"}
                                           << "--cell-ratio '0/2': use W/H or a number, from "
                                              "1/10 to 10/1";
    QTest::newRow("height 0") << QStringList{"--height", "0", out, "a.jpg"}
                              << "--height '0': use a whole number from 1 to 32768";
    // A bare number is not a size; both COLS and ROWS are required, joined by x.
    QTest::newRow("size without rows")
        << QStringList{"--size", "80", out, "a.jpg"}
        << "--size '80': use COLSxROWS, columns from 1 to 3000 and rows from 1 to 32768";
    QTest::newRow("size too wide")
        << QStringList{"--size", "3001x20", out, "a.jpg"}
        << "--size '3001x20': use COLSxROWS, columns from 1 to 3000 and rows from 1 to 32768";
    // "-" stands for standard input, which can be given only once.
    QTest::newRow("standard input twice") << QStringList{"-o", "prints", "-", "-"}
                                          << "\"-\" given twice: standard input can be read once";
    QTest::newRow("width 0") << QStringList{"-w", "0", out, "a.jpg"}
                             << "--width '0': use a whole number from 1 to 3000";
    QTest::newRow("width past 3000") << QStringList{"--width=3001", out, "a.jpg"}
                                     << "--width '3001': use a whole number from 1 to 3000";
    QTest::newRow("font size") << QStringList{"-f", "10", out, "a.jpg"}
                               << "--font-size '10': use 6, 8, 12, 16, 20, 32 or Smallest, "
                                  "Smaller, Medium, Bigger, Biggest, Enormous";
    QTest::newRow("background") << QStringList{"-b", "blurple", out, "a.jpg"}
                                << "--background 'blurple': use Black, White, Red, Green, "
                                   "Blue, an opaque colour name or #rrggbb";
    QTest::newRow("seed") << QStringList{"--seed", "-3", out, "a.jpg"}
                          << "--seed '-3': use a whole number from 0 to 4294967295";
    QTest::newRow("frame 0") << QStringList{"--frame", "0", out, "a.gif"}
                             << "--frame '0': use a whole number from 1 to 1000000, the first "
                                "frame being 1";
    QTest::newRow("frame, not a number")
        << QStringList{"--frame", "last", out, "a.gif"}
        << "--frame 'last': use a whole number from 1 to 1000000, the first frame being 1";
    // With no result named, terminal text is the only result, so --frame has nothing to pick a
    // frame from.
    QTest::newRow("frame of terminal text alone")
        << QStringList{"--frame", "2", "a.gif"}
        << "--frame picks the frame of a JPEG, BMP, SVG, HTML or ASCII art; terminal text and "
           "PNG play every frame";
    // PNG and terminal text both play every frame, so --frame is refused even with two named
    // results.
    QTest::newRow("frame of a PNG alone")
        << QStringList{"--frame", "2", "--png", "a.png", "--ansi", "a.ans", "a.gif"}
        << "--frame picks the frame of a JPEG, BMP, SVG, HTML or ASCII art; terminal text and "
           "PNG play every frame";
    QTest::newRow("loops below 0") << QStringList{"--loops", "-1", "a.gif"}
                                   << "--loops '-1': use a whole number from 0 (until "
                                      "interrupted) to 65535";
    QTest::newRow("loops past 65535") << QStringList{"--loops=65536", "a.gif"}
                                      << "--loops '65536': use a whole number from 0 (until "
                                         "interrupted) to 65535";
    QTest::newRow("no pictures at once") << QStringList{"-j", "0", "-o", "prints", "a.jpg"}
                                         << "--jobs '0': use a whole number from 1 to 256";
    QTest::newRow("pictures at once, not a number")
        << QStringList{"--jobs", "all", "-o", "prints", "a.jpg"}
        << "--jobs 'all': use a whole number from 1 to 256";
    QTest::newRow("both character orders")
        << QStringList{"-s", "-r", out, "a.jpg"} << "--sequence and --random exclude each other";
    // The count in the message is the number of pictures given.
    QTest::newRow("several pictures, one file each")
        << QStringList{out, "a.jpg", "b.jpg"}
        << "2 pictures given: use --out-dir to convert "
           "several";
    QTest::newRow("formats without a folder")
        << QStringList{"-t", "png", out, "a.jpg"} << "--formats goes with --out-dir";
    QTest::newRow("folder and named results")
        << QStringList{"-o", "prints", out, "a.jpg"}
        << "name the results one by one or give --out-dir, not both";
    QTest::newRow("unknown format") << QStringList{"-o", "prints", "-t", "png,gif", "a.jpg"}
                                    << "--formats 'png,gif': list some of png, jpg, bmp, svg, "
                                       "html, ans and txt";
    QTest::newRow("picture format unknown by name")
        << QStringList{"--image", "out.gif", "a.jpg"}
        << "--image 'out.gif': name a .png, .jpg, .jpeg or .bmp file, or use --png, --jpg or "
           "--bmp";
    QTest::newRow("picture to standard output needs a format")
        << QStringList{"--image", "-", "a.jpg"}
        << "--image '-': name a .png, .jpg, .jpeg or .bmp file, or use --png, --jpg or --bmp";
    QTest::newRow("empty file name")
        << QStringList{"--html=", "a.jpg"} << "--html needs a file name";
    QTest::newRow("two results on standard output")
        << QStringList{"--png", "-", "--ascii", "-", "a.jpg"}
        << "only one result can go to standard output";
    // "sub/../same.png" is the same file as "same.png", and the message names the second spelling.
    QTest::newRow("two results, one file")
        << QStringList{"--png", "same.png", "--image", "sub/../same.png", "a.jpg"}
        << "two results would be written to sub/../same.png";
    // In a folder, results are named by the picture's base name, so x.jpg and x.png from different
    // folders both lead to prints/x.txt.
    QTest::newRow("two pictures, one name")
        << QStringList{"-o", "prints", "-t", "txt", "a/x.jpg", "b/x.png"}
        << "prints/x.txt would hold the results of both a/x.jpg and b/x.png";
    // With no --formats, a folder result's first name uses the png suffix, so a picture given
    // twice collides on prints/a.png.
    QTest::newRow("one picture twice") << QStringList{"-o", "prints", "a.jpg", "a.jpg"}
                                       << "prints/a.png would hold the results of both a.jpg "
                                          "and a.jpg";
    QTest::newRow("result replaces its picture")
        << QStringList{"--png", "photo.png", "photo.png"}
        << "writing photo.png would replace the picture photo.png";
    // The path is compared as a file, not as text, so "./sub/../photo.png" is still the picture.
    QTest::newRow("result replaces its picture, other spelling")
        << QStringList{"--image", "./sub/../photo.png", "photo.png"}
        << "writing ./sub/../photo.png would replace the picture photo.png";
    QTest::newRow("result replaces its picture through a link")
        << QStringList{"--png", "link.png", "photo.png"}
        << "writing link.png would replace the picture photo.png";
    // Folder "." and format png turn photo.jpg into ./photo.png, which is the other picture of the
    // batch; the row in outputs_data with format jpg shows the allowed case.
    QTest::newRow("folder result replaces another picture of the batch")
        << QStringList{"-o", ".", "-t", "png", "photo.jpg", "photo.png"}
        << "writing ./photo.png would replace the picture photo.png";
}

void TestOptionParser::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    OptionParser parser;
    const OptionParser::Outcome outcome =
        parser.parse(QStringList{QStringLiteral("runeprint-cli")} + arguments);
    QCOMPARE(outcome.action, OptionParser::Outcome::Fail);
    // Every refusal points to the help.
    QCOMPARE(outcome.error, error + QStringLiteral(" (see --help)"));
}

void TestOptionParser::windowDefaults()
{
    // With only a result and a picture, these are the default values; the rows in settings_data
    // expect the same 6, 130, black and random order wherever an option is left out.
    const CliOptions options = CliFixtures::parsed(
        {QStringLiteral("--ascii"), QStringLiteral("out.txt"), QStringLiteral("a.jpg")});
    QCOMPARE(options.settings.characters, QStringLiteral("01"));
    QCOMPARE(options.settings.random, true);
    QCOMPARE(options.settings.fontsize, 6);
    QCOMPARE(options.settings.width, 130);
    QCOMPARE(options.settings.background, QColor(0, 0, 0));
    QVERIFY(!options.seed);
    QVERIFY(!options.effects.invert);
    QVERIFY(!options.effects.grayscale);
    QVERIFY(!options.quiet);
    QVERIFY(options.outputFolder.isEmpty());
}

void TestOptionParser::settings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<int>("width");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("effects"); // --invert, --grayscale and --quiet alike
    QTest::addColumn<qint64>("seed");  // -1: none
    QTest::addColumn<int>("atOnce");   // 0: one per core

    // "Bigger" is the fourth font size name and 6, 8, 12, 16, 20, 32 are the sizes, so it gives
    // 16. "#102030" gives QColor(16, 32, 48).
    QTest::newRow("long options") << QStringList{"--characters", "RUNE",         "--sequence",
                                                 "--font-size",  "Bigger",       "--width",
                                                 "42",           "--background", "#102030",
                                                 "--invert",     "--grayscale",  "--quiet",
                                                 "--seed",       "86399"}
                                  << "RUNE" << false << 16 << 42 << QColor(16, 32, 48) << true
                                  << qint64(86399) << 0;
    // "-igq" sets --invert, --grayscale and --quiet in one group, and "-j3" carries its value in
    // the same argument.
    QTest::newRow("short options, grouped")
        << QStringList{"-c", "ab", "-r", "-f", "32", "-w", "3000", "-b", "White", "-igq", "-j3"}
        << "ab" << true << 32 << 3000 << QColor(255, 255, 255) << true << qint64(-1) << 3;
    // Each repeated option keeps its last value: width 20, characters "yz" and jobs 2 after 256.
    QTest::newRow("the last of a repeated option counts")
        << QStringList{"-w", "10", "-w", "20", "-c", "x", "-c", "yz", "--jobs", "256", "-j", "2"}
        << "yz" << true << 6 << 20 << QColor(0, 0, 0) << false << qint64(-1) << 2;
    // A value that starts with a dash is still taken as the value of -c, not as an option.
    QTest::newRow("characters that look like an option")
        << QStringList{"-c", "-=", "--sequence"} << "-=" << false << 6 << 130 << QColor(0, 0, 0)
        << false << qint64(-1) << 0;
    // An empty value after "=" is allowed here; settings() also checks that it is empty and not
    // null.
    QTest::newRow("no characters") << QStringList{"--characters="} << "" << true << 6 << 130
                                   << QColor(0, 0, 0) << false << qint64(-1) << 0;
}

void TestOptionParser::settings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(int, fontsize);
    QFETCH(int, width);
    QFETCH(QColor, background);
    QFETCH(bool, effects);
    QFETCH(qint64, seed);
    QFETCH(int, atOnce);

    // The appended "--ascii - a.jpg" gives every row a result and a picture, so the rows list only
    // the settings under test.
    const CliOptions options =
        CliFixtures::parsed(arguments + QStringList{QStringLiteral("--ascii"), QStringLiteral("-"),
                                                    QStringLiteral("a.jpg")});
    QCOMPARE(options.settings.characters, characters);
    QCOMPARE(options.settings.characters.isNull(), false);
    QCOMPARE(options.settings.random, random);
    QCOMPARE(options.settings.fontsize, fontsize);
    QCOMPARE(options.settings.width, width);
    QCOMPARE(options.settings.background, background);
    QCOMPARE(options.effects.invert, effects);
    QCOMPARE(options.effects.grayscale, effects);
    QCOMPARE(options.quiet, effects);
    // A seed of -1 in the data means no seed is set; otherwise the parsed value must equal it.
    QCOMPARE(options.seed.has_value(), seed >= 0);
    if (seed >= 0)
        QCOMPARE(qint64(*options.seed), seed);
    QCOMPARE(options.picturesAtOnce, atOnce);
}

void TestOptionParser::outputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outputFolder");
    QTest::addColumn<QStringList>("results");

    // The name's suffix picks the format for --image, case aside, so "d.JPEG" gives jpg; "-" for
    // --ascii writes txt to standard output.
    QTest::newRow("each result named")
        << QStringList{"--png",  "a.png",  "--jpg",  "b.jpg",   "--bmp", "c.bmp", "--image",
                       "d.JPEG", "--html", "e.html", "--ascii", "-",     "in.jpg"}
        << ""
        << QStringList{"in.jpg > a.png (png)",  "in.jpg > b.jpg (jpg)",   "in.jpg > c.bmp (bmp)",
                       "in.jpg > d.JPEG (jpg)", "in.jpg > e.html (html)", "in.jpg > - (txt)"};
    QTest::newRow("the twins") << QStringList{"--svg", "a.svg", "--ansi", "b.ans", "in.jpg"} << ""
                               << QStringList{"in.jpg > a.svg (svg)", "in.jpg > b.ans (ans)"};
    // With no result named, terminal text goes to standard output.
    QTest::newRow("nothing named: terminal text on standard output")
        << QStringList{"-w", "80", "in.jpg"} << "" << QStringList{"in.jpg > - (ans)"};
    // The results follow the order of the --formats list, ans before svg.
    QTest::newRow("folder, the twins")
        << QStringList{"-o", "prints", "-t", "ans,svg", "in.jpg"} << "prints"
        << QStringList{"in.jpg > prints/in.ans (ans)", "in.jpg > prints/in.svg (svg)"};
    // --bmp writes BMP into "odd.png"; only --image reads the format from the name.
    QTest::newRow("format option wins over the name")
        << QStringList{"--bmp", "odd.png", "in.jpg"} << "" << QStringList{"in.jpg > odd.png (bmp)"};
    QTest::newRow("picture to standard output")
        << QStringList{"--png", "-", "in.jpg"} << "" << QStringList{"in.jpg > - (png)"};
    // Without --formats a folder gets png, html and txt, in that order. The picture's own folder
    // "holiday/" is dropped from the result names.
    QTest::newRow("folder, the three results by default")
        << QStringList{"-o", "prints", "holiday/beach.jpg"} << "prints"
        << QStringList{"holiday/beach.jpg > prints/beach.png (png)",
                       "holiday/beach.jpg > prints/beach.html (html)",
                       "holiday/beach.jpg > prints/beach.txt (txt)"};
    // The trailing slash stays in outputFolder but is not doubled in the paths. Only the last
    // suffix is dropped ("a.b.png" gives "a.b"), and a picture without one ("c") keeps its name.
    QTest::newRow("folder, chosen results for several pictures")
        << QStringList{"--out-dir", "prints/", "--formats", "txt,jpg", "a.b.png", "c", "d.JPG"}
        << "prints/"
        << QStringList{"a.b.png > prints/a.b.txt (txt)", "a.b.png > prints/a.b.jpg (jpg)",
                       "c > prints/c.txt (txt)",         "c > prints/c.jpg (jpg)",
                       "d.JPG > prints/d.txt (txt)",     "d.JPG > prints/d.jpg (jpg)"};
    // Standard input has no name, so its results in a folder are named "stdin".
    QTest::newRow("standard input into a folder")
        << QStringList{"-o", "prints", "-t", "txt", "-", "photo.png"} << "prints"
        << QStringList{"- > prints/stdin.txt (txt)", "photo.png > prints/photo.txt (txt)"};
    // Only the suffix differs from the picture, so nothing is replaced; the refused row with
    // format png collides instead.
    QTest::newRow("folder result next to a picture of another suffix")
        << QStringList{"-o", ".", "-t", "jpg", "photo.png"} << "."
        << QStringList{"photo.png > ./photo.jpg (jpg)"};
}

void TestOptionParser::outputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outputFolder);
    QFETCH(QStringList, results);
    const CliOptions options = CliFixtures::parsed(arguments);
    QCOMPARE(options.outputFolder, outputFolder);
    QCOMPARE(describe(options.jobs), results);
}

void TestOptionParser::terminalText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("onTerminal"); // standard output shows on a 100 x 30 terminal
    QTest::addColumn<QString>("depth");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("fit"); // results, width limit, column limit, row limit

    // The terminal reports 8 x 20 pixel cells; the environment asks for 256 colours.
    const QString none = QStringLiteral("0 3000 max 0");
    const QString all = QStringLiteral("31");
    // The terminal is 800 x 600 pixels over 100 x 30 cells, so each cell is 8 x 20 and the ratio
    // is 8 / 20 = 0.4. The fit allows 100 columns and 29 rows, one row fewer than the terminal
    // has.
    QTest::newRow("shown on a terminal")
        << QStringList{"in.jpg"} << true << "256" << 0.4 << "8 3000 100 29";
    // Without a terminal, the colours come from the given depth and the cell ratio is 0.5.
    QTest::newRow("no terminal") << QStringList{"in.jpg"} << false << "256" << 0.5 << none;
    // An explicit width replaces the terminal fit with a width limit of 40, but the terminal's
    // cell ratio still applies.
    QTest::newRow("width asked for")
        << QStringList{"-w", "40", "in.jpg"} << true << "256" << 0.4 << "0 40 max 0";
    // Text written to a file is not shown on the terminal, so it gets full colour, a ratio of 0.5
    // and no fit.
    QTest::newRow("into a file") << QStringList{"--ansi", "a.ans", "in.jpg"} << true << "full"
                                 << 0.5 << none;
    QTest::newRow("file, colours asked for")
        << QStringList{"--colors", "16", "--ansi", "a.ans", "in.jpg"} << true << "16" << 0.5
        << none;
    // Another result takes standard output, so the terminal text is not shown on the terminal
    // either.
    QTest::newRow("other result shown")
        << QStringList{"--ascii", "-", "in.jpg"} << true << "full" << 0.5 << none;
    // "NONE" is accepted whatever its case, and an explicit ratio replaces the terminal's 0.4
    // while its fit remains.
    QTest::newRow("cell shape asked for")
        << QStringList{"--cell-ratio", "10/21", "--colors", "NONE", "in.jpg"} << true << "none"
        << 10.0 / 21 << "8 3000 100 29";
    QTest::newRow("cell shape as a number")
        << QStringList{"--cell-ratio", "0.45", "in.jpg"} << false << "256" << 0.45 << none;
    // --height sets the row limit and, as the "all" prefix of the fit string shows, applies to
    // every result.
    QTest::newRow("height") << QStringList{"--height", "20", "in.jpg"} << true << "256" << 0.4
                            << all + " 3000 max 20";
    QTest::newRow("height and width") << QStringList{"--height", "20", "-w", "90", "in.jpg"}
                                      << false << "256" << 0.5 << all + " 90 max 20";
    QTest::newRow("size") << QStringList{"--size", "60x25", "--html", "a.html", "in.jpg"} << true
                          << "full" << 0.5 << all + " 60 60 25";
    // The separator may be a capital X, and -w 50 lowers the width limit below the size's 60
    // columns.
    QTest::newRow("size within a smaller width")
        << QStringList{"--size", "60X25", "-w", "50", "in.jpg"} << false << "256" << 0.5
        << all + " 50 60 25";
    // The smaller --height of 10 wins over the size's 25 rows.
    QTest::newRow("size and a smaller height")
        << QStringList{"--size", "60x25", "--height", "10", "in.jpg"} << false << "256" << 0.5
        << all + " 60 60 10";
}

// The terminal text's colours and cell shape, and the limits each picture's width is fitted
// to: text shown on a terminal fits it unless a width is asked for; --height and --size fit
// every result.
void TestOptionParser::terminalText()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, onTerminal);
    QFETCH(QString, depth);
    QFETCH(double, ratio);
    QFETCH(QString, fit);
    OutputTerminal terminal;
    // Without a terminal only the colour depth is set, and it still decides the depth of text that
    // is not shown.
    terminal.colours = ColourDepth::Colours256;
    if (onTerminal)
        terminal = {100, 30, 800, 600, ColourDepth::Colours256};
    OptionParser parser;
    const OptionParser::Outcome outcome =
        parser.parse(QStringList{QStringLiteral("runeprint-cli")} + arguments, terminal);
    // An empty error means the arguments were accepted; the checks below read the parsed options.
    QCOMPARE(outcome.error, QString());
    const CliOptions &options = outcome.options;
    QCOMPARE(TerminalColours::name(options.terminalStyle.depth), depth);
    QCOMPARE(options.terminalStyle.cellRatio, ratio);
    const WidthFit &limits = options.fit;
    // An int at its maximum means no column limit and prints as "max", matching the data strings.
    const QString columns = limits.columnLimit == std::numeric_limits<int>::max()
                                ? QStringLiteral("max")
                                : QString::number(limits.columnLimit);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(int(limits.results))
                 .arg(limits.widthLimit)
                 .arg(columns)
                 .arg(limits.rowLimit),
             fit);
    // The width itself is fitted per picture, once its size is known.
    const qsizetype widthAt = arguments.indexOf(QStringLiteral("-w"));
    // Only a "-w" value changes the width; otherwise it stays at the default of 130. The rows use
    // "-w" and never "--width".
    QCOMPARE(options.settings.width, widthAt < 0 ? 130 : arguments.at(widthAt + 1).toInt());
}

void TestOptionParser::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");

    QTest::newRow("help") << QStringList{"--help"} << int(OptionParser::Outcome::ShowHelp);
    // -h wins even after a width that would be refused.
    QTest::newRow("help among errors")
        << QStringList{"-w", "0", "-h"} << int(OptionParser::Outcome::ShowHelp);
    QTest::newRow("version") << QStringList{"-v"} << int(OptionParser::Outcome::ShowVersion);
}

void TestOptionParser::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    OptionParser parser;
    QCOMPARE(int(parser.parse(QStringList{QStringLiteral("runeprint-cli")} + arguments).action),
             action);
    // The help text is checked in every row, whatever the action.
    const QString help = parser.helpText();
    for (const char *option :
         {"--png", "--jpg", "--bmp", "--image", "--html", "--ascii", "--out-dir", "--formats",
          "--characters", "--sequence", "--random", "--font-size", "--width", "--background",
          "--invert", "--grayscale", "--seed", "--quiet", "--version"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(help.contains(QStringLiteral("Exit codes:")));
    // Each exit code must open an indented line of the "Exit codes:" part: a line break, two
    // spaces, the number and a space.
    for (int code : {ExitSuccess, ExitSomeFailed, ExitUsage, ExitInterrupted})
        QVERIFY(help.contains(QStringLiteral("\n  %1 ").arg(code)));
}

QTEST_GUILESS_MAIN(TestOptionParser)
#include "tst_optionparser.moc"
