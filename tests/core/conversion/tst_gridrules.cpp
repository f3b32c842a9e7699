// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridrules.h"

#include <QTest>

#include <limits>

// Checks GridRules arithmetic: how many rows a picture gets, the size limits for pictures and
// grids, how errors are chosen, and scaling a picture to the grid.
class TestGridRules : public QObject
{
    Q_OBJECT

private slots:
    void pictureRows_data();
    void pictureRows();
    void pageRows_data();
    void pageRows();
    void pictureLimit_data();
    void pictureLimit();
    void pictureSizeSaturates();
    void gridLimit_data();
    void gridLimit();
    void textGridError_data();
    void textGridError();
    void atEveryWidth_data();
    void atEveryWidth();
    void scaleGridRefusesWhatCannotBeHeld_data();
    void scaleGridRefusesWhatCannotBeHeld();
    void scaleGridPicksNearestPixel();
};

// Rows are the source height times the columns, divided by the source width in integers. The
// result is then divided by the cell's height-to-width ratio and truncated. A width of zero or
// less, or a zero-sized source or cell, gives 0.
void TestGridRules::pictureRows_data()
{
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("sourceHeight");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<qint64>("rows");

    // (480 * 150) div 640 = 112; 112 / (15 / 9) = 67.2
    QTest::newRow("640x480, width 150, 9x15 cell") << 640 << 480 << 150 << 9 << 15 << qint64(67);
    // (59 * 1) div 10 = 5 in integers, then 5 / (1 / 2) = 10; dividing in floating point
    // throughout would give 11.8 and so 11.
    QTest::newRow("first division in integers") << 10 << 59 << 1 << 2 << 1 << qint64(10);
    // (5 * 3) div 3 = 5, then 5 / (18 / 10) = 2.78, which truncates to 2.
    QTest::newRow("truncated, not rounded") << 3 << 5 << 3 << 10 << 18 << qint64(2);
    QTest::newRow("width 0") << 640 << 480 << 0 << 9 << 15 << qint64(0);
    QTest::newRow("negative width") << 640 << 480 << -5 << 9 << 15 << qint64(0);
    // (1 * 3000) div 10000 = 0, so a flat picture gets no rows.
    QTest::newRow("flat picture") << 10000 << 1 << 3000 << 10 << 18 << qint64(0);
    // (10000 * 3000) div 1 = 30000000, and 30000000 / 1.8 = 16666666.7, which truncates to
    // 16666666.
    QTest::newRow("tall picture") << 1 << 10000 << 3000 << 10 << 18 << qint64(16666666);
    // 2e9 * 3000 overflows 32 bits.
    QTest::newRow("beyond 32 bits") << 1 << 2000000000 << 3000 << 10 << 18 << qint64(3333333333333);
    // A zero source width gives 0 rather than dividing by zero.
    QTest::newRow("null picture") << 0 << 0 << 150 << 9 << 15 << qint64(0);
    QTest::newRow("cell without width") << 640 << 480 << 150 << 0 << 15 << qint64(0);
}

void TestGridRules::pictureRows()
{
    QFETCH(int, sourceWidth);
    QFETCH(int, sourceHeight);
    QFETCH(int, columns);
    QFETCH(int, cellWidth);
    QFETCH(int, cellHeight);
    QFETCH(qint64, rows);
    QCOMPARE(GridRules::pictureRows(sourceWidth, sourceHeight, columns, cellWidth, cellHeight),
             rows);
}

// Page rows are 0.43 times the columns divided by the source width, times the source height,
// truncated but never less than one row. A width of zero or less, or a null picture, gives 0.
void TestGridRules::pageRows_data()
{
    QTest::addColumn<int>("sourceWidth");
    QTest::addColumn<int>("sourceHeight");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qint64>("rows");

    // 0.43 * 150 / 640 * 480 = 48.375, which truncates to 48.
    QTest::newRow("640x480, width 150: 48.375") << 640 << 480 << 150 << qint64(48);
    QTest::newRow("square, width 2: 0.86 gives 1") << 100 << 100 << 2 << qint64(1);
    QTest::newRow("1x1, width 1") << 1 << 1 << 1 << qint64(1);
    // 0.43 * 3000 / 10000 * 1 = 0.129, which is raised to one row.
    QTest::newRow("flat picture, at least one row") << 10000 << 1 << 3000 << qint64(1);
    QTest::newRow("width 0") << 100 << 100 << 0 << qint64(0);
    QTest::newRow("negative width") << 100 << 100 << -2 << qint64(0);
    // 0.43 * 1000 / 3 * 10000 = 1433333.3
    QTest::newRow("tall picture") << 3 << 10000 << 1000 << qint64(1433333);
    QTest::newRow("null picture") << 0 << 0 << 150 << qint64(0);
}

void TestGridRules::pageRows()
{
    QFETCH(int, sourceWidth);
    QFETCH(int, sourceHeight);
    QFETCH(int, columns);
    QFETCH(qint64, rows);
    QCOMPARE(GridRules::pageRows(sourceWidth, sourceHeight, columns), rows);
}

// The picture width is columns times cell width plus 3, and the height is rows times cell height
// plus 2. For example, 150 * 9 + 3 = 1353 and 67 * 15 + 2 = 1007. Each side may be at most 32768.
void TestGridRules::pictureLimit_data()
{
    QTest::addColumn<qint64>("columns");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("150x67 grid of 9x15 cells")
        << qint64(150) << 9 << qint64(67) << 15 << qint64(1353) << qint64(1007) << true;
    QTest::newRow("empty grid") << qint64(0) << 9 << qint64(0) << 15 << qint64(3) << qint64(2)
                                << true;
    QTest::newRow("width exactly at the limit")
        << qint64(6553) << 5 << qint64(1) << 1 << qint64(32768) << qint64(3) << true;
    QTest::newRow("width one past")
        << qint64(32766) << 1 << qint64(1) << 1 << qint64(32769) << qint64(3) << false;
    QTest::newRow("height exactly at the limit")
        << qint64(1) << 1 << qint64(32766) << 1 << qint64(4) << qint64(32768) << true;
    QTest::newRow("height one past")
        << qint64(1) << 1 << qint64(32767) << 1 << qint64(4) << qint64(32769) << false;
}

void TestGridRules::pictureLimit()
{
    QFETCH(qint64, columns);
    QFETCH(int, cellWidth);
    QFETCH(qint64, rows);
    QFETCH(int, cellHeight);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(bool, allowed);
    QCOMPARE(GridRules::pictureWidth(columns, cellWidth), width);
    QCOMPARE(GridRules::pictureHeight(rows, cellHeight), height);
    QCOMPARE(GridRules::withinPictureLimit(width, height), allowed);
}

// Columns and rows may each be at most 32768, and together at most 512 * 32768 = 16777216 cells.
// 3000 * 5592 = 16776000 passes, and 3000 * 5593 = 16779000 does not.
void TestGridRules::gridLimit_data()
{
    QTest::addColumn<qint64>("columns");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("rows at the limit") << qint64(1) << qint64(32768) << true;
    QTest::newRow("one row more") << qint64(1) << qint64(32769) << false;
    QTest::newRow("columns at the limit") << qint64(32768) << qint64(1) << true;
    QTest::newRow("one column more") << qint64(32769) << qint64(1) << false;
    QTest::newRow("cells at the limit") << qint64(512) << qint64(32768) << true;
    QTest::newRow("one row of cells more") << qint64(512) << qint64(32769) << false;
    QTest::newRow("3000 columns, 5592 rows") << qint64(3000) << qint64(5592) << true;
    QTest::newRow("3000 columns, 5593 rows") << qint64(3000) << qint64(5593) << false;
    // 3000 times 3333333333333 is about 1e16. That still fits in qint64, so the product must be
    // refused, not wrap around.
    QTest::newRow("far beyond") << qint64(3000) << qint64(3333333333333) << false;
}

void TestGridRules::gridLimit()
{
    QFETCH(qint64, columns);
    QFETCH(qint64, rows);
    QFETCH(bool, allowed);
    QCOMPARE(GridRules::withinGridLimit(columns, rows), allowed);
}

// A zero in either dimension gives EmptyGrid. Otherwise the same limits as withinGridLimit decide
// whether the answer is TooManyCharacters.
void TestGridRules::textGridError_data()
{
    QTest::addColumn<qint64>("columns");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<ConversionError>("error");
    QTest::newRow("ordinary") << qint64(80) << qint64(40) << ConversionError::None;
    QTest::newRow("no row") << qint64(80) << qint64(0) << ConversionError::EmptyGrid;
    QTest::newRow("no column") << qint64(0) << qint64(40) << ConversionError::EmptyGrid;
    QTest::newRow("rows at the limit") << qint64(1) << qint64(32768) << ConversionError::None;
    QTest::newRow("a row past it")
        << qint64(1) << qint64(32769) << ConversionError::TooManyCharacters;
    QTest::newRow("cells past it")
        << qint64(3000) << qint64(5593) << ConversionError::TooManyCharacters;
}

void TestGridRules::textGridError()
{
    QFETCH(qint64, columns);
    QFETCH(qint64, rows);
    QFETCH(ConversionError, error);
    QCOMPARE(GridRules::textGridError(columns, rows), error);
}

// Checked with 3000 as the widest width. EmptyGrid means no width up to 3000 gives a row.
// TooManyCharacters means a width gives more rows than the limit. An invalid size gives no error.
void TestGridRules::atEveryWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ConversionError>("error");
    QTest::newRow("photograph") << QSize(640, 480) << ConversionError::None;
    // 8 * 3000 div 16777215 = 0: no row even at the widest.
    QTest::newRow("16777215 x 8") << QSize(16777215, 8) << ConversionError::EmptyGrid;
    QTest::newRow("3000 x 1: one row at 3000") << QSize(3000, 1) << ConversionError::None;
    // One pixel wider than 3000 makes the first integer step 3000 div 3001 = 0.
    QTest::newRow("3001 x 1") << QSize(3001, 1) << ConversionError::EmptyGrid;
    // 0.43 * 76206 = 32768.6 rows of page at 1 character, 0.43 * 76207 = 32769.01.
    QTest::newRow("1 x 76206") << QSize(1, 76206) << ConversionError::None;
    // 0.43 * 76207 = 32769.01 rows at one character wide, one past the 32768 limit.
    QTest::newRow("1 x 76207") << QSize(1, 76207) << ConversionError::TooManyCharacters;
    QTest::newRow("unknown size") << QSize() << ConversionError::None;
}

void TestGridRules::atEveryWidth()
{
    QFETCH(QSize, size);
    QFETCH(ConversionError, error);
    QCOMPARE(GridRules::atEveryWidth(size, 3000), error);
}

void TestGridRules::pictureSizeSaturates()
{
    // 49 times half of the qint64 maximum overflows. pictureHeight must clamp to the maximum
    // instead of wrapping to a small or negative value, and the clamped height must then fail the
    // limit.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2;
    QCOMPARE(GridRules::pictureHeight(huge, 49), std::numeric_limits<qint64>::max());
    QVERIFY(!GridRules::withinPictureLimit(3, GridRules::pictureHeight(huge, 49)));
}

// Each row must give a null image. The cases are zero columns, zero rows, more rows than int
// holds, and 3000 * 1000000 = 3e9 cells, which is past the int maximum of about 2.1e9.
void TestGridRules::scaleGridRefusesWhatCannotBeHeld_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<qint64>("rows");

    QTest::newRow("no columns") << 0 << qint64(5);
    QTest::newRow("no rows") << 5 << qint64(0);
    QTest::newRow("rows past int") << 1 << qint64(std::numeric_limits<int>::max()) + 1;
    QTest::newRow("cells past int") << 3000 << qint64(1000000);
}

void TestGridRules::scaleGridRefusesWhatCannotBeHeld()
{
    QFETCH(int, columns);
    QFETCH(qint64, rows);
    // The picture's content does not matter here; only the grid size decides.
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(Qt::red);
    QVERIFY(GridRules::scaleGrid(source, columns, rows, Qt::FastTransformation).isNull());
}

void TestGridRules::scaleGridPicksNearestPixel()
{
    // Four different corner colours show which source pixel each cell takes.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(0, 1, qRgb(0, 0, 255));
    source.setPixel(1, 1, qRgb(255, 255, 255));
    // Scaling 2x2 to 4x2 doubles each column and keeps the rows. Cells 0 and 1 take source x = 0,
    // and cells 2 and 3 take source x = 1. The format stays RGB32.
    const QImage grid = GridRules::scaleGrid(source, 4, 2, Qt::FastTransformation);
    QCOMPARE(grid.size(), QSize(4, 2));
    QCOMPARE(grid.format(), QImage::Format_RGB32);
    QCOMPARE(grid.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(grid.pixel(1, 0), qRgb(255, 0, 0));
    QCOMPARE(grid.pixel(2, 0), qRgb(0, 255, 0));
    QCOMPARE(grid.pixel(3, 1), qRgb(255, 255, 255));
}

QTEST_GUILESS_MAIN(TestGridRules)
#include "tst_gridrules.moc"
