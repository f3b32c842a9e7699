#include "zoomrules.h"

#include <QTest>

// The zoom steps of the result view, the size and the part of the picture it shows, and where
// it scrolls to around the zoom's anchor.
class TestZoomRules : public QObject
{
    Q_OBJECT

private slots:
    void stepped_data();
    void stepped();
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

    QTest::newRow("in from the picture's size") << 1.0 << 1 << 1.5;
    QTest::newRow("out from the picture's size") << 1.0 << -1 << 2.0 / 3;
    QTest::newRow("three out") << 1.0 << -3 << 1.0 / 3;
    QTest::newRow("out and back in") << 1.0 / 4 << 4 << 1.0;
    QTest::newRow("no step") << 2.0 << 0 << 2.0;
    QTest::newRow("smallest stays") << 1.0 / 32 << -1 << 1.0 / 32;
    QTest::newRow("largest stays") << 8.0 << 1 << 8.0;
    QTest::newRow("far past the smallest") << 1.0 << -1000 << 1.0 / 32;
    QTest::newRow("far past the largest") << 1.0 << 1000 << 8.0;
    // Not a level: steps from the nearest one by ratio (0.8 is nearer 2/3 than 1).
    QTest::newRow("between levels") << 0.8 << 1 << 1.0;
    QTest::newRow("below the smallest") << 0.001 << 1 << 1.0 / 24;
}

void TestZoomRules::stepped()
{
    QFETCH(double, zoom);
    QFETCH(int, steps);
    QFETCH(double, stepped);
    QCOMPARE(ZoomRules::stepped(zoom, steps), stepped);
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
    QTest::newRow("thin side kept at one pixel") << QSize(3000, 10) << 1.0 / 32 << QSize(94, 1);
    QTest::newRow("runeprint at width 3000, smallest zoom")
        << QSize(18003, 12782) << 1.0 / 32 << QSize(563, 399);
    QTest::newRow("largest picture, largest zoom")
        << QSize(32768, 32768) << 8.0 << QSize(262144, 262144);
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
    QTest::newRow("zoomed out four times")
        << QRect(10, 20, 30, 40) << QSize(125, 100) << QSize(500, 400) << QRectF(40, 80, 120, 160);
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
    QTest::newRow("doubled around a point inside")
        << QPoint(100, 50) << QPoint(300, 200) << QSize(1000, 800) << QSize(2000, 1600)
        << QPoint(500, 300);
    QTest::newRow("halved around a point inside")
        << QPoint(500, 300) << QPoint(300, 200) << QSize(2000, 1600) << QSize(1000, 800)
        << QPoint(100, 50);
    // The scroll bars then hold the view at its start.
    QTest::newRow("out past the start") << QPoint(0, 0) << QPoint(300, 200) << QSize(1000, 800)
                                        << QSize(500, 400) << QPoint(-150, -100);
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

QTEST_APPLESS_MAIN(TestZoomRules)
#include "tst_zoomrules.moc"
