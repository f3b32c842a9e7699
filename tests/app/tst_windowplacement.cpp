#include "windowplacement.h"

#include <QTest>

#include <limits>

// Where the window opens, and how large, for the place and size in the settings store.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
};

void TestWindowPlacement::fit_data()
{
    QTest::addColumn<QPoint>("storedPos");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");

    const QList<QRect> one{QRect(0, 0, 1280, 1024)};
    // A panel along the top, and a second screen to the right of the primary one, lower.
    const QList<QRect> two{QRect(0, 30, 1280, 994), QRect(1280, 200, 800, 600)};
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();

    QTest::newRow("the default") << QPoint(200, 200) << QSize(695, 388) << one << QPoint(200, 200)
                                 << QSize(695, 388);
    QTest::newRow("as large as the screen")
        << QPoint(0, 0) << QSize(1280, 1024) << one << QPoint(0, 0) << QSize(1280, 1024);
    QTest::newRow("partly off the screen, grip on it")
        << QPoint(-300, 900) << QSize(400, 300) << one << QPoint(-300, 900) << QSize(400, 300);
    QTest::newRow("too large: the screen's area")
        << QPoint(200, 200) << QSize(30000, 30000) << one << QPoint(0, 0) << QSize(1280, 1024);
    QTest::newRow("too wide only: across the screen, height and place kept")
        << QPoint(100, 50) << QSize(5000, 300) << one << QPoint(0, 50) << QSize(1280, 300);
    QTest::newRow("largest size the store holds")
        << QPoint(200, 200) << QSize(most, most) << one << QPoint(0, 0) << QSize(1280, 1024);
    QTest::newRow("largest size and place")
        << QPoint(most, most) << QSize(most, most) << one << QPoint(0, 0) << QSize(1280, 1024);
    QTest::newRow("least place") << QPoint(least, least) << QSize(400, 300) << one << QPoint(0, 0)
                                 << QSize(400, 300);
    QTest::newRow("right of the screen: moved back by as little as it takes")
        << QPoint(5000, 100) << QSize(400, 300) << one << QPoint(880, 100) << QSize(400, 300);
    QTest::newRow("above and left of it")
        << QPoint(-1000, -1000) << QSize(400, 300) << one << QPoint(0, 0) << QSize(400, 300);
    // 10 pixels of it on the screen: too little to grab.
    QTest::newRow("a sliver on the screen")
        << QPoint(1270, 100) << QSize(400, 300) << one << QPoint(880, 100) << QSize(400, 300);
    QTest::newRow("just a grip on the screen")
        << QPoint(1216, 992) << QSize(400, 300) << one << QPoint(1216, 992) << QSize(400, 300);
    QTest::newRow("small window, whole or not at all")
        << QPoint(1250, 100) << QSize(40, 20) << one << QPoint(1240, 100) << QSize(40, 20);
    QTest::newRow("no size: one pixel")
        << QPoint(10, 10) << QSize(-1, -1) << one << QPoint(10, 10) << QSize(1, 1);
    QTest::newRow("second screen, fits")
        << QPoint(1500, 300) << QSize(600, 400) << two << QPoint(1500, 300) << QSize(600, 400);
    QTest::newRow("mostly on the second screen: cut to its area")
        << QPoint(1400, 250) << QSize(1000, 1000) << two << QPoint(1280, 200) << QSize(800, 600);
    QTest::newRow("under the panel, on the primary screen only")
        << QPoint(100, 0) << QSize(400, 20) << two << QPoint(100, 30) << QSize(400, 20);
    QTest::newRow("across both screens, grip on the primary one")
        << QPoint(1000, 100) << QSize(600, 400) << two << QPoint(1000, 100) << QSize(600, 400);
    QTest::newRow("off both: onto the primary one")
        << QPoint(3000, 2000) << QSize(400, 300) << two << QPoint(880, 724) << QSize(400, 300);
    QTest::newRow("no screen: as stored")
        << QPoint(5, 6) << QSize(7, 8) << QList<QRect>() << QPoint(5, 6) << QSize(7, 8);
}

void TestWindowPlacement::fit()
{
    QFETCH(QPoint, storedPos);
    QFETCH(QSize, storedSize);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);

    const WindowPlacement placement = WindowPlacement::fit(storedPos, storedSize, screens);
    QCOMPARE(placement.position, position);
    QCOMPARE(placement.size, size);
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
