// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "corefixtures.h"
#include "picturerenderer.h"
#include "rowpainter.h"

#include <QTest>

using CoreFixtures::glyphMask;
using CoreFixtures::paintedMask;
using CoreFixtures::paintedPixels;

// A job painted directly, without planning: `grid` has one pixel per cell.
static PicturePlan jobFor(const QImage &grid, const CellMetrics &cell, const QColor &background)
{
    // Sizes from the grid and cell alone: with a 9 × 15 cell, 150 columns and 67 rows give 150 × 9
    // + 3 = 1353 by 67 × 15 + 2 = 1007, as plan gives in planFollowsThePictureRule.
    PicturePlan job;
    job.grid = grid;
    job.columns = grid.width();
    job.rows = grid.height();
    job.cell = cell;
    job.background = background;
    job.size = QSize(job.columns * cell.width() + 3, job.rows * cell.height() + 2);
    return job;
}

static QImage checkerboard(int columns, int rows, QRgb even, QRgb odd)
{
    // A cell gets `even` where x + y is even and `odd` elsewhere, so neighbours differ whenever
    // the two colours do.
    QImage grid(columns, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            grid.setPixel(x, y, (x + y) % 2 ? odd : even);
    }
    return grid;
}

// Records what the renderer hands its painter, painting nothing.
class RecordingPainter : public RowPainter
{
public:
    // Filled by the painter and read by the test after the painter is gone; the painter only
    // points at it.
    struct Log
    {
        int begins = 0;
        int ends = 0;
        QList<int> rows;
        QString characters;
        QList<QRgb> colours;
        QSize pictureSize;
    };
    explicit RecordingPainter(Log *log) : log(log) {}
    // The column count is kept because paintRow receives bare arrays with one entry per column.
    void begin(QImage &picture, const PicturePlan &job) override
    {
        ++log->begins;
        log->pictureSize = picture.size();
        columns = job.columns;
    }
    // Both arrays hold job.columns entries, in column order; each character is logged as its
    // string so multi-unit characters compare as text.
    void paintRow(int row, const char32_t *characters, const QRgb *colours) override
    {
        log->rows.append(row);
        for (int x = 0; x < columns; ++x) {
            log->characters += CellCharacters::toString(characters[x]);
            log->colours.append(colours[x]);
        }
    }
    void end() override { ++log->ends; }

private:
    Log *log;
    int columns = 0;
};

class TestPictureRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void planFollowsThePictureRule_data();
    void planFollowsThePictureRule();
    void emptyGridGivesBackgroundOnly_data();
    void emptyGridGivesBackgroundOnly();
    void glyphsStayInTheirCells_data();
    void glyphsStayInTheirCells();
    void charactersAreDrawnAsThemselves();
    void sequenceRunsOnFromRowToRow();
    void emojiTakesOneCell();
    void stoppingKeepsTheRowsDone_data();
    void stoppingKeepsTheRowsDone();
    void sizeLimitIsCheckedBeforeAllocation_data();
    void sizeLimitIsCheckedBeforeAllocation();
    void painterGetsRowsInOrder();
    void translucentBackgroundIgnoresOldMemory();

private:
    // Measured once in initTestCase at 12 points and 96 dpi; other tests take its font with their
    // own cell sizes.
    CellMetrics cell12;
};

void TestPictureRenderer::initTestCase()
{
    // An empty string means the cell font is usable; a failure here stops every later test, since
    // they all depend on the font.
    const QString problem = CoreFixtures::cellFontProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    cell12 = CellMetrics::measure(12, 96);
}

void TestPictureRenderer::planFollowsThePictureRule_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QSize>("grid");
    QTest::addColumn<QSize>("picture");

    // The rows match columns × source height / source width × cell width / cell height, cut down
    // to a whole number: 150 × 480/640 × 9/15 = 67.5 gives 67.
    QTest::newRow("640x480 at 150, 9x15 cell")
        << QSize(640, 480) << 150 << QSize(9, 15) << QSize(150, 67) << QSize(1353, 1007);
    // 1 × 100/100 × 10/18 is below one row, so there are no cells and the picture is only the 3 ×
    // 2 border.
    QTest::newRow("width 1") << QSize(100, 100) << 1 << QSize(10, 18) << QSize(1, 0) << QSize(3, 2);
    // 1 × 10000/1 × 1/3 gives 3333 rows, so the picture is 1 + 3 = 4 wide and 3333 × 3 + 2 = 10001
    // high.
    QTest::newRow("tall 1x10000 at width 1")
        << QSize(1, 10000) << 1 << QSize(1, 3) << QSize(1, 3333) << QSize(4, 10001);
}

void TestPictureRenderer::planFollowsThePictureRule()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(QSize, cell);
    QFETCH(QSize, grid);
    QFETCH(QSize, picture);
    ConverterSettings settings;
    settings.width = width;
    const PicturePlan job = PictureRenderer::plan(
        CoreFixtures::solidPicture(source.width(), source.height(), qRgb(1, 2, 3)), settings,
        CellMetrics(cell12.font(), cell.width(), cell.height(), 96));
    QCOMPARE(job.error, ConversionError::None);
    // When the rows come out as 0, the columns are dropped too and the grid is null, not a grid of
    // one empty row.
    if (grid.height() == 0) {
        QVERIFY(job.grid.isNull());
        QCOMPARE(QSize(job.columns, job.rows), QSize(0, 0));
    } else {
        QCOMPARE(job.grid.size(), grid);
        QCOMPARE(QSize(job.columns, job.rows), grid);
        // The bottom-right cell carries the source's colour, so the grid covers the source to its
        // last pixel.
        QCOMPARE(job.grid.pixel(job.columns - 1, job.rows - 1), qRgb(1, 2, 3));
    }
    QCOMPARE(job.size, picture);
}

void TestPictureRenderer::emptyGridGivesBackgroundOnly_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    // No columns at all.
    QTest::newRow("width 0") << QSize(640, 480) << 0;
    // 3000 columns × 1/10000 × the cell's ratio is far below one row, so this grid is empty as
    // well.
    QTest::newRow("flat picture") << QSize(10000, 1) << 3000;
}

void TestPictureRenderer::emptyGridGivesBackgroundOnly()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    ConverterSettings settings;
    settings.width = width;
    settings.background = QColor(10, 200, 30);
    const PicturePlan job = PictureRenderer::plan(
        CoreFixtures::solidPicture(source.width(), source.height(), qRgb(255, 255, 255)), settings,
        cell12);
    CharacterSupply supply(QStringLiteral("ab"), false, 0);
    QList<QSize> started;
    int rowsReported = 0;
    Progress progress;
    // The renderer reports its start once, with the grid's size, even when that size is 0 × 0.
    progress.started = [&](int columns, int rows) { started.append(QSize(columns, rows)); };
    progress.advanced = [&](int) { ++rowsReported; };

    const PictureResult result = PictureRenderer().render(job, supply, progress);
    QCOMPARE(result.error, ConversionError::None);
    QCOMPARE(result.picture.size(), QSize(3, 2));
    QCOMPARE(result.picture.format(), QImage::Format_ARGB32_Premultiplied);
    // No pixel of the border-only picture differs from the background.
    QCOMPARE(paintedPixels(result.picture, result.picture.rect(), qRgb(10, 200, 30)), 0);
    QCOMPARE(started, QList<QSize>{QSize(0, 0)});
    QCOMPARE(rowsReported, 0);
    // Nothing was painted, so no character was taken and the supply still starts at 'a'.
    QCOMPARE(supply.next(), U'a');
}

void TestPictureRenderer::glyphsStayInTheirCells_data()
{
    QTest::addColumn<int>("fontsize");
    for (const int fontsize : {6, 8, 12, 16, 20, 32})
        QTest::addRow("%d pt", fontsize) << fontsize;
}

// Glyphs wider than the cell (these spill over when drawn unclipped at one size or another)
// are cut at the cell's edges: each cell holds only its own colour or the background, and the
// border stays background.
void TestPictureRenderer::glyphsStayInTheirCells()
{
    QFETCH(int, fontsize);
    const CellMetrics cell = CellMetrics::measure(fontsize, 96);
    const QString characters = QString::fromUtf8("#%@AVW_w\xC3\x85\xC2\xA9\xC2\xAE\xD0\x96"
                                                 "\xE2\x84\xA2\xE2\x86\x92\xE2\x96\x88"
                                                 "\xE2\x96\x93\xE2\x96\x91\xE2\x98\xBA\xD0\xA9"
                                                 "\xF0\x9F\x98\x80");
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), background = qRgb(0, 0, 255);
    // Red and green cells on blue, three distinct colours, so each pixel is known to be a glyph of
    // its own cell, a glyph of another cell, or background.
    const QImage grid = checkerboard(5, 6, red, green);
    const PicturePlan job = jobFor(grid, cell, background);
    CharacterSupply supply(characters, false, 0);
    const PictureResult result = PictureRenderer().render(job, supply);

    QCOMPARE(result.picture.size(), QSize(5 * cell.width() + 3, 6 * cell.height() + 2));
    QCOMPARE(result.picture.format(), QImage::Format_ARGB32_Premultiplied);
    int painted = 0;
    for (int row = 0; row < job.rows; ++row) {
        for (int column = 0; column < job.columns; ++column) {
            // The rectangle of the cell within the picture, border offset included.
            const QRect area = job.cellRect(column, row);
            const QRgb own = grid.pixel(column, row);
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb pixel = result.picture.pixel(x, y);
                    // A pixel of any other colour would be ink from a neighbouring cell, or a
                    // blend of ink and background at the edge.
                    QVERIFY2(pixel == own || pixel == background,
                             qPrintable(QStringLiteral("cell %1,%2 pixel %3,%4")
                                            .arg(column)
                                            .arg(row)
                                            .arg(x)
                                            .arg(y)));
                    painted += pixel == own ? 1 : 0;
                }
            }
        }
    }
    // On average more than one painted pixel per cell, so the glyphs were really drawn rather than
    // clipped away.
    QVERIFY(painted > job.columns * job.rows);
    // The block of cells starts 2 pixels right and 1 down, inside the border.
    const QRect cells(2, 1, job.columns * cell.width(), job.rows * cell.height());
    const int inside = paintedPixels(result.picture, cells, background);
    // All painted pixels lie inside the block of cells, so the border holds only background.
    QCOMPARE(paintedPixels(result.picture, result.picture.rect(), background), inside);
}

void TestPictureRenderer::charactersAreDrawnAsThemselves()
{
    const QRgb background = qRgb(0, 0, 0);
    const PicturePlan job =
        jobFor(CoreFixtures::picture(
                   4, 1, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(9, 9, 9)}),
               cell12, background);
    // Characters that are special in markup must be drawn as written, not read as markup.
    CharacterSupply supply(QStringLiteral("<&\"'"), false, 0);
    const QImage picture = PictureRenderer().render(job, supply).picture;
    const QString expected = QStringLiteral("<&\"'");
    for (int column = 0; column < 4; ++column)
        QCOMPARE(paintedMask(picture, job.cellRect(column, 0), background),
                 glyphMask(cell12, expected.at(column).unicode()));
}

// Characters "01" in sequence on a grid of 3 columns and 2 rows read "010" and "101", and the
// next character, the page's first, is "0".
void TestPictureRenderer::sequenceRunsOnFromRowToRow()
{
    const QRgb background = qRgb(255, 255, 255);
    // Both colours are black, so every cell is black on white.
    const PicturePlan job =
        jobFor(checkerboard(3, 2, qRgb(0, 0, 0), qRgb(0, 0, 0)), cell12, background);
    CharacterSupply supply(QStringLiteral("01"), false, 0);
    const QImage picture = PictureRenderer().render(job, supply).picture;
    const QStringList rows = {QStringLiteral("010"), QStringLiteral("101")};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            QCOMPARE(paintedMask(picture, job.cellRect(column, row), background),
                     glyphMask(cell12, rows.at(row).at(column).unicode()));
    }
    // Six cells took six characters; 6 is even, so the sequence goes on with '0'.
    QCOMPARE(supply.position(), 6);
    QCOMPARE(supply.next(), U'0');
}

// An emoji is one character: it fills one cell, drawn whole, and the next cell gets the next
// character of the sequence.
void TestPictureRenderer::emojiTakesOneCell()
{
    const QRgb background = qRgb(0, 0, 0);
    const PicturePlan job =
        jobFor(checkerboard(3, 1, qRgb(200, 200, 200), qRgb(200, 200, 200)), cell12, background);
    // Two characters, an emoji and 'a', so the third cell starts the sequence again with the
    // emoji.
    CharacterSupply supply(QString::fromUtf8("\xF0\x9F\x98\x80"
                                             "a"),
                           false, 0);
    const QImage picture = PictureRenderer().render(job, supply).picture;
    const char32_t expected[] = {U'\U0001F600', U'a', U'\U0001F600'};
    for (int column = 0; column < 3; ++column)
        QCOMPARE(paintedMask(picture, job.cellRect(column, 0), background),
                 glyphMask(cell12, expected[column]));
    // The emoji's cell really holds ink, so the mask comparison is not between two empty cells.
    QVERIFY(paintedPixels(picture, job.cellRect(0, 0), background) > 0);
    // Three cells took three characters, though the emoji is two UTF-16 units.
    QCOMPARE(supply.position(), 3);
}

void TestPictureRenderer::stoppingKeepsTheRowsDone_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("after the first row") << 1;
    QTest::newRow("after the third row") << 3;
    // The grid has 5 rows, so this stops only once everything is painted.
    QTest::newRow("after the last row") << 5;
}

void TestPictureRenderer::stoppingKeepsTheRowsDone()
{
    QFETCH(int, stopAfter);
    const QRgb background = qRgb(0, 0, 0);
    const PicturePlan job =
        jobFor(checkerboard(4, 5, qRgb(200, 0, 0), qRgb(0, 200, 0)), cell12, background);
    CharacterSupply supply(QStringLiteral("W"), false, 0);
    QList<int> reported;
    Progress progress;
    progress.advanced = [&](int rowsDone) { reported.append(rowsDone); };
    // Asked after each row; it turns true once the last reported count reaches stopAfter, so
    // rendering ends with exactly stopAfter rows done.
    progress.stopRequested = [&] { return !reported.isEmpty() && reported.last() >= stopAfter; };
    const PictureResult result = PictureRenderer().render(job, supply, progress);

    QCOMPARE(result.rowsDone, stopAfter);
    QList<int> expectedReports;
    for (int row = 1; row <= stopAfter; ++row)
        expectedReports.append(row);
    // The counts run 1, 2, … stopAfter, one report per row finished.
    QCOMPARE(reported, expectedReports);
    // A stopped render still returns a picture of the full planned size.
    QCOMPARE(result.picture.size(), job.size);
    for (int row = 0; row < job.rows; ++row) {
        for (int column = 0; column < job.columns; ++column) {
            const int painted =
                paintedPixels(result.picture, job.cellRect(column, row), background);
            // Every cell holds a "W", so a cell with no ink was never painted; rows done have ink
            // and later rows none.
            QCOMPARE(painted > 0, row < stopAfter);
        }
    }
}

void TestPictureRenderer::sizeLimitIsCheckedBeforeAllocation_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QSize>("picture"); // empty when refused for its size

    // 6553 columns of 5 pixels: 32765 + 3 = 32768.
    QTest::newRow("width at the limit") << QSize(6553, 1) << 6553 << QSize(5, 1) << QSize(32768, 7);
    // 6554 × 5 + 3 = 32773, past 32768.
    QTest::newRow("width one cell past") << QSize(6554, 1) << 6554 << QSize(5, 1) << QSize();
    // 32766 rows of 1 pixel: 32766 + 2 = 32768.
    QTest::newRow("height at the limit") << QSize(1, 32766) << 1 << QSize(1, 1) << QSize(4, 32768);
    // 32767 + 2 = 32769, past 32768.
    QTest::newRow("height one row past") << QSize(1, 32767) << 1 << QSize(1, 1) << QSize();
    // 3000 columns of 10 pixels are within the width, but the rows, 3000 × 10000 × 10/18, are far
    // too many.
    QTest::newRow("far past") << QSize(1, 10000) << 3000 << QSize(10, 18) << QSize();
}

// Memory is asked for only when the picture is within the limit; there is none here, so the
// picture comes out null with the memory failure.
void TestPictureRenderer::sizeLimitIsCheckedBeforeAllocation()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(QSize, cell);
    QFETCH(QSize, picture);
    ConverterSettings settings;
    settings.width = width;
    const PicturePlan job = PictureRenderer::plan(
        CoreFixtures::solidPicture(source.width(), source.height(), qRgb(0, 0, 0)), settings,
        CellMetrics(cell12.font(), cell.width(), cell.height(), 96));
    QList<QSize> requested;
    PictureRenderer renderer;
    // Every request is recorded; only the picture's own format is refused, so any request in
    // another format still succeeds and cannot hide the failure being tested.
    renderer.setAllocator([&](const QSize &size, QImage::Format format) {
        requested.append(size);
        return format == QImage::Format_ARGB32_Premultiplied ? QImage() : QImage(1, 1, format);
    });
    CharacterSupply supply(QStringLiteral("ab"), false, 0);
    const PictureResult result = renderer.render(job, supply);

    QVERIFY(result.picture.isNull());
    // A failed or refused render takes no characters from the supply.
    QCOMPARE(supply.position(), 0);
    if (picture.isEmpty()) {
        QCOMPARE(job.error, ConversionError::TooLarge);
        QCOMPARE(result.error, ConversionError::TooLarge);
        QVERIFY(requested.isEmpty());
    } else {
        QCOMPARE(job.error, ConversionError::None);
        QCOMPARE(result.error, ConversionError::OutOfMemory);
        // Exactly one request, with the planned size.
        QCOMPARE(requested, QList<QSize>{picture});
    }
}

void TestPictureRenderer::painterGetsRowsInOrder()
{
    const QImage grid = CoreFixtures::picture(
        3, 2,
        {qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgb(4, 4, 4), qRgb(5, 5, 5), qRgb(6, 6, 6)});
    const PicturePlan job = jobFor(grid, cell12, Qt::black);
    RecordingPainter::Log log;
    PictureRenderer renderer;
    // The renderer calls this factory for its painter; the painter writes into the local log.
    renderer.setRowPainter([&] { return std::make_unique<RecordingPainter>(&log); });
    CharacterSupply supply(QStringLiteral("abcd"), false, 0);
    const PictureResult result = renderer.render(job, supply);

    // begin and end are called once per render, around all the rows.
    QCOMPARE(log.begins, 1);
    QCOMPARE(log.ends, 1);
    QCOMPARE(log.pictureSize, job.size);
    QCOMPARE(log.rows, (QList<int>{0, 1}));
    // Six cells run through "abcd" and wrap to "ab".
    QCOMPARE(log.characters, QStringLiteral("abcdab"));
    // Colours arrive row by row, left to right, as in the grid.
    QCOMPARE(log.colours, (QList<QRgb>{qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgb(4, 4, 4),
                                       qRgb(5, 5, 5), qRgb(6, 6, 6)}));
    QCOMPARE(result.rowsDone, 2);

    // Skipping the cells of a job leaves the supply where painting it does.
    CharacterSupply skipping(QStringLiteral("abcd"), false, 0);
    // Six cells skipped leave the supply at 'c', where the painted run left the other supply.
    skipping.skip(job.cellCount());
    QCOMPARE(skipping.next(), supply.next());
}

// A new picture's memory holds anything; a translucent background over it must still give
// the same pixels every time.
void TestPictureRenderer::translucentBackgroundIgnoresOldMemory()
{
    const QColor background(255, 0, 0, 128);
    PictureRenderer renderer;
    // Every new picture starts filled with the same non-zero pattern, standing for memory with
    // leftover contents.
    renderer.setAllocator([](const QSize &size, QImage::Format format) {
        QImage picture(size, format);
        picture.fill(0x5a3c96f0u);
        return picture;
    });
    ConverterSettings settings;
    // A 4 × 4 black source with default settings plans no cells here, as the 3 × 2 size below
    // shows, so only the background is painted.
    const PicturePlan job =
        PictureRenderer::plan(CoreFixtures::solidPicture(4, 4, 0), settings, cell12);
    // No characters are needed because there are no cells.
    CharacterSupply supply(QString(), false, 0);
    PicturePlan translucent = job;
    translucent.background = background;
    const QImage picture = renderer.render(translucent, supply).picture;
    QCOMPARE(picture.size(), QSize(3, 2));
    // Every pixel must equal the premultiplied background; blending the translucent colour over
    // the old contents would leave other values.
    QCOMPARE(paintedPixels(picture, picture.rect(), qPremultiply(background.rgba())), 0);
}

QTEST_MAIN(TestPictureRenderer)
#include "tst_picturerenderer.moc"
