// SPDX-License-Identifier: GPL-3.0-or-later
#include "asciirenderer.h"
#include "cellmetrics.h"
#include "corefixtures.h"
#include "grayscale.h"
#include "gridrules.h"

#include <QTest>

#include <cmath>

// A cell one pixel square: the grid of a picture w wide at width w is the picture itself.
static CellMetrics unitCell()
{
    return CellMetrics(CellMetrics::font(12), 1, 1, 96);
}

// QTest runs these private slots in the order declared, and each slot ending in _data fills the
// table that its namesake reads with QFETCH, one run per row.
class TestAsciiRenderer : public QObject
{
    Q_OBJECT

private slots:
    void rampCoversEveryGrayValue_data();
    void rampCoversEveryGrayValue();
    void rampIndexRoundsHalvesAwayFromZero();
    void grayscaleReferenceValues_data();
    void grayscaleReferenceValues();
    void primariesGiveTheirCharacters();
    void linesFollowThePictureGrid_data();
    void linesFollowThePictureGrid();
    void cellsAreThoseOfQtsGrid_data();
    void cellsAreThoseOfQtsGrid();
    void gridPastTheLimitIsRefused_data();
    void gridPastTheLimitIsRefused();
    void stoppingKeepsTheLinesDone();
    void sourceIsLeftAlone();
};

void TestAsciiRenderer::rampCoversEveryGrayValue_data()
{
    QTest::addColumn<int>("lightest");
    QTest::addColumn<int>("darkest");
    QTest::addColumn<QChar>("character");

    // The ranges are inclusive and meet without gaps: each row's darkest value is one above the
    // next row's lightest, so the fifteen rows cover 0 to 255 exactly once.
    QTest::newRow("space") << 255 << 246 << QChar(' ');
    QTest::newRow("grave accent") << 245 << 228 << QChar('`');
    QTest::newRow(".") << 227 << 210 << QChar('.');
    QTest::newRow("-") << 209 << 192 << QChar('-');
    QTest::newRow(":") << 191 << 174 << QChar(':');
    QTest::newRow("/") << 173 << 155 << QChar('/');
    QTest::newRow("+") << 154 << 137 << QChar('+');
    QTest::newRow("o") << 136 << 119 << QChar('o');
    QTest::newRow("s") << 118 << 101 << QChar('s');
    QTest::newRow("y") << 100 << 82 << QChar('y');
    QTest::newRow("h") << 81 << 64 << QChar('h');
    QTest::newRow("d") << 63 << 46 << QChar('d');
    QTest::newRow("m") << 45 << 28 << QChar('m');
    QTest::newRow("N") << 27 << 10 << QChar('N');
    QTest::newRow("M") << 9 << 0 << QChar('M');
}

// Every gray value, as a cell of a rendered picture, against the table of ranges.
void TestAsciiRenderer::rampCoversEveryGrayValue()
{
    QFETCH(int, lightest);
    QFETCH(int, darkest);
    QFETCH(QChar, character);
    // Both ends count, so the space row makes a picture of 255 - 246 + 1 = 10 pixels, one per gray
    // value.
    const int count = lightest - darkest + 1;
    QImage source(count, 1, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        const int gray = darkest + i;
        source.setPixel(i, 0, qRgb(gray, gray, gray));
        // Each value is checked once through character() directly and, below, once more as a cell
        // of a rendered picture, so the table and render() must agree.
        QCOMPARE(AsciiRenderer::character(gray), character);
    }
    // With unitCell() and a width equal to the picture's, the grid is the picture itself: one line
    // of count equal characters and a closing line feed.
    QCOMPARE(AsciiRenderer::render(source, count, unitCell()),
             QString(count, character) + QLatin1Char('\n'));
}

void TestAsciiRenderer::rampIndexRoundsHalvesAwayFromZero()
{
    // The ramp has fifteen characters, so rampIndex() must stay in 0 to 14.
    QCOMPARE(AsciiRenderer::ramp, QLatin1String(" `.-:/+osyhdmNM"));
    // The table's boundaries sit where this rounding changes: 9 / 255 * 14 = 0.49 rounds to 0,
    // while 10 gives 0.55 and rounds to 1, which is the split between M and N.
    for (int v = 0; v <= 255; ++v)
        QCOMPARE(AsciiRenderer::rampIndex(v), int(std::round(v / 255.0 * 14)));
}

void TestAsciiRenderer::grayscaleReferenceValues_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<int>("gray");
    QTest::newRow("white") << qRgba(255, 255, 255, 255) << 255;
    QTest::newRow("red") << qRgba(255, 0, 0, 255) << 87;
    // The alphas of 40 and 0 must not change the gray value; the test below also checks that
    // apply() keeps each alpha as it was.
    QTest::newRow("green") << qRgba(0, 255, 0, 40) << 127;
    QTest::newRow("blue") << qRgba(0, 0, 255, 0) << 39;
}

void TestAsciiRenderer::grayscaleReferenceValues()
{
    QFETCH(QRgb, pixel);
    QFETCH(int, gray);
    QCOMPARE(Grayscale::value(pixel), gray);
    // ARGB32 keeps the alpha channel, so the comparison below can see whether apply() preserved
    // it.
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, pixel);
    Grayscale::apply(picture);
    // apply() must write the same gray to red, green and blue and leave alpha untouched.
    QCOMPARE(picture.pixel(0, 0), qRgba(gray, gray, gray, qAlpha(pixel)));
}

void TestAsciiRenderer::primariesGiveTheirCharacters()
{
    const QImage source = CoreFixtures::picture(
        5, 1,
        {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Traced through the table: red is gray 87 (y), green 127 (o), blue 39 (m), white 255 (space)
    // and black 0 (M).
    QCOMPARE(AsciiRenderer::render(source, 5, unitCell()), QStringLiteral("yom M\n"));
}

void TestAsciiRenderer::linesFollowThePictureGrid_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("lines");

    // 480 * 150 / 640 = 112.5 picture rows, scaled by the cell shape 9 / 15, give 67.5, of which
    // 67 whole lines are written.
    QTest::newRow("640x480 at 150, 9x15 cell") << QSize(640, 480) << 150 << QSize(9, 15) << 67;
    QTest::newRow("width 1") << QSize(50, 500) << 1 << QSize(10, 18) << 5;
    // With width 0, and with the flat picture's 1 * 3000 / 10000 * 10 / 18 = 0.17 rows, no line is
    // written, and started reports zero columns as well as zero rows.
    QTest::newRow("width 0") << QSize(640, 480) << 0 << QSize(9, 15) << 0;
    QTest::newRow("flat picture") << QSize(10000, 1) << 3000 << QSize(10, 18) << 0;
    // 32768 rows of a square cell are still drawn; gridPastTheLimitIsRefused has the case one row
    // further.
    QTest::newRow("rows at the limit") << QSize(1, 32768) << 1 << QSize(9, 9) << 32768;
}

// The text reads its cells straight from the picture: they are the pixels of the grid that
// QImage::scaled makes, cell for cell.
void TestAsciiRenderer::cellsAreThoseOfQtsGrid_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    // The rows cover growing, shrinking, and prime sizes that share no factor with the width, so
    // every rounding path of the scaling is exercised.
    QTest::newRow("grown") << QSize(97, 61) << 300;
    QTest::newRow("shrunk") << QSize(1601, 1201) << 130;
    QTest::newRow("primes") << QSize(997, 613) << 211;
}

void TestAsciiRenderer::cellsAreThoseOfQtsGrid()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QImage picture(source, QImage::Format_RGB32);
    // A fixed seed gives the same picture in every run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int y = 0; y < source.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = 0xff000000u | (seed = seed * 1664525u + 1013904223u) >> 8;
    }
    const CellMetrics cell(CellMetrics::font(12), 10, 18, 96);
    // The cell of 10 by 18 pixels must match the CellMetrics above, or the expected row count
    // would differ from the renderer's.
    const int rows = int(GridRules::pictureRows(source.width(), source.height(), width, 10, 18));
    // FastTransformation takes the nearest source pixel without averaging, so each cell is exactly
    // one of the picture's pixels.
    const QImage grid =
        picture.scaled(QSize(width, rows), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QString expected;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x)
            expected += AsciiRenderer::character(Grayscale::value(grid.pixel(x, y)));
        expected += QLatin1Char('\n');
    }
    QCOMPARE(AsciiRenderer::render(picture, width, cell), expected);
}

void TestAsciiRenderer::gridPastTheLimitIsRefused_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::newRow("3000 columns, 16666666 rows") << QSize(1, 10000) << 3000;
    // 58985 / (18 / 10) = 32769.4 rows.
    QTest::newRow("one row past the limit") << QSize(1, 58985) << 1;
    // 100 * 3000 * 10 / 18 = 166666 rows from a picture of only 100 pixels.
    QTest::newRow("1 x 100 at 3000: 166666 rows") << QSize(1, 100) << 3000;
}

// Refused before the grid is scaled or the text given memory: no progress, an empty text.
void TestAsciiRenderer::gridPastTheLimitIsRefused()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    bool started = false;
    // A Progress with only started set; if render() calls it, the flag shows that work began
    // before the refusal.
    Progress progress;
    progress.started = [&](int, int) { started = true; };
    ConversionError error = ConversionError::None;
    const QString text = AsciiRenderer::render(
        CoreFixtures::solidPicture(source.width(), source.height(), qRgb(0, 0, 0)), width,
        CellMetrics(CellMetrics::font(12), 10, 18, 96), progress, &error);
    // The reason for the refusal comes back through the out-pointer, while the text stays empty.
    QCOMPARE(error, ConversionError::TooManyCharacters);
    QVERIFY(text.isEmpty());
    QVERIFY(!started);
}

void TestAsciiRenderer::linesFollowThePictureGrid()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(QSize, cell);
    QFETCH(int, lines);
    QList<QSize> started;
    Progress progress;
    progress.started = [&](int columns, int rows) { started.append(QSize(columns, rows)); };
    const QString text = AsciiRenderer::render(
        CoreFixtures::solidPicture(source.width(), source.height(), qRgb(0, 0, 0)), width,
        CellMetrics(CellMetrics::font(12), cell.width(), cell.height(), 96), progress);

    // Without lines, started must report zero columns rather than the width that was asked for.
    const int columns = lines > 0 ? width : 0;
    QCOMPARE(started, QList<QSize>{QSize(columns, lines)});
    // A black picture gives gray 0, which is M in every cell.
    QCOMPARE(text, QString(columns, QChar('M')).append(QLatin1Char('\n')).repeated(lines));
}

void TestAsciiRenderer::stoppingKeepsTheLinesDone()
{
    const QImage source = CoreFixtures::solidPicture(4, 10, qRgb(255, 255, 255));
    QList<int> reported;
    Progress progress;
    progress.advanced = [&](int rowsDone) { reported.append(rowsDone); };
    // The stop becomes true once advanced has reported 3 rows, so exactly three lines come back
    // and no fourth report follows.
    progress.stopRequested = [&] { return !reported.isEmpty() && reported.last() >= 3; };
    const QString text = AsciiRenderer::render(source, 4, unitCell(), progress);
    // White is gray 255, a space in each of the four cells.
    QCOMPARE(text, QStringLiteral("    \n    \n    \n"));
    QCOMPARE(reported, (QList<int>{1, 2, 3}));
}

// The grid is the picture itself here, so making it gray must not reach the caller's picture.
void TestAsciiRenderer::sourceIsLeftAlone()
{
    const QImage source = CoreFixtures::picture(2, 1, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
    // copy() takes a deep copy, so the comparison checks the caller's pixels against their state
    // before the render.
    const QImage copy = source.copy();
    QCOMPARE(AsciiRenderer::render(source, 2, unitCell()), QStringLiteral("ym\n"));
    QCOMPARE(source, copy);
}

QTEST_MAIN(TestAsciiRenderer)
#include "tst_asciirenderer.moc"
