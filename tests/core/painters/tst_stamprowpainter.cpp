// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"
#include "charactersupply.h"
#include "corefixtures.h"
#include "drawtextrowpainter.h"
#include "pictureplan.h"
#include "picturerenderer.h"
#include "stamprowpainter.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

// The product's painter against the per-cell drawText reference, pixel for pixel.

static const QString ascii = [] {
    // Code points 0x20 to 0x7e, the 95 printable ASCII characters.
    QString printable;
    for (char16_t code = 0x20; code < 0x7f; ++code)
        printable.append(QChar(code));
    return printable;
}();
static const QString latin1 = QString::fromUtf8("\xC3\xA9\xC3\x85\xC3\x9F\xC3\xBF\xC2\xA9\xC2\xAE"
                                                "\xC2\xB1\xC2\xB5\xC2\xB6\xC3\x97\xC3\xB7\xC3\x90"
                                                "\xC3\xBE\xC2\xA1\xC2\xBF");
// Full block, shades, lines, corners and crossings.
static const QString boxDrawing =
    QString::fromUtf8("\xE2\x96\x88\xE2\x96\x93\xE2\x96\x92\xE2\x96\x91\xE2\x94\x80\xE2\x94\x82"
                      "\xE2\x94\x8C\xE2\x94\x90\xE2\x94\x94\xE2\x94\x98\xE2\x94\xBC\xE2\x95\x90"
                      "\xE2\x95\x91\xE2\x95\xAC\xE2\x96\x80\xE2\x96\x84");
// Not in Liberation Mono: these come from a fallback font.
static const QString cjk = QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97\xE6\xB0\xB8");
// Watch, check mark and star: drawn in colour by a colour emoji font, so without exact masks.
static const QString colourEmoji = QString::fromUtf8("\xE2\x8C\x9A\xE2\x9C\x85\xE2\xAD\x90");
// U+1F600, one character in one cell; then a lone high surrogate.
static const QString surrogates = QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xd800);
// Glyphs whose ink leaves the cell when drawn unclipped at one size or another.
static const QString spilling = QString::fromUtf8("W@%\xC3\x89\xC3\x85\xE2\x96\x93\xE2\x96\x88"
                                                  "\xE2\x84\xB5\xE6\xBC\xA2");

// The same sizes as in the renderer tests: cells from the grid, a cell measured at `fontsize` and
// 96 dpi, plus a border of 3 by 2 pixels.
static PicturePlan jobFor(const QImage &grid, int fontsize, const QColor &background)
{
    PicturePlan job;
    job.grid = grid;
    job.columns = grid.width();
    job.rows = grid.height();
    job.cell = CellMetrics::measure(fontsize, 96);
    job.background = background;
    job.size = QSize(job.columns * job.cell.width() + 3, job.rows * job.cell.height() + 2);
    return job;
}

// Colours from a small palette, so that neighbours often share one, plus the background's
// own colour.
static QImage colourGrid(int columns, int rows, const QColor &background, quint32 seed)
{
    // Seeded, so one seed gives the same grid for the reference and the painter under test.
    QRandomGenerator random(seed);
    // The background's own colour is in the palette, so cells in the background colour are checked
    // too.
    const QRgb palette[] = {qRgb(255, 0, 0), qRgb(0, 200, 90), qRgb(255, 255, 255),
                            qRgb(0, 0, 0),   qRgb(17, 34, 51), background.rgb()};
    QImage grid(columns, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            grid.setPixel(x, y, palette[random.bounded(int(std::size(palette)))]);
    }
    return grid;
}

static RowPainterFactory reference()
{
    // The per-cell drawText painter, whose picture is taken as the expected one.
    return [] { return std::unique_ptr<RowPainter>(new DrawTextRowPainter); };
}

static RowPainterFactory stamping(int threads)
{
    // The painter under test, given its thread count.
    return [threads] { return std::unique_ptr<RowPainter>(new StampRowPainter(threads)); };
}

// The picture of `job` with characters from a fresh supply; stops after `stopAfter` rows when
// that is not 0. `reported` receives the rows reported done.
static PictureResult render(const PicturePlan &job, const QString &characters, bool random,
                            const RowPainterFactory &painter, int stopAfter = 0,
                            QList<int> *reported = nullptr)
{
    PictureRenderer renderer;
    renderer.setRowPainter(painter);
    // The fixed seed gives both renderers the same random characters.
    CharacterSupply supply(characters, random, 4242);
    // Shared because the lambdas below capture by value; through it, stopRequested sees the count
    // that advanced last stored.
    auto done = std::make_shared<int>(0);
    Progress progress;
    progress.advanced = [=](int rowsDone) {
        *done = rowsDone;
        if (reported)
            reported->append(rowsDone);
    };
    // A stopAfter of 0 never asks to stop.
    progress.stopRequested = [=] { return stopAfter != 0 && *done >= stopAfter; };
    return renderer.render(job, supply, progress);
}

// Where two pictures first differ, for the failure message.
static QString firstDifference(const QImage &actual, const QImage &expected)
{
    // Pixels are compared only when size and format match.
    if (actual.size() != expected.size() || actual.format() != expected.format())
        return QStringLiteral("size or format differ");
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            // Scanned row by row, so the first difference is the topmost, then leftmost; colours
            // are printed as 8 hex digits.
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

// Pixels that drawing `character` without clipping puts outside its cell.
static int inkOutsideCell(const CellMetrics &cell, char32_t character)
{
    // Three cells wide and high, with the glyph in the middle cell, so ink leaving the cell in any
    // direction lands in the margin.
    QImage image(3 * cell.width(), 3 * cell.height(), QImage::Format_ARGB32_Premultiplied);
    // The image takes the cell's dpi so the font is drawn at the same pixel size as in the
    // renderer's pictures.
    image.setDotsPerMeterX(CellMetrics::dotsPerMeter(cell.dpi()));
    image.setDotsPerMeterY(CellMetrics::dotsPerMeter(cell.dpi()));
    image.fill(qRgb(0, 0, 0));
    const QRect area(cell.width(), cell.height(), cell.width(), cell.height());
    QPainter painter(&image);
    painter.setFont(cell.font());
    painter.setPen(QColor(255, 255, 255));
    // TextDontClip lets ink leave `area`, which is what is being measured.
    painter.drawText(area, Qt::AlignCenter | Qt::TextDontClip, CellCharacters::toString(character));
    painter.end();
    // All ink minus the ink inside the cell is the ink outside it.
    return CoreFixtures::paintedPixels(image, image.rect(), qRgb(0, 0, 0)) -
           CoreFixtures::paintedPixels(image, area, qRgb(0, 0, 0));
}

class TestStampRowPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesDrawText_data();
    void matchesDrawText();
    void clipsLikeDrawText_data();
    void clipsLikeDrawText();
    void stoppedPictureHoldsTheRowsDone_data();
    void stoppedPictureHoldsTheRowsDone();
};

void TestStampRowPainter::initTestCase()
{
    const QString problem = CoreFixtures::cellFontProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestStampRowPainter::matchesDrawText_data()
{
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("threads");

    const QList<QPair<const char *, QString>> sets = {
        {"ASCII", ascii},
        {"markup", QStringLiteral("<&\"'>")},
        {"Latin-1", latin1},
        {"box drawing", boxDrawing},
        {"CJK", cjk},
        {"colour emoji", colourEmoji},
        {"surrogates", surrogates},
        {"no characters", QString()},
    };
    // An opaque black, white and blue, a half-transparent red, and an invalid colour.
    const QList<QColor> backgrounds = {Qt::black, Qt::white, QColor(30, 144, 255),
                                       QColor(255, 0, 0, 128), QColor()};
    const int widths[] = {1, 7, 40};
    // The variant number cycles order by 2, column count by 3 and background by 5, so the 48 rows
    // mix the combinations across font sizes and sets.
    int variant = 0;
    for (const int fontsize : {6, 8, 12, 16, 20, 32}) {
        for (const auto &set : sets) {
            const bool random = variant % 2 == 1;
            const int columns = widths[variant % 3];
            const QColor background = backgrounds.at(variant % backgrounds.size());
            QTest::addRow("%dpt %s, %s, %d columns, background %s", fontsize, set.first,
                          random ? "random" : "in sequence", columns,
                          background.isValid() ? qPrintable(background.name(QColor::HexArgb))
                                               : "invalid")
                << fontsize << set.second << random << columns << 4 << background << 1;
            ++variant;
        }
    }
    // Rows wide enough for worker threads.
    QTest::newRow("6pt ASCII, 1300 columns, 2 threads")
        << 6 << ascii << true << 1300 << 4 << QColor(Qt::black) << 2;
    QTest::newRow("32pt box drawing and CJK, 260 columns, 3 threads")
        << 32 << boxDrawing + cjk << false << 260 << 4 << QColor(200, 200, 0) << 3;
    QTest::newRow("12pt colour emoji among ASCII, 700 columns, 2 threads")
        << 12 << QStringLiteral("ab") + colourEmoji << false << 700 << 4 << QColor(Qt::white) << 2;
    // A picture large enough for memory of its own, put in place beforehand, and lines
    // written around the cache.
    QTest::newRow("6pt, 3000 columns, 52 rows, 2 threads")
        << 6 << QStringLiteral("01") << true << 3000 << 52 << QColor(Qt::black) << 2;
    QTest::newRow("6pt, 3000 columns, 52 rows, 1 thread")
        << 6 << QStringLiteral("<&") << false << 3000 << 52 << QColor(40, 40, 40) << 1;
}

void TestStampRowPainter::matchesDrawText()
{
    QFETCH(int, fontsize);
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QColor, background);
    QFETCH(int, threads);
    // The same seeded grid and background for both renderers.
    const PicturePlan job = jobFor(colourGrid(columns, rows, background, 7), fontsize, background);
    const QImage expected = render(job, characters, random, reference()).picture;
    const QImage actual = render(job, characters, random, stamping(threads)).picture;
    // A null expected picture would let two null pictures compare equal.
    QVERIFY(!expected.isNull());
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
}

void TestStampRowPainter::clipsLikeDrawText_data()
{
    QTest::addColumn<int>("fontsize");
    for (const int fontsize : {8, 12, 16, 20, 32})
        QTest::addRow("%d pt", fontsize) << fontsize;
}

// Glyphs that would leave their cell are cut at its edges exactly as drawText cuts them.
void TestStampRowPainter::clipsLikeDrawText()
{
    QFETCH(int, fontsize);
    const CellMetrics cell = CellMetrics::measure(fontsize, 96);
    QString spills;
    // Only characters that spill at this size are kept, so the test checks the clipping itself.
    for (const char32_t character : CellCharacters::split(spilling)) {
        if (inkOutsideCell(cell, character) > 0)
            spills += CellCharacters::toString(character);
    }
    // Without one spilling glyph the comparison would prove nothing about clipping.
    QVERIFY2(!spills.isEmpty(), "no glyph of the set leaves its cell at this size");

    // A 9 × 5 grid on black, with the spilling characters in sequence.
    const PicturePlan job = jobFor(colourGrid(9, 5, Qt::black, 3), fontsize, Qt::black);
    const QImage expected = render(job, spills, false, reference()).picture;
    const QImage actual = render(job, spills, false, stamping(1)).picture;
    QVERIFY2(actual == expected, qPrintable(firstDifference(actual, expected)));
}

void TestStampRowPainter::stoppedPictureHoldsTheRowsDone_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("stopAfter");
    for (const int threads : {1, 2, 4}) {
        for (const int stopAfter : {1, 4, 9}) {
            // The grid has 9 rows, so a stop after row 9 is the whole picture.
            QTest::addRow("%d threads, after row %d", threads, stopAfter) << threads << stopAfter;
        }
    }
}

// Stopped after a row, the picture holds exactly the rows reported done, however many threads
// stamp them.
void TestStampRowPainter::stoppedPictureHoldsTheRowsDone()
{
    QFETCH(int, threads);
    QFETCH(int, stopAfter);
    // 1200 columns at 6 points on blue, wide enough to be split among threads.
    const PicturePlan job = jobFor(colourGrid(1200, 9, Qt::blue, 11), 6, Qt::blue);
    QList<int> expectedRows;
    // The reference run gives the rows reported and the picture expected when stopped after the
    // same row.
    const PictureResult expected = render(job, ascii, true, reference(), stopAfter, &expectedRows);
    QList<int> actualRows;
    const PictureResult actual =
        render(job, ascii, true, stamping(threads), stopAfter, &actualRows);

    QCOMPARE(actual.rowsDone, stopAfter);
    // The painter reports the same row counts as the reference, whatever the thread count.
    QCOMPARE(actualRows, expectedRows);
    QVERIFY2(actual.picture == expected.picture,
             qPrintable(firstDifference(actual.picture, expected.picture)));
    // From below the top border and the rows done down to the picture's bottom: with stopAfter 9
    // and a cell h pixels high, this is 9h + 2 − 1 − 9h = 1 pixel, the bottom border.
    const QRect unpainted(0, 1 + stopAfter * job.cell.height(), job.size.width(),
                          job.size.height() - 1 - stopAfter * job.cell.height());
    // No pixel below the rows done differs from the blue background.
    QCOMPARE(CoreFixtures::paintedPixels(actual.picture, unpainted, QColor(Qt::blue).rgb()), 0);
}

QTEST_MAIN(TestStampRowPainter)
#include "tst_stamprowpainter.moc"
