#include "printplacement.h"

#include <QTest>

// Where the printed picture goes on the page, and when it is too large for it.
class TestPrintPlacement : public QObject
{
    Q_OBJECT

private slots:
    void exceedsPage_data();
    void exceedsPage();
    void placement_data();
    void placement();
};

void TestPrintPlacement::exceedsPage_data()
{
    QTest::addColumn<QSize>("picture");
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
    QFETCH(QSize, picture);
    QFETCH(bool, exceeds);
    QCOMPARE(PrintPlacement::exceedsPage(picture, QSize(1000, 1400)), exceeds);
}

void TestPrintPlacement::placement_data()
{
    QTest::addColumn<QRect>("page");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("scaleDown");
    QTest::addColumn<QRect>("viewport");
    QTest::addColumn<QPoint>("origin");

    const QRect page(0, 0, 1000, 1400);
    QTest::newRow("wide, scaled: full width at the top-left")
        << page << QSize(2000, 500) << true << QRect(0, 0, 1000, 250) << QPoint(0, 0);
    QTest::newRow("wide, full size: centred, 500 cut off each side")
        << page << QSize(2000, 500) << false << QRect(0, 0, 2000, 500) << QPoint(-500, 450);
    QTest::newRow("tall, scaled: width truncated")
        << page << QSize(500, 3000) << true << QRect(0, 0, 233, 1400) << QPoint(0, 0);
    QTest::newRow("fits: centred at one pixel per pixel")
        << page << QSize(400, 300) << false << QRect(0, 0, 400, 300) << QPoint(300, 550);
    // Printable areas rarely start at the paper's corner.
    QTest::newRow("page area offset, centred")
        << QRect(50, 60, 1000, 1400) << QSize(400, 300) << false << QRect(50, 60, 400, 300)
        << QPoint(300, 550);
    QTest::newRow("page area offset, scaled") << QRect(50, 60, 1000, 1400) << QSize(2000, 500)
                                              << true << QRect(50, 60, 1000, 250) << QPoint(0, 0);
    QTest::newRow("odd sizes: halves truncated separately")
        << QRect(0, 0, 11, 11) << QSize(3, 4) << false << QRect(0, 0, 3, 4) << QPoint(4, 3);
}

void TestPrintPlacement::placement()
{
    QFETCH(QRect, page);
    QFETCH(QSize, picture);
    QFETCH(bool, scaleDown);
    QFETCH(QRect, viewport);
    QFETCH(QPoint, origin);

    const PrintPlacement placement = PrintPlacement::place(page, picture, scaleDown);
    QCOMPARE(placement.viewport, viewport);
    QCOMPARE(placement.origin, origin);
}

QTEST_APPLESS_MAIN(TestPrintPlacement)
#include "tst_printplacement.moc"
