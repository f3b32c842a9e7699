// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowplacement.h"

#include <QTest>

#include <limits>

// Where the window opens, and how large, for the place and size in the settings store.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Each row is fed to fit() in turn; it names its case and ends with the position and size that
    // fit() must return.
    void fit_data();
    void fit();
};

void TestWindowPlacement::fit_data()
{
    // Columns follow the order of fit()'s arguments: stored place, stored size, least size, frame
    // margins, screens' available areas; the last two columns are the expected results.
    QTest::addColumn<QPoint>("storedPos");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");

    // A single screen with no panel, so the available area is the whole 1280 x 1024.
    const QList<QRect> one{QRect(0, 0, 1280, 1024)};
    // A panel along the top, and a second screen to the right of the primary one, lower.
    const QList<QRect> two{QRect(0, 30, 1280, 994), QRect(1280, 200, 800, 600)};
    // 1600 x 1000 pixels at scale factors 2 and 1.5, in device-independent pixels.
    const QList<QRect> scaledTwice{QRect(0, 0, 800, 500)};
    // 1600 / 1.5 = 1066.7 and 1000 / 1.5 = 666.7, rounded to 1067 x 667.
    const QList<QRect> scaledByHalf{QRect(0, 0, 1067, 667)};
    // A least size of zero; the "no size" row shows that the size still never drops below one
    // pixel.
    const QSize none(0, 0);
    // With no margins, the expected place and size bound the whole window.
    const QMargins noFrame;
    // The int extremes must come back clamped to the screen, just as ordinary large or far-off
    // values do.
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();

    QTest::newRow("the default") << QPoint(200, 200) << QSize(695, 388) << none << noFrame << one
                                 << QPoint(200, 200) << QSize(695, 388);
    // The right edge 200 + 695 = 895 passes 800, so x becomes 800 - 695 = 105; the bottom 200 +
    // 388 = 588 passes 500, so y becomes 500 - 388 = 112.
    QTest::newRow("the default at scale 2: moved up and left onto the screen")
        << QPoint(200, 200) << QSize(695, 388) << none << noFrame << scaledTwice << QPoint(105, 112)
        << QSize(695, 388);
    // 895 <= 1067 and 588 <= 667, so nothing moves.
    QTest::newRow("the default at scale 1.5: fits as it is")
        << QPoint(200, 200) << QSize(695, 388) << none << noFrame << scaledByHalf
        << QPoint(200, 200) << QSize(695, 388);
    QTest::newRow("as large as the screen") << QPoint(0, 0) << QSize(1280, 1024) << none << noFrame
                                            << one << QPoint(0, 0) << QSize(1280, 1024);
    // x -300 is raised to 0; the bottom 900 + 300 = 1200 passes 1024, so y becomes 1024 - 300 =
    // 724.
    QTest::newRow("partly off the screen: moved onto it")
        << QPoint(-300, 900) << QSize(400, 300) << none << noFrame << one << QPoint(0, 724)
        << QSize(400, 300);
    // Both sides are cut to the screen, which leaves (0, 0) as the only place for the corner.
    QTest::newRow("too large: the screen's area")
        << QPoint(200, 200) << QSize(30000, 30000) << none << noFrame << one << QPoint(0, 0)
        << QSize(1280, 1024);
    // Only the width is cut, to 1280, which forces x to 0; y 50 + 300 fits and is kept.
    QTest::newRow("too wide only: across the screen, height and place kept")
        << QPoint(100, 50) << QSize(5000, 300) << none << noFrame << one << QPoint(0, 50)
        << QSize(1280, 300);
    QTest::newRow("largest size the store holds")
        << QPoint(200, 200) << QSize(most, most) << none << noFrame << one << QPoint(0, 0)
        << QSize(1280, 1024);
    QTest::newRow("largest size and place") << QPoint(most, most) << QSize(most, most) << none
                                            << noFrame << one << QPoint(0, 0) << QSize(1280, 1024);
    QTest::newRow("least place") << QPoint(least, least) << QSize(400, 300) << none << noFrame
                                 << one << QPoint(0, 0) << QSize(400, 300);
    // The window ends flush with the right edge: 1280 - 400 = 880.
    QTest::newRow("right of the screen: moved back by as little as it takes")
        << QPoint(5000, 100) << QSize(400, 300) << none << noFrame << one << QPoint(880, 100)
        << QSize(400, 300);
    QTest::newRow("above and left of it") << QPoint(-1000, -1000) << QSize(400, 300) << none
                                          << noFrame << one << QPoint(0, 0) << QSize(400, 300);
    QTest::newRow("a sliver on the screen")
        << QPoint(1270, 100) << QSize(400, 300) << none << noFrame << one << QPoint(880, 100)
        << QSize(400, 300);
    // Placed as one pixel, the window would grow to its least size from the corner, off the
    // screen but for one pixel.
    QTest::newRow("tiny size in the bottom-right corner: its least size on the screen")
        << QPoint(1279, 1023) << QSize(1, 1) << QSize(500, 300) << noFrame << one
        << QPoint(780, 724) << QSize(500, 300);
    // A least size only raises a smaller stored size; 600 x 400 already exceeds 500 x 300.
    QTest::newRow("stored size above the least one kept")
        << QPoint(10, 10) << QSize(600, 400) << QSize(500, 300) << noFrame << one << QPoint(10, 10)
        << QSize(600, 400);
    // The screen wins over the least size: the height of 1100 is cut to 1024, which leaves y no
    // value but 0.
    QTest::newRow("least size higher than the screen: from its top")
        << QPoint(10, 300) << QSize(400, 300) << QSize(400, 1100) << noFrame << one << QPoint(10, 0)
        << QSize(400, 1024);
    // A negative stored size, here -1 x -1, comes back as 1 x 1.
    QTest::newRow("no size: one pixel") << QPoint(10, 10) << QSize(-1, -1) << none << noFrame << one
                                        << QPoint(10, 10) << QSize(1, 1);
    QTest::newRow("second screen, fits") << QPoint(1450, 300) << QSize(600, 400) << none << noFrame
                                         << two << QPoint(1450, 300) << QSize(600, 400);
    // It overlaps only the second area, by 680 x 550, so it is cut to that area's 800 x 600 and
    // placed at its corner.
    QTest::newRow("mostly on the second screen: cut to its area")
        << QPoint(1400, 250) << QSize(1000, 1000) << none << noFrame << two << QPoint(1280, 200)
        << QSize(800, 600);
    // The primary area starts at y 30, below the panel, so y 0 becomes 30.
    QTest::newRow("under the panel, on the primary screen only")
        << QPoint(100, 0) << QSize(400, 20) << none << noFrame << two << QPoint(100, 30)
        << QSize(400, 20);
    // The overlap with the first area is 280 x 400 = 112000 and with the second 320 x 300 = 96000;
    // the first wins, and x becomes 1280 - 600 = 680.
    QTest::newRow("across both screens: onto the one it overlaps most")
        << QPoint(1000, 100) << QSize(600, 400) << none << noFrame << two << QPoint(680, 100)
        << QSize(600, 400);
    // It overlaps neither area, so the first one in the list is used: 1280 - 400 = 880 and 1024 -
    // 300 = 724.
    QTest::newRow("off both: onto the primary one")
        << QPoint(3000, 2000) << QSize(400, 300) << none << noFrame << two << QPoint(880, 724)
        << QSize(400, 300);
    // A title bar of 30 and edges of 4 must be on the screen as well.
    QTest::newRow("framed, fits") << QPoint(100, 100) << QSize(400, 300) << none
                                  << QMargins(4, 30, 4, 4) << one << QPoint(100, 100)
                                  << QSize(400, 300);
    // The expected place leaves room for the whole frame: x = 1280 - (4 + 400 + 4) = 872 and y =
    // 1024 - (30 + 300 + 4) = 690.
    QTest::newRow("framed, in the bottom-right corner")
        << QPoint(1200, 1000) << QSize(400, 300) << none << QMargins(4, 30, 4, 4) << one
        << QPoint(872, 690) << QSize(400, 300);
    // The inside is what is left of the screen once the frame fits: 1280 - 8 = 1272 and 1024 - 34
    // = 990.
    QTest::newRow("framed, too large: inside cut by the frame")
        << QPoint(0, 0) << QSize(5000, 5000) << none << QMargins(4, 30, 4, 4) << one << QPoint(0, 0)
        << QSize(1272, 990);
    // Grown to 500 x 300 and framed by 2 on each side, the window needs 504 x 304: 1280 - 504 =
    // 776 and 1024 - 304 = 720.
    QTest::newRow("framed, least size in the corner")
        << QPoint(1279, 1023) << QSize(1, 1) << QSize(500, 300) << QMargins(2, 2, 2, 2) << one
        << QPoint(776, 720) << QSize(500, 300);
    // With no screens there is nothing to clamp against, so the stored place and size come back
    // unchanged.
    QTest::newRow("no screen: as stored") << QPoint(5, 6) << QSize(7, 8) << none << noFrame
                                          << QList<QRect>() << QPoint(5, 6) << QSize(7, 8);
}

// Calls fit() once per row and compares position and size separately, so a failure names the
// member that differs.
void TestWindowPlacement::fit()
{
    QFETCH(QPoint, storedPos);
    QFETCH(QSize, storedSize);
    QFETCH(QSize, minimum);
    QFETCH(QMargins, frame);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);

    const WindowPlacement placement =
        WindowPlacement::fit(storedPos, storedSize, minimum, frame, screens);
    QCOMPARE(placement.position, position);
    QCOMPARE(placement.size, size);
}

// No application object is created; the screens come from the rows, not from the system.
QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
