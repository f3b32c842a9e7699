// SPDX-License-Identifier: GPL-3.0-or-later
#include "zoomrules.h"

#include <QTest>

// The zoom steps of the result view, the size and the part of the picture it shows, and where
// it scrolls to around the zoom's anchor.
class TestZoomRules : public QObject
{
    Q_OBJECT

private slots:
    // ZoomRules has only static functions, so each test feeds a data row straight in and compares
    // the return value.
    void stepped_data();
    void stepped();
    void fitted_data();
    void fitted();
    void percentText_data();
    void percentText();
    void zoomedSize_data();
    void zoomedSize();
    void sourceRect_data();
    void sourceRect();
    void scrollAfterZoom_data();
    void scrollAfterZoom();
};

void TestZoomRules::stepped_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("stepped");

    // One step in from 1 gives 1.5 and one step out gives 2/3, so the levels are not one fixed
    // ratio apart.
    QTest::newRow("in from the picture's size") << 1.0 << 1 << 1.5;
    QTest::newRow("out from the picture's size") << 1.0 << -1 << 2.0 / 3;
    // Three steps out from 1 land on 1/3, the level two below 2/3.
    QTest::newRow("three out") << 1.0 << -3 << 1.0 / 3;
    QTest::newRow("out and back in") << 1.0 / 4 << 4 << 1.0;
    QTest::newRow("no step") << 2.0 << 0 << 2.0;
    // 1/32 and 8 are the ends of the range; a step past either returns that end.
    QTest::newRow("smallest stays") << 1.0 / 32 << -1 << 1.0 / 32;
    QTest::newRow("largest stays") << 8.0 << 1 << 8.0;
    // Any step count beyond the range is clamped to its end rather than wrapping.
    QTest::newRow("far past the smallest") << 1.0 << -1000 << 1.0 / 32;
    QTest::newRow("far past the largest") << 1.0 << 1000 << 8.0;
    // Not a level: steps from the nearest one by ratio (0.8 is nearer 2/3 than 1).
    QTest::newRow("between levels") << 0.8 << 1 << 1.0;
    // The nearest level to 0.001 is the smallest, 1/32, and one step in from it is 1/24.
    QTest::newRow("below the smallest") << 0.001 << 1 << 1.0 / 24;
}

void TestZoomRules::stepped()
{
    QFETCH(double, zoom);
    QFETCH(int, steps);
    QFETCH(double, stepped);
    // QCOMPARE on doubles is a fuzzy comparison, so values such as 2.0 / 3 match.
    QCOMPARE(ZoomRules::stepped(zoom, steps), stepped);
}

void TestZoomRules::fitted_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("shown");

    // The zoom is the smaller of the two area-to-picture ratios: 500 / 1000 = 0.5 against 400 /
    // 500 = 0.8 gives 0.5.
    QTest::newRow("wide picture: the width decides")
        << QSize(1000, 500) << QSize(500, 400) << 0.5 << QSize(500, 250);
    QTest::newRow("tall picture: the height decides")
        << QSize(300, 1200) << QSize(500, 400) << 1.0 / 3 << QSize(100, 400);
    // Fitting also enlarges: 500 / 100 = 5 is below 400 / 50 = 8, so 5 is taken.
    QTest::newRow("small picture enlarged")
        << QSize(100, 50) << QSize(500, 400) << 5.0 << QSize(500, 250);
    QTest::newRow("already fits exactly")
        << QSize(500, 400) << QSize(500, 400) << 1.0 << QSize(500, 400);
    // 668 x 777 / 1003 = 517.48, which rounds to 517 and stays within the area's 555.
    QTest::newRow("odd ratio: rounding stays inside")
        << QSize(1003, 668) << QSize(777, 555) << 777.0 / 1003 << QSize(777, 517);
    // Fitting alone would give 250, which is clamped to 8, so the picture is shown at 16 x 16 and
    // does not fill the area.
    QTest::newRow("tiny picture: no larger than the largest level")
        << QSize(2, 2) << QSize(500, 400) << 8.0 << QSize(16, 16);
    // 500 / 64000 is below 1/32, so the zoom is clamped up and the shown width 2000 is wider than
    // the area.
    QTest::newRow("huge picture: no smaller than the smallest level")
        << QSize(64000, 100) << QSize(500, 400) << 1.0 / 32 << QSize(2000, 3);
    // With nothing to fit, the zoom stays at 1 and the shown size is an invalid QSize.
    QTest::newRow("empty picture") << QSize(0, 0) << QSize(500, 400) << 1.0 << QSize();
    // An empty area also leaves the zoom at 1, so the picture shows at its own size.
    QTest::newRow("empty area") << QSize(100, 100) << QSize(0, 0) << 1.0 << QSize(100, 100);
}

void TestZoomRules::fitted()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(double, zoom);
    QFETCH(QSize, shown);
    const double fit = ZoomRules::fitted(picture, area);
    // The fitted zoom comes from a division, so it is compared with a small absolute tolerance,
    // and its value is printed on failure.
    QVERIFY2(qAbs(fit - zoom) < 1e-9, qPrintable(QString::number(fit)));
    QCOMPARE(ZoomRules::zoomedSize(picture, fit), shown);
}

void TestZoomRules::percentText_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("text");

    // The percentage is rounded to the nearest whole number: 66.67 gives 67.
    QTest::newRow("two thirds, rounded") << 2.0 / 3 << "67%";
    QTest::newRow("a third") << 1.0 / 3 << "33%";
    // 1/32 is 3.125 percent, shown as 3%.
    QTest::newRow("smallest level") << 1.0 / 32 << "3%";
    QTest::newRow("largest level") << 8.0 << "800%";
    // 0.7747 is the fitted zoom of the odd-ratio row above, shown as 77%.
    QTest::newRow("fitted between levels") << 0.7747 << "77%";
}

void TestZoomRules::percentText()
{
    QFETCH(double, zoom);
    QFETCH(QString, text);
    QCOMPARE(ZoomRules::percentText(zoom), text);
}

void TestZoomRules::zoomedSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("shown");

    QTest::newRow("own size") << QSize(500, 355) << 1.0 << QSize(500, 355);
    QTest::newRow("doubled") << QSize(500, 355) << 2.0 << QSize(1000, 710);
    // 355 / 3 = 118.33 and 500 / 3 = 166.67: each rounded.
    QTest::newRow("a third, rounded") << QSize(500, 355) << 1.0 / 3 << QSize(167, 118);
    // 3000 / 32 = 93.75 rounds to 94, while 10 / 32 = 0.31 would round to 0 and is raised to 1.
    QTest::newRow("thin side kept at one pixel") << QSize(3000, 10) << 1.0 / 32 << QSize(94, 1);
    // 18003 / 32 = 562.6 gives 563 and 12782 / 32 = 399.4 gives 399.
    QTest::newRow("runeprint at width 3000, smallest zoom")
        << QSize(18003, 12782) << 1.0 / 32 << QSize(563, 399);
    // 32768 x 8 = 262144 still fits in a QSize's int.
    QTest::newRow("largest picture, largest zoom")
        << QSize(32768, 32768) << 8.0 << QSize(262144, 262144);
    // An empty picture gives an invalid QSize at any zoom.
    QTest::newRow("empty") << QSize(0, 0) << 2.0 << QSize();
}

void TestZoomRules::zoomedSize()
{
    QFETCH(QSize, picture);
    QFETCH(double, zoom);
    QFETCH(QSize, shown);
    QCOMPARE(ZoomRules::zoomedSize(picture, zoom), shown);
}

void TestZoomRules::sourceRect_data()
{
    QTest::addColumn<QRect>("target");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("source");

    QTest::newRow("own size: the same rectangle")
        << QRect(10, 20, 30, 40) << QSize(500, 355) << QSize(500, 355) << QRectF(10, 20, 30, 40);
    // Each side is scaled by picture over shown, here 500 / 125 = 4, so (10, 20, 30, 40) becomes
    // (40, 80, 120, 160).
    QTest::newRow("zoomed out four times")
        << QRect(10, 20, 30, 40) << QSize(125, 100) << QSize(500, 400) << QRectF(40, 80, 120, 160);
    // At 1000 / 500 the scale is 1/2, so the target is halved.
    QTest::newRow("zoomed in twice")
        << QRect(10, 20, 30, 40) << QSize(1000, 800) << QSize(500, 400) << QRectF(5, 10, 15, 20);
    // The shown size is rounded, so each side has a scale of its own: the whole view is the
    // whole picture.
    QTest::newRow("whole view, rounded size")
        << QRect(0, 0, 167, 118) << QSize(167, 118) << QSize(500, 355) << QRectF(0, 0, 500, 355);
}

void TestZoomRules::sourceRect()
{
    QFETCH(QRect, target);
    QFETCH(QSize, shown);
    QFETCH(QSize, picture);
    QFETCH(QRectF, source);
    QCOMPARE(ZoomRules::sourceRect(target, shown, picture), source);
}

void TestZoomRules::scrollAfterZoom_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::addColumn<QPoint>("moved");

    // The picture's point under the anchor: (scroll + anchor) / zoom, the same after.
    QTest::newRow("doubled around the view's corner")
        << QPoint(100, 50) << QPoint(0, 0) << QSize(1000, 800) << QSize(2000, 1600)
        << QPoint(200, 100);
    // (100 + 300) x 2 - 300 = 500 and (50 + 200) x 2 - 200 = 300.
    QTest::newRow("doubled around a point inside")
        << QPoint(100, 50) << QPoint(300, 200) << QSize(1000, 800) << QSize(2000, 1600)
        << QPoint(500, 300);
    // (500 + 300) / 2 - 300 = 100 and (300 + 200) / 2 - 200 = 50, the inverse of the row above.
    QTest::newRow("halved around a point inside")
        << QPoint(500, 300) << QPoint(300, 200) << QSize(2000, 1600) << QSize(1000, 800)
        << QPoint(100, 50);
    // The scroll bars then hold the view at its start.
    QTest::newRow("out past the start") << QPoint(0, 0) << QPoint(300, 200) << QSize(1000, 800)
                                        << QSize(500, 400) << QPoint(-150, -100);
    // Without a valid size before, there is no scale to apply, and the scroll position comes back
    // unchanged.
    QTest::newRow("no size before")
        << QPoint(7, 9) << QPoint(1, 1) << QSize() << QSize(10, 10) << QPoint(7, 9);
}

void TestZoomRules::scrollAfterZoom()
{
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, anchor);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QFETCH(QPoint, moved);
    QCOMPARE(ZoomRules::scrollAfterZoom(scroll, anchor, before, after), moved);
}

// QTEST_APPLESS_MAIN makes no application object; these tests call only the rules and need no
// widgets.
QTEST_APPLESS_MAIN(TestZoomRules)
#include "tst_zoomrules.moc"
