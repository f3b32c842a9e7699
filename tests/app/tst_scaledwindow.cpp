// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowfixture.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <limits>

// The window on a 1600 x 1000 screen at the scale factor that the test's environment sets
// (QT_SCALE_FACTOR): with the default geometry or any stored one, the whole window, down to
// the "Convert!" button, is on the screen.
class TestScaledWindow : public WindowFixture
{
    Q_OBJECT

private slots:
    void wholeWindowOnScreen_data();
    void wholeWindowOnScreen();
};

void TestScaledWindow::wholeWindowOnScreen_data()
{
    QTest::addColumn<QVariant>("storedPos");
    QTest::addColumn<QVariant>("storedSize");

    // availableGeometry is in device-independent pixels, so the corner row puts its one pixel at
    // the screen's very edge whatever the scale.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("first start") << QVariant() << QVariant();
    // The geometry a window gets at first start, stored as if it had been written by an earlier
    // run.
    QTest::newRow("stored at the first start's place")
        << QVariant(QPoint(200, 200)) << QVariant(QSize(695, 388));
    QTest::newRow("stored for a screen of twice the size")
        << QVariant(QPoint(1000, 600)) << QVariant(QSize(1200, 800));
    QTest::newRow("one pixel in the bottom-right corner")
        << QVariant(screen.bottomRight()) << QVariant(QSize(1, 1));
    // A stored size of the largest int in both directions must still give a window inside the
    // screen.
    QTest::newRow("largest size the store holds")
        << QVariant(QPoint(10, 20))
        << QVariant(QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
}

void TestScaledWindow::wholeWindowOnScreen()
{
    QFETCH(QVariant, storedPos);
    QFETCH(QVariant, storedSize);
    {
        QSettings store;
        if (storedPos.isValid())
            store.setValue(QStringLiteral("pos"), storedPos);
        if (storedSize.isValid())
            store.setValue(QStringLiteral("size"), storedSize);
    }
    buildWindow();
    showWindow();

    const QScreen *screen = window->screen();
    // 1600 / 1.5 is rounded to whole device-independent pixels.
    const QSize device = screen->size() * screen->devicePixelRatio();
    // The screen must be the 1600 x 1000 one. The one-pixel tolerance allows for rounding when the
    // size is scaled back up.
    QVERIFY(qAbs(device.width() - 1600) <= 1 && qAbs(device.height() - 1000) <= 1);
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())));
    // The button's rectangle in global coordinates must lie inside the available area, so the user
    // can reach it at this scale.
    const auto *button = widget<QPushButton>("convertButton");
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    QVERIFY(available.contains(onScreen));
    QVERIFY(button->isVisible());
    // The window is never smaller than its layout's minimum size hint.
    QVERIFY(window->width() >= window->minimumSizeHint().width());
    QVERIFY(window->height() >= window->minimumSizeHint().height());
}

// QTEST_MAIN creates the application object that the window and the screen queries need.
QTEST_MAIN(TestScaledWindow)
#include "tst_scaledwindow.moc"
