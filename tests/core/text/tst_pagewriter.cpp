// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "corefixtures.h"
#include "gridrules.h"
#include "pagewriter.h"
#include "testpages.h"

#include <QRandomGenerator>
#include <QTest>

// Default settings with just four fields set; fontsize 8 is written into the page as HTML size 2,
// as headCarriesBackgroundAndFontSize shows.
static ConverterSettings pageSettings(const QString &characters, int width,
                                      const QColor &background = Qt::black, int fontsize = 8)
{
    ConverterSettings settings;
    settings.characters = characters;
    settings.width = width;
    settings.background = background;
    settings.fontsize = fontsize;
    return settings;
}

// The page of the picture as a conversion makes it: its grid, then the page of the grid.
static QString pageOf(const QImage *source, const ConverterSettings &settings,
                      CharacterSupply &supply, const Progress &progress = {},
                      ConversionError *error = nullptr)
{
    // The grid is made first, and its error is copied out before writing, so error cases can check
    // the reason as well as the error page.
    const PageGrid grid = PageWriter::grid(source, settings);
    if (error)
        *error = grid.error;
    // write() is handed the grid even when it carries an error; in that case it produces the error
    // page.
    return PageWriter::write(grid, settings, supply, progress);
}

// The body rows of a normal page: the lines between "<pre>" and "</pre>".
static QStringList bodyRows(const QString &page)
{
    // Adding 5 skips "<pre>"; when it is missing, indexOf gives -1 and start becomes 4, which the
    // check below catches.
    const qsizetype start = page.indexOf(QLatin1String("<pre>")) + 5;
    // The end is anchored on the closing tags and the comment that follow it, so only the real end
    // of the body matches.
    const qsizetype end = page.lastIndexOf(QLatin1String("</pre>\n</font>\n<!-- IMAGE ENDS"));
    if (start < 5 || end < start)
        return {};
    QStringList rows = page.mid(start, end - start).split(QLatin1Char('\n'));
    // Splitting leaves an empty string after the final line feed, which is not a row.
    rows.removeLast(); // after the last row's line feed
    return rows;
}

// One stretch of cells in one colour: colour is the "#rrggbb" name, text the escaped characters.
struct Run
{
    QString colour;
    QString text;
};

// Splits a body row into its runs; fails the test when the row is not built as a page row is.
static QList<Run> runsOf(const QString &row)
{
    const QLatin1String open("<font color="), close("</font>"), runStart("</font><font color=");
    if (!row.startsWith(open) || !row.endsWith(close))
        return {};
    // Example: "<font color=</font><font color=#ff0000>&lt;</font>" is stripped to "</font><font
    // color=#ff0000>&lt;", which splits into "" and "#ff0000>&lt;".
    QStringList pieces =
        row.mid(open.size(), row.size() - open.size() - close.size()).split(runStart);
    // Every run, the first included, starts with runStart, so the piece before the first run must
    // be empty; anything else means a malformed row.
    if (pieces.isEmpty() || !pieces.takeFirst().isEmpty())
        return {};
    QList<Run> runs;
    for (const QString &piece : pieces)
        runs.append(Run{piece.left(7), piece.mid(8)});
    return runs;
}

class TestPageWriter : public QObject
{
    Q_OBJECT

private slots:
    void workedExample();
    void headCarriesBackgroundAndFontSize_data();
    void headCarriesBackgroundAndFontSize();
    void errorPages_data();
    void errorPages();
    void gridFollowsThePageRule_data();
    void gridFollowsThePageRule();
    void gridIsScaledSmoothly();
    void runsFollowPixelValues();
    void charactersAreEscaped_data();
    void charactersAreEscaped();
    void charactersContinueTheSequence();
    void stopsOnlyWhenAsked();
    void pageMatchesTheRuleCellByCell_data();
    void pageMatchesTheRuleCellByCell();
};

void TestPageWriter::workedExample()
{
    const QImage source = CoreFixtures::picture(2, 1, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
    // The two characters in sequence go to the two cells in order and must appear escaped as &lt;
    // and &amp;.
    CharacterSupply supply(QStringLiteral("<&"), false, 0);
    const QString page = pageOf(&source, pageSettings(QStringLiteral("<&"), 2), supply);
    const QString expected = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html>\n"
        "<head>\n"
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
        "<title>Runeprint</title>\n"
        "</head>\n"
        "<body bgcolor=#000000 text=white><center><table align=\"center\" cellpadding=\"10\">\n"
        "<tr bgcolor=\"#000000\"><td>\n"
        "\n"
        "<!-- IMAGE BEGINS HERE -->\n"
        "<font size=2>\n"
        "<pre><font color=</font><font color=#ff0000>&lt;</font><font color=#0000ff>&amp;"
        "</font>\n"
        "</pre>\n"
        "</font>\n"
        "<!-- IMAGE ENDS HERE -->\n"
        "\n"
        "</td></tr></table></body></html>");
    QCOMPARE(page, expected);
    // Comparing the UTF-8 bytes also checks that the page converts with nothing lost or added.
    QCOMPARE(page.toUtf8(), expected.toUtf8());
}

void TestPageWriter::headCarriesBackgroundAndFontSize_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("htmlSize");

    // htmlFontSize maps point sizes as the table gives: 6 to 1, 8 to 2, 12 to 4, 16 to 6, while
    // 20, 32 and 0 all give 1.
    QTest::newRow("white, Smallest") << QColor(Qt::white) << 6 << "#ffffff" << 1;
    QTest::newRow("8 pt") << QColor(Qt::black) << 8 << "#000000" << 2;
    QTest::newRow("12 pt") << QColor(18, 52, 86) << 12 << "#123456" << 4;
    QTest::newRow("16 pt") << QColor(171, 205, 239) << 16 << "#abcdef" << 6;
    QTest::newRow("Biggest") << QColor(Qt::red) << 20 << "#ff0000" << 1;
    QTest::newRow("Enormous") << QColor(Qt::blue) << 32 << "#0000ff" << 1;
    // QColor::name() gives #rrggbb, so an alpha of 4 does not appear in the page.
    QTest::newRow("alpha not written") << QColor(1, 2, 3, 4) << 8 << "#010203" << 2;
    // An HSV colour is converted to RGB before it is named.
    QTest::newRow("HSV colour") << QColor::fromHsv(120, 255, 255) << 8 << "#00ff00" << 2;
    // An invalid colour names as #000000 through toRgb(), and fontsize 0 gives size 1.
    QTest::newRow("missing settings") << QColor() << 0 << "#000000" << 1;
}

void TestPageWriter::headCarriesBackgroundAndFontSize()
{
    QFETCH(QColor, background);
    QFETCH(int, fontsize);
    QFETCH(QString, name);
    QFETCH(int, htmlSize);
    // The table's expected name is checked against QColor itself, so a wrong row fails here rather
    // than in the page.
    QCOMPARE(name, background.toRgb().name());
    QCOMPARE(PageWriter::htmlFontSize(fontsize), htmlSize);

    const QImage source = CoreFixtures::solidPicture(10, 10, qRgb(0, 0, 0));
    // An empty string of characters still produces the head, which is the only part compared here.
    CharacterSupply supply(QString(), false, 0);
    const QString page = pageOf(&source, pageSettings(QString(), 10, background, fontsize), supply);
    QVERIFY2(page.startsWith(TestPages::head(name, htmlSize)), qPrintable(page.left(400)));
}

void TestPageWriter::errorPages_data()
{
    QTest::addColumn<bool>("pictureGiven");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("reason"); // ConversionError

    const QString noData = QStringLiteral("ERROR: NO IMAGE DATA");
    const QString tooSmall = QStringLiteral("ERROR: IMAGE TOO SMALL");
    const QString tooLarge = QStringLiteral("ERROR: IMAGE TOO LARGE");
    const int noImage = int(ConversionError::NoImage);
    const int empty = int(ConversionError::EmptyGrid);
    const int large = int(ConversionError::TooManyCharacters);
    // One row passes no picture at all (a null pointer), the other a null QImage; both must give
    // NoImage.
    QTest::newRow("no picture") << false << QSize() << 150 << noData << noImage;
    QTest::newRow("null picture") << true << QSize() << 150 << noData << noImage;
    QTest::newRow("width 0") << true << QSize(100, 100) << 0 << tooSmall << empty;
    // 3000 columns and 12.9 million rows, far past the limit.
    QTest::newRow("grid too large") << true << QSize(1, 10000) << 3000 << tooLarge << large;
    // 0.43 * 3000 / 1 * 100 = 129000 rows: a tiny picture, a page of hundreds of megabytes.
    QTest::newRow("1 x 100 at 3000") << true << QSize(1, 100) << 3000 << tooLarge << large;
    // 0.43 * 1 / 1 * 76200 = 32766 rows fit; 76210 gives 32770.
    QTest::newRow("rows at the limit, 1 x 76210")
        << true << QSize(1, 76210) << 1 << tooLarge << large;
}

void TestPageWriter::errorPages()
{
    QFETCH(bool, pictureGiven);
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(QString, error);
    QFETCH(int, reason);
    // QSize() is empty, so both of the first two rows build a null QImage.
    const QImage picture = source.isEmpty()
                               ? QImage()
                               : CoreFixtures::solidPicture(source.width(), source.height(), 0);
    CharacterSupply supply(QStringLiteral("ab"), false, 0);
    bool started = false;
    Progress progress;
    progress.started = [&](int, int) { started = true; };
    ConversionError reported = ConversionError::None;
    const QString page = pageOf(pictureGiven ? &picture : nullptr,
                                pageSettings(QStringLiteral("ab"), width, Qt::white, 12), supply,
                                progress, &reported);
    QCOMPARE(int(reported), reason);

    // Size 4 is the HTML size for 12 pt; the error page carries the white background from the
    // settings.
    QCOMPARE(page, TestPages::errorPage(QStringLiteral("#ffffff"), 4, error));
    // The refusal comes before any row: started is never called and no character is drawn from the
    // supply.
    QVERIFY(!started);
    QCOMPARE(supply.position(), 0);
}

void TestPageWriter::gridFollowsThePageRule_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");

    // 0.43 * 150 / 640 * 480 = 48.4 gives 48 rows; square at 2 gives 0.86 and flat at 3000 gives
    // 0.13, yet both still get one row.
    QTest::newRow("640x480 at 150") << QSize(640, 480) << 150 << 48;
    QTest::newRow("square at 2") << QSize(100, 100) << 2 << 1;
    QTest::newRow("1x1 at 3000") << QSize(1, 1) << 3000 << 1290;
    QTest::newRow("flat at 3000") << QSize(10000, 1) << 3000 << 1;
    QTest::newRow("tall at 1") << QSize(1, 10000) << 1 << 4300;
}

// A picture of one colour: one run per row, one character per cell.
void TestPageWriter::gridFollowsThePageRule()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(int, rows);
    const QImage picture =
        CoreFixtures::solidPicture(source.width(), source.height(), qRgb(12, 34, 56));
    CharacterSupply supply(QStringLiteral("x"), false, 0);
    QList<QSize> started;
    Progress progress;
    progress.started = [&](int columns, int gridRows) { started.append(QSize(columns, gridRows)); };
    const QString page =
        pageOf(&picture, pageSettings(QStringLiteral("x"), width), supply, progress);

    QVERIFY(page.endsWith(TestPages::tail()));
    // started is called exactly once, with the grid's columns and rows.
    QCOMPARE(started, QList<QSize>{QSize(width, rows)});
    const QStringList body = bodyRows(page);
    QCOMPARE(body.size(), rows);
    // #0c2238 is QColor's name for (12, 34, 56); a single colour means a single run holding all
    // width cells.
    const QString row = QStringLiteral("<font color=</font><font color=#0c2238>%1</font>")
                            .arg(QString(width, QChar('x')));
    for (const QString &line : body)
        QCOMPARE(line, row);
}

// Black and white side by side, scaled to one cell, average to a gray that neither source
// pixel has.
void TestPageWriter::gridIsScaledSmoothly()
{
    // At width 1 the grid is one cell; smooth scaling averages black and white into a gray.
    const QImage source = CoreFixtures::picture(
        2, 2, {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    CharacterSupply supply(QStringLiteral("x"), false, 0);
    const QList<Run> runs =
        runsOf(bodyRows(pageOf(&source, pageSettings(QStringLiteral("x"), 1), supply)).value(0));
    QCOMPARE(runs.size(), 1);
    QVERIFY2(runs[0].colour != QLatin1String("#000000") &&
                 runs[0].colour != QLatin1String("#ffffff"),
             qPrintable(runs[0].colour));
}

// Random pixels from a small palette, so that runs of many lengths occur: each row's runs are
// exactly the stretches of equal pixel values, named as QColor::name() names them.
void TestPageWriter::runsFollowPixelValues()
{
    // A fixed seed makes the noise, and thus the expected runs, the same in every run.
    QRandomGenerator random(12345);
    const QRgb palette[] = {qRgb(0, 0, 0), qRgb(255, 128, 1), qRgb(10, 250, 171)};
    QImage source(40, 60, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, palette[random.bounded(3)]);
    }
    for (int y = 0; y < 60; y += 7) // long runs too
        source.setPixel(0, y, palette[0]);
    const int width = 40;
    // The expected grid comes from the same GridRules call with smooth scaling, so any difference
    // lies in how the writer splits runs.
    const QImage grid = GridRules::scaleGrid(
        source, width, GridRules::pageRows(source.width(), source.height(), width),
        Qt::SmoothTransformation);
    CharacterSupply supply(QStringLiteral("y"), false, 0);
    const QStringList body =
        bodyRows(pageOf(&source, pageSettings(QStringLiteral("y"), width), supply));
    QCOMPARE(body.size(), grid.height());

    int totalRuns = 0;
    for (int y = 0; y < grid.height(); ++y) {
        QList<Run> expected;
        for (int x = 0; x < grid.width(); ++x) {
            const QRgb pixel = grid.pixel(x, y);
            // A new run starts at the first cell and wherever a pixel differs from its left
            // neighbour.
            if (x == 0 || pixel != grid.pixel(x - 1, y))
                expected.append(Run{QColor(pixel).name(), QString()});
            expected.last().text.append(QLatin1Char('y'));
        }
        const QList<Run> runs = runsOf(body.at(y));
        QCOMPARE(runs.size(), expected.size());
        for (int i = 0; i < runs.size(); ++i) {
            QCOMPARE(runs[i].colour, expected[i].colour);
            QCOMPARE(runs[i].text, expected[i].text);
        }
        totalRuns += int(runs.size());
    }
    // More than three runs per row on average proves the noise did split rows, so the run checks
    // above actually tested something.
    QVERIFY(totalRuns > grid.height() * 3);
}

void TestPageWriter::charactersAreEscaped_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("written");

    // QString::toHtmlEscaped() escapes <, >, & and the double quote only, so the single quote
    // stays as written.
    QTest::newRow("HTML entities") << "<>&\"'"
                                   << "&lt;&gt;&amp;&quot;'";
    QTest::newRow("space and non-ASCII")
        << QString::fromUtf8(" \xC3\xA9\xE2\x82\xAC") << QString::fromUtf8(" \xC3\xA9\xE2\x82\xAC");
    // A character outside the BMP is two UTF-16 units yet fills one cell.
    QTest::newRow("outside the BMP, one cell")
        << QString::fromUtf8("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x80");
    // A lone surrogate is written through unchanged rather than dropped or replaced.
    QTest::newRow("lone surrogate") << QString(QChar(0xdc00)) << QString(QChar(0xdc00));
}

void TestPageWriter::charactersAreEscaped()
{
    QFETCH(QString, characters);
    QFETCH(QString, written);
    // The picture is exactly as wide as the number of cell characters, so its single row uses each
    // character once, in order.
    const int width = int(CellCharacters::split(characters).size());
    const QImage source = CoreFixtures::solidPicture(width, 1, qRgb(255, 255, 255));
    CharacterSupply supply(characters, false, 0);
    const QStringList body = bodyRows(pageOf(&source, pageSettings(characters, width), supply));
    QCOMPARE(body, QStringList{QStringLiteral("<font color=</font><font color=#ffffff>") + written +
                               QStringLiteral("</font>")});
}

void TestPageWriter::charactersContinueTheSequence()
{
    const QImage source = CoreFixtures::solidPicture(3, 2, qRgb(0, 0, 0));
    CharacterSupply supply(QStringLiteral("01"), false, 0);
    // At position 6, the sequence over "01" restarts at '0', so the 3 cells read "010" and the
    // position ends at 9.
    supply.skip(6); // a picture of 3 by 2 cells was painted first
    const QStringList body =
        bodyRows(pageOf(&source, pageSettings(QStringLiteral("01"), 3), supply));
    QCOMPARE(body.size(), 1);
    QCOMPARE(runsOf(body.at(0)).value(0).text, QStringLiteral("010"));
    QCOMPARE(supply.position(), 9);

    // 0.43 * 2 / 2 * 6 = 2.58 gives 2 rows; the supply carries over between rows, so the second
    // row continues with "ca".
    const QImage rows = CoreFixtures::solidPicture(2, 6, qRgb(0, 0, 0));
    CharacterSupply abc(QStringLiteral("abc"), false, 0);
    const QStringList twoRows =
        bodyRows(pageOf(&rows, pageSettings(QStringLiteral("abc"), 2), abc));
    QCOMPARE(twoRows.size(), 2);
    QCOMPARE(runsOf(twoRows.at(0)).value(0).text, QStringLiteral("ab"));
    QCOMPARE(runsOf(twoRows.at(1)).value(0).text, QStringLiteral("ca"));
}

// Without a way to stop (the window's page) the page is always whole; asked to stop, it
// ends after the row just written.
void TestPageWriter::stopsOnlyWhenAsked()
{
    const QImage source = CoreFixtures::solidPicture(64, 48, qRgb(1, 2, 3));
    CharacterSupply supply(QStringLiteral("x"), false, 0);
    Progress shown;
    int rowsShown = 0;
    shown.started = [&](int, int rows) { rowsShown = rows; };
    const QString whole = pageOf(&source, pageSettings(QStringLiteral("x"), 20), supply, shown);
    QCOMPARE(rowsShown, 6);
    QCOMPARE(bodyRows(whole).size(), 6); // 0.43 * 20 / 64 * 48 = 6.45
    QVERIFY(whole.endsWith(TestPages::tail()));

    Progress stopping;
    int rowsDone = 0;
    stopping.advanced = [&](int done) { rowsDone = done; };
    // This is true once advanced has reported two rows, so the page ends after the second row
    // without a tail.
    stopping.stopRequested = [&] { return rowsDone >= 2; };
    const QString stopped =
        pageOf(&source, pageSettings(QStringLiteral("x"), 20), supply, stopping);
    QVERIFY(!stopped.endsWith(TestPages::tail()));
    QVERIFY(stopped.endsWith(QLatin1String("xxxxxxxxxxxxxxxxxxxx</font>\n")));
    // Each body row ends with "</font>\n", and the missing tail adds none, so two of them means
    // exactly two rows.
    QCOMPARE(stopped.count(QLatin1String("</font>\n")), 2);
}

// The page as the rule reads, built cell by cell: QImage::pixel(), QColor::name() and
// QString::toHtmlEscaped() per cell.
static QString pageByTheRule(const QImage &source, const ConverterSettings &settings,
                             CharacterSupply &supply)
{
    const QImage grid =
        GridRules::scaleGrid(source, settings.width,
                             GridRules::pageRows(source.width(), source.height(), settings.width),
                             Qt::SmoothTransformation);
    QString page =
        TestPages::head(settings.background.name(), PageWriter::htmlFontSize(settings.fontsize));
    for (int y = 0; y < grid.height(); ++y) {
        // Each row opens with "<font color=", and every run, even the first at x == 0, begins by
        // closing the previous font; this matches runsOf.
        page += QStringLiteral("<font color=");
        for (int x = 0; x < grid.width(); ++x) {
            const QRgb pixel = grid.pixel(x, y);
            if (x == 0 || pixel != grid.pixel(x - 1, y))
                page +=
                    QStringLiteral("</font><font color=") + QColor(pixel).name() + QLatin1Char('>');
            // The supply advances once per cell in row order, as the writer's does, so both take
            // the same characters.
            page += CellCharacters::toString(supply.next()).toHtmlEscaped();
        }
        page += QStringLiteral("</font>\n");
    }
    return page + TestPages::tail();
}

// Noise from a small palette (runs of every length), in the given format; with alpha, equal
// colours of different opacity are different runs.
static QImage noise(int width, int height, QImage::Format format, quint32 seed)
{
    QRandomGenerator random(seed);
    // Two entries share an RGB value but differ in alpha, and one is fully transparent, so opacity
    // alone can split a run.
    const QRgb palette[] = {qRgba(0, 0, 0, 255), qRgba(255, 128, 1, 255), qRgba(255, 128, 1, 90),
                            qRgba(10, 250, 171, 0), qRgba(200, 200, 200, 255)};
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, palette[random.bounded(int(std::size(palette)))]);
    }
    // Drawn in ARGB32 and then converted, so the RGB32 and premultiplied formats store different
    // values for the same noise.
    return picture.convertToFormat(format);
}

void TestPageWriter::pageMatchesTheRuleCellByCell_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("width");

    const QImage opaque = noise(90, 70, QImage::Format_RGB32, 1);
    QTest::newRow("entities in sequence") << opaque << "a<b>c&d\"e'" << false << 37;
    QTest::newRow("entities at random") << opaque << "<&x\"" << true << 64;
    QTest::newRow("only entities at random") << opaque << "&<" << true << 90;
    QTest::newRow("non-ASCII and surrogates")
        << opaque << QString::fromUtf8("\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80") << true << 50;
    // With no characters the rule and the writer must still agree on every cell.
    QTest::newRow("no characters") << opaque << "" << false << 21;
    QTest::newRow("one entity") << opaque << "&" << true << 13;
    QTest::newRow("translucent source")
        << noise(60, 40, QImage::Format_ARGB32, 2) << "01" << false << 60;
    QTest::newRow("premultiplied source")
        << noise(60, 40, QImage::Format_ARGB32_Premultiplied, 3) << "<>" << true << 45;
    QTest::newRow("one column") << opaque << "&&x" << false << 1;
}

// The page is exactly the rule's page, and exactly as long as its text: no room is left over.
void TestPageWriter::pageMatchesTheRuleCellByCell()
{
    QFETCH(QImage, source);
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(int, width);
    const ConverterSettings settings = pageSettings(characters, width, QColor(9, 99, 199), 12);
    // Two supplies with the same seed and the same skip start at the same point: one for the
    // writer, one for the rule.
    CharacterSupply supply(characters, random, 777);
    CharacterSupply ruleSupply(characters, random, 777);
    supply.skip(5);
    ruleSupply.skip(5);
    const QString page = pageOf(&source, settings, supply);
    const QString expected = pageByTheRule(source, settings, ruleSupply);
    QCOMPARE(page, expected);
    // Capacity equal to size means the writer reserved exactly the length of the page.
    QCOMPARE(page.capacity(), page.size());
    // Equal next characters show that the writer drew exactly as many characters as the rule did.
    QCOMPARE(supply.next(), ruleSupply.next());
}

QTEST_GUILESS_MAIN(TestPageWriter)
#include "tst_pagewriter.moc"
