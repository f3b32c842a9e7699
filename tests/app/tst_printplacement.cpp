// SPDX-License-Identifier: GPL-3.0-or-later
#include "printplacement.h"

#include <QTest>

// How large the printed picture is, where it goes on the page, and when it is too large for it.
class TestPrintPlacement : public QObject
{
    Q_OBJECT

private slots:
    void printedSize_data();
    void printedSize();
    void exceedsPage_data();
    void exceedsPage();
    void target_data();
    void target();
};

// printedSize maps a size in screen pixels to printer pixels of the same physical size: each
// dimension is multiplied by printerDpi over screenDpi for its own axis.
void TestPrintPlacement::printedSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPointF>("screenDpi");
    QTest::addColumn<QPointF>("printerDpi");
    QTest::addColumn<QSize>("printed");

    // 96 screen pixels are an inch, 1200 printer pixels at high resolution.
    QTest::newRow("an inch by half an inch")
        << QSize(96, 48) << QPointF(96, 96) << QPointF(1200, 1200) << QSize(1200, 600);
    // 1003 x 668 at 12.5 printer pixels each: 26.5 cm wide, no longer a stamp of 2 cm.
    QTest::newRow("a runeprint of width 1003")
        << QSize(1003, 668) << QPointF(96, 96) << QPointF(1200, 1200) << QSize(12538, 8350);
    // With equal resolutions the factor is 1 and the size comes back unchanged.
    QTest::newRow("screen as fine as the printer")
        << QSize(640, 480) << QPointF(600, 600) << QPointF(600, 600) << QSize(640, 480);
    // 100 * 72 / 96 = 75 exactly; a fractional result is rounded, as 12537.5 became 12538 in the
    // row above.
    QTest::newRow("printer coarser than the screen, rounded")
        << QSize(100, 100) << QPointF(96, 96) << QPointF(72, 72) << QSize(75, 75);
    // Each axis uses its own pair of resolutions: 96 * 300 / 96 = 300 across and 96 * 600 / 192 =
    // 300 down.
    QTest::newRow("different resolutions across and down")
        << QSize(96, 96) << QPointF(96, 192) << QPointF(300, 600) << QSize(300, 300);
    // 1 * 10 / 96 is about 0.1, which would round to 0, yet a nonzero dimension is expected to
    // print as at least one pixel.
    QTest::newRow("one pixel stays visible")
        << QSize(1, 1) << QPointF(96, 96) << QPointF(10, 10) << QSize(1, 1);
    // A zero dimension stays zero instead of being raised to one.
    QTest::newRow("empty picture stays empty")
        << QSize(0, 0) << QPointF(96, 96) << QPointF(1200, 1200) << QSize(0, 0);
}

void TestPrintPlacement::printedSize()
{
    QFETCH(QSize, picture);
    QFETCH(QPointF, screenDpi);
    QFETCH(QPointF, printerDpi);
    QFETCH(QSize, printed);
    QCOMPARE(PrintPlacement::printedSize(picture, screenDpi, printerDpi), printed);
}

void TestPrintPlacement::exceedsPage_data()
{
    // Only a strictly larger width or height exceeds the 1000 x 1400 page area; equal sizes fit.
    QTest::addColumn<QSize>("printed");
    QTest::addColumn<bool>("exceeds");

    // Page area 1000 x 1400.
    QTest::newRow("smaller") << QSize(500, 300) << false;
    QTest::newRow("as large as the page") << QSize(1000, 1400) << false;
    QTest::newRow("as wide, less high") << QSize(1000, 250) << false;
    QTest::newRow("one pixel too wide") << QSize(1001, 10) << true;
    QTest::newRow("one pixel too high") << QSize(10, 1401) << true;
    QTest::newRow("both") << QSize(2000, 3000) << true;
}

void TestPrintPlacement::exceedsPage()
{
    QFETCH(QSize, printed);
    QFETCH(bool, exceeds);
    QCOMPARE(PrintPlacement::exceedsPage(printed, QSize(1000, 1400)), exceeds);
}

// target gives one rectangle in page coordinates: the page area's top-left plus the centring
// offset, sized as printed, or scaled down to fit with its aspect ratio kept.
void TestPrintPlacement::target_data()
{
    QTest::addColumn<QRect>("page");
    QTest::addColumn<QSize>("printed");
    QTest::addColumn<bool>("scaleDown");
    QTest::addColumn<QRect>("target");

    const QRect page(0, 0, 1000, 1400);
    QTest::newRow("wide, scaled: full width at the top-left")
        << page << QSize(2000, 500) << true << QRect(0, 0, 1000, 250);
    // (1000 - 2000) / 2 = -500 and (1400 - 500) / 2 = 450; the negative x places the picture's
    // sides beyond the page area.
    QTest::newRow("wide, full size: centred, 500 cut off each side")
        << page << QSize(2000, 500) << false << QRect(-500, 450, 2000, 500);
    // Height limits the factor to 1400 / 3000, giving 500 * 1400 / 3000 = 233.3, truncated to 233.
    QTest::newRow("tall, scaled: width truncated")
        << page << QSize(500, 3000) << true << QRect(0, 0, 233, 1400);
    QTest::newRow("fits: centred") << page << QSize(400, 300) << false << QRect(300, 550, 400, 300);
    // Printable areas rarely start at the paper's corner.
    QTest::newRow("page area offset, centred")
        << QRect(50, 60, 1000, 1400) << QSize(400, 300) << false << QRect(350, 610, 400, 300);
    // Scaled, the rectangle starts at the page area's own corner, 50, 60; centred, as in the row
    // above, the offset 300, 550 is added to that corner, giving 350, 610.
    QTest::newRow("page area offset, scaled")
        << QRect(50, 60, 1000, 1400) << QSize(2000, 500) << true << QRect(50, 60, 1000, 250);
    // (11 - 3) / 2 = 4 across and (11 - 4) / 2 = 3.5 down, truncated to 3, each axis on its own.
    QTest::newRow("odd sizes: halves truncated separately")
        << QRect(0, 0, 11, 11) << QSize(3, 4) << false << QRect(4, 3, 3, 4);
}

void TestPrintPlacement::target()
{
    QFETCH(QRect, page);
    QFETCH(QSize, printed);
    QFETCH(bool, scaleDown);
    QFETCH(QRect, target);
    QCOMPARE(PrintPlacement::target(page, printed, scaleDown), target);
}

QTEST_APPLESS_MAIN(TestPrintPlacement)
#include "tst_printplacement.moc"
