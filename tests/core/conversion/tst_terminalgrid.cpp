// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridrules.h"
#include "terminalgrid.h"

#include <QTest>

// Each _data slot fills a table, and QTest runs the matching slot once for each of its rows.
class TestTerminalGrid : public QObject
{
    Q_OBJECT

private slots:
    void cellRatio_data();
    void cellRatio();
    void rows_data();
    void rows();
    void widestWithin_data();
    void widestWithin();
};

void TestTerminalGrid::cellRatio_data()
{
    QTest::addColumn<QList<int>>("reported"); // columns, rows, width and height in pixels
    QTest::addColumn<double>("ratio");

    // The cells are 720 / 120 = 6 pixels wide and 520 / 40 = 13 high, so the ratio of width to
    // height is 6 / 13.
    QTest::newRow("xterm 120x40 of 6x13 cells") << QList<int>{120, 40, 720, 520} << 6.0 / 13;
    QTest::newRow("8x16 cells") << QList<int>{80, 24, 640, 384} << 0.5;
    QTest::newRow("square cells") << QList<int>{100, 50, 1000, 500} << 1.0;
    // A missing or zero pixel size falls back to 1:2.
    QTest::newRow("no pixels reported") << QList<int>{120, 40, 0, 0} << 0.5;
    QTest::newRow("width in pixels only") << QList<int>{120, 40, 720, 0} << 0.5;
    QTest::newRow("no terminal") << QList<int>{0, 0, 0, 0} << 0.5;
    // Cells 100 / 100 = 1 wide and 2000 / 10 = 200 high are not believed, and 1:2 is used instead.
    QTest::newRow("shape no terminal has") << QList<int>{100, 10, 100, 2000} << 0.5;
}

// The shape the terminal reports when it reports one; 1:2 otherwise.
void TestTerminalGrid::cellRatio()
{
    QFETCH(QList<int>, reported);
    QFETCH(double, ratio);
    QCOMPARE(TerminalGrid::cellRatio(reported[0], reported[1], reported[2], reported[3]), ratio);
}

void TestTerminalGrid::rows_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("cellColumns");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<qint64>("rows");

    // Rows are height / width * cells * cell columns * ratio, rounded to nearest: 427 / 640 * 120
    // * 0.5 = 40.03 gives 40.
    QTest::newRow("640x427 at 120, 1:2: 40.03") << QSize(640, 427) << 120 << 1 << 0.5 << qint64(40);
    QTest::newRow("square at 80, 1:2") << QSize(500, 500) << 80 << 1 << 0.5 << qint64(40);
    QTest::newRow("square at 80, square cells") << QSize(500, 500) << 80 << 1 << 1.0 << qint64(80);
    QTest::newRow("square at 80, 6x13 cells: 36.9")
        << QSize(500, 500) << 80 << 1 << 6.0 / 13 << qint64(37);
    QTest::newRow("portrait at 60, 1:2") << QSize(400, 600) << 60 << 1 << 0.5 << qint64(45);
    // 40 cells of 2 columns each give 80 columns, so 500 / 500 * 80 * 0.5 = 40.
    QTest::newRow("wide characters: twice the rows")
        << QSize(500, 500) << 40 << 2 << 0.5 << qint64(40);
    QTest::newRow("rounded down: 10.4") << QSize(100, 52) << 40 << 1 << 0.5 << qint64(10);
    QTest::newRow("rounded up: 10.6") << QSize(100, 53) << 40 << 1 << 0.5 << qint64(11);
    // The exact value is 1 / 10000 * 100 * 0.5 = 0.005, but a non-empty grid keeps at least one
    // row.
    QTest::newRow("flat picture, at least one row")
        << QSize(10000, 1) << 100 << 1 << 0.5 << qint64(1);
    QTest::newRow("no cells") << QSize(100, 100) << 0 << 1 << 0.5 << qint64(0);
    QTest::newRow("no picture") << QSize(0, 0) << 80 << 1 << 0.5 << qint64(0);
}

// A circle stays round: the rows make up for cells that are higher than wide.
void TestTerminalGrid::rows()
{
    QFETCH(QSize, source);
    QFETCH(int, cells);
    QFETCH(int, cellColumns);
    QFETCH(double, ratio);
    QFETCH(qint64, rows);
    QCOMPARE(TerminalGrid::rows(source.width(), source.height(), cells, cellColumns, ratio), rows);
}

void TestTerminalGrid::widestWithin_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("widthLimit");
    QTest::addColumn<qint64>("rowLimit");
    QTest::addColumn<int>("width");

    // 1:2 cells: rows = h / w * width / 2.
    QTest::newRow("landscape: the width is the limit")
        << QSize(640, 427) << 120 << qint64(49) << 120;
    // At 65 columns, 600 / 400 * 65 / 2 = 48.75 rounds to 49 rows, and at 66 the result is over
    // the limit.
    QTest::newRow("portrait: the rows are") << QSize(400, 600) << 120 << qint64(49) << 65;
    QTest::newRow("square") << QSize(500, 500) << 200 << qint64(39) << 78;
    QTest::newRow("exactly the rows") << QSize(500, 500) << 200 << qint64(40) << 80;
    // At width 2 there is 1 row, while width 3 gives 1.5, which rounds to 2 rows.
    QTest::newRow("one row") << QSize(100, 100) << 80 << qint64(1) << 2;
    // The result is one column even when that column is already 500 rows, far over the limit of 3.
    QTest::newRow("even one cell too tall") << QSize(1, 1000) << 80 << qint64(3) << 1;
}

// The widest grid within both limits, and every wider one is over the rows.
void TestTerminalGrid::widestWithin()
{
    QFETCH(QSize, source);
    QFETCH(int, widthLimit);
    QFETCH(qint64, rowLimit);
    QFETCH(int, width);
    const auto rowsAt = [&](int cells) {
        return TerminalGrid::rows(source.width(), source.height(), cells, 1, 0.5);
    };
    QCOMPARE(GridRules::widestWithin(widthLimit, rowLimit, rowsAt), width);
    // When the width limit is not reached, one column more must go over the row limit, which
    // proves the width is the widest allowed.
    if (width < widthLimit)
        QVERIFY(rowsAt(width + 1) > rowLimit);
}

// The tests run without an application object.
QTEST_APPLESS_MAIN(TestTerminalGrid)
#include "tst_terminalgrid.moc"
