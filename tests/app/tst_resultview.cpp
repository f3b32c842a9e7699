// SPDX-License-Identifier: GPL-3.0-or-later
#include "testpictures.h"
#include "windowfixture.h"
#include "windowprobe.h"
#include "zoomrules.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

// The result view: the pixels it shows, the memory it shows them from, and its zoom.
class TestResultView : public WindowFixture
{
    Q_OBJECT

private slots:
    void showsThePicturesPixels_data();
    void showsThePicturesPixels();
    void sharesThePicturesMemory_data();
    void sharesThePicturesMemory();
    void zoomKeys_data();
    void zoomKeys();
    void zoomedPixels_data();
    void zoomedPixels();
    void zoomedOutAveragesFineStrokes_data();
    void zoomedOutAveragesFineStrokes();
    void fitToWindowShowsWholePicture_data();
    void fitToWindowShowsWholePicture();
    void zoomEntriesWorkWhileAPictureShows();
    void zoomLevelShowsBrieflyAwayFromOwnSize();
    void wheelZoomKeepsPointUnderCursor_data();
    void wheelZoomKeepsPointUnderCursor();

private:
    QLabel *view() const { return widget<QLabel>("resultView"); }
    // Opens a picture of four coloured quarters, each `quarter` pixels square.
    QImage openQuarters(int quarter);
    // Presses the keys in turn, with Ctrl, in the active window; repaints the view after each
    // when asked to.
    void pressZoomKeys(const QString &keys, bool paintEach = false);
};

QImage TestResultView::openQuarters(int quarter)
{
    QImage picture(2 * quarter, 2 * quarter, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, colours[(y / quarter) * 2 + x / quarter]);
    }
    open(writeFile(QStringLiteral("quarters.png"), TestPictures::encoded(picture, "PNG")));
    return picture;
}

void TestResultView::pressZoomKeys(const QString &keys, bool paintEach)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    for (const QChar key : keys) {
        const Qt::Key code = key == QLatin1Char('+')   ? Qt::Key_Plus
                             : key == QLatin1Char('-') ? Qt::Key_Minus
                             : key == QLatin1Char('=') ? Qt::Key_Equal
                             : key == QLatin1Char('9') ? Qt::Key_9
                                                       : Qt::Key_0;
        QTest::keyClick(window.get(), code, Qt::ControlModifier);
        if (paintEach)
            view()->repaint();
    }
}

void TestResultView::showsThePicturesPixels_data()
{
    QTest::addColumn<bool>("converted");
    QTest::newRow("the picture opened") << false;
    QTest::newRow("a runeprint") << true;
}

// What the view paints is the picture, pixel for pixel.
void TestResultView::showsThePicturesPixels()
{
    QFETCH(bool, converted);
    if (converted) {
        widget<QSpinBox>("imagewidthSpinBox")->setValue(30);
        convert();
    }
    const QImage &picture = *WindowProbe(*window).resultImage();
    QCOMPARE(view()->size(), picture.size());
    QCOMPARE(view()->grab().toImage().convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB32));
}

void TestResultView::sharesThePicturesMemory_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("built-in picture") << "start";
    QTest::newRow("picture opened") << "open";
    QTest::newRow("runeprint") << "convert";
    QTest::newRow("runeprint, then an effect") << "convert, invert";
}

// The view's pixmap holds the very pixels the window keeps for saving: no second copy of a
// picture that may take a gigabyte.
void TestResultView::sharesThePicturesMemory()
{
    QFETCH(QString, how);
    if (how == QLatin1String("open"))
        openQuarters(8);
    if (how.startsWith(QLatin1String("convert")))
        convert();
    if (how.endsWith(QLatin1String("invert")))
        action(QStringLiteral("&Invert"))->trigger();

    const QImage &picture = *WindowProbe(*window).resultImage();
    const QImage shown = view()->pixmap().toImage();
    QCOMPARE(shown.constBits(), picture.constBits());
    QCOMPARE(shown.cacheKey(), picture.cacheKey());
}

void TestResultView::zoomKeys_data()
{
    QTest::addColumn<QString>("keys"); // each with Ctrl
    QTest::addColumn<double>("zoom");

    QTest::newRow("out") << "-" << 2.0 / 3;
    QTest::newRow("out, back to the picture's size") << "-0" << 1.0;
    QTest::newRow("in") << "+" << 1.5;
    QTest::newRow("in with =, as without Shift") << "=" << 1.5;
    QTest::newRow("in twice, back") << "++0" << 1.0;
    QTest::newRow("out four times") << "----" << 1.0 / 4;
    QTest::newRow("out, in") << "--+" << 2.0 / 3;
}

// The view's size follows the zoom, aspect ratio kept; the picture itself, which saving and
// printing take, and the title's size stay.
void TestResultView::zoomKeys()
{
    QFETCH(QString, keys);
    QFETCH(double, zoom);
    const QImage picture = *WindowProbe(*window).resultImage();
    const QString title = window->windowTitle();

    pressZoomKeys(keys);

    QCOMPARE(view()->size(), ZoomRules::zoomedSize(picture.size(), zoom));
    QCOMPARE(view()->pixmap().size(), picture.size());
    QCOMPARE(*WindowProbe(*window).resultImage(), picture);
    QCOMPARE(window->windowTitle(), title);
    QVERIFY(driver->log().isEmpty());
}

void TestResultView::zoomedPixels_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("scale"); // view pixels per picture pixel, or picture pixels per view
                                    // pixel when negative

    QTest::newRow("twice") << "++" << 2;
    QTest::newRow("three times") << "+++" << 3;
    QTest::newRow("a quarter") << "----" << -4;
}

// Zoomed in, each picture pixel is a square of view pixels; zoomed out, each part of the
// picture lands where it belongs.
void TestResultView::zoomedPixels()
{
    QFETCH(QString, keys);
    QFETCH(int, scale);
    const QImage picture = openQuarters(16);
    pressZoomKeys(keys);
    const QImage shown = view()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    if (scale > 0) {
        QCOMPARE(shown.size(), picture.size() * scale);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                QCOMPARE(shown.pixel(x, y), picture.pixel(x / scale, y / scale));
        }
        return;
    }
    QCOMPARE(shown.size(), picture.size() / -scale);
    // Away from the quarters' edges, where neighbours are blended.
    const int quarter = shown.width() / 2;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (qAbs(x - quarter) > 1 && qAbs(y - quarter) > 1 && x > 0 && y > 0 &&
                x < shown.width() - 1 && y < shown.height() - 1)
                QCOMPARE(shown.pixel(x, y), picture.pixel(x * -scale, y * -scale));
        }
    }
}

void TestResultView::zoomedOutAveragesFineStrokes_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("paintEach");

    QTest::newRow("a sixth") << "-----" << false;
    QTest::newRow("an eighth") << "------" << false;
    QTest::newRow("a twelfth") << "-------" << false;
    QTest::newRow("a twelfth, shown at each step on the way") << "-------" << true;
}

// Cells of 6 x 12 pixels on black, each with a white stroke of 1 x 8 pixels, as a runeprint's
// characters: zoomed far out, every part of the view shows about the cells' mean, 255 / 9. A
// view that samples a few pixels of each area shows stripes of black and of bright strokes.
void TestResultView::zoomedOutAveragesFineStrokes()
{
    QFETCH(QString, keys);
    QFETCH(bool, paintEach);
    QImage strokes(240, 240, QImage::Format_RGB32);
    for (int y = 0; y < strokes.height(); ++y) {
        for (int x = 0; x < strokes.width(); ++x) {
            const bool stroke = x % 6 == 2 && y % 12 >= 2 && y % 12 < 10;
            strokes.setPixel(x, y, stroke ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    open(writeFile(QStringLiteral("strokes.png"), TestPictures::encoded(strokes, "PNG")));
    pressZoomKeys(keys, paintEach);
    const QImage shown = view()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QVERIFY(shown.width() <= 40);
    qint64 sum = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const int level = qGreen(shown.pixel(x, y));
            QVERIFY2(level >= 10 && level <= 60,
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(level).arg(x).arg(y)));
            sum += level;
        }
    }
    const double mean = double(sum) / (shown.width() * shown.height());
    QVERIFY2(qAbs(mean - 255.0 / 9) < 3, qPrintable(QString::number(mean)));
}

void TestResultView::fitToWindowShowsWholePicture_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("keys"); // before Ctrl+9

    QTest::newRow("runeprint-sized, 1000 wide") << QSize(1000, 700) << "";
    QTest::newRow("higher than wide") << QSize(1000, 1400) << "";
    QTest::newRow("small, enlarged") << QSize(100, 60) << "";
    QTest::newRow("after zooming in and scrolling") << QSize(1000, 700) << "+++";
}

// The whole picture in the visible area, touching two of its sides, with no scroll bars.
void TestResultView::fitToWindowShowsWholePicture()
{
    QFETCH(QSize, picture);
    QFETCH(QString, keys);
    window->resize(800, 500);
    QImage plain(picture, QImage::Format_RGB32);
    plain.fill(Qt::darkCyan);
    open(writeFile(QStringLiteral("plain.png"), TestPictures::encoded(plain, "PNG")));
    auto *area = widget<QScrollArea>("scrollArea");
    pressZoomKeys(keys);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());

    pressZoomKeys(QStringLiteral("9"));
    QApplication::processEvents();

    const QSize visible = area->viewport()->size();
    QCOMPARE(visible, area->maximumViewportSize());
    QVERIFY2(view()->width() <= visible.width() && view()->height() <= visible.height(),
             qPrintable(QStringLiteral("%1x%2").arg(view()->width()).arg(view()->height())));
    QVERIFY(view()->width() == visible.width() || view()->height() == visible.height());
    const double zoom = double(view()->width()) / picture.width();
    QVERIFY(qAbs(double(view()->height()) / picture.height() - zoom) < 0.01);
    QCOMPARE(view()->mapTo(area->viewport(), QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(view()->pixmap().size(), picture);
}

void TestResultView::zoomEntriesWorkWhileAPictureShows()
{
    const QStringList entries = {QStringLiteral("Zoom &In"), QStringLiteral("Zoom &Out"),
                                 QStringLiteral("&Actual Size"), QStringLiteral("&Fit to Window")};
    const auto enabled = [&] {
        int count = 0;
        for (const QString &entry : entries)
            count += action(entry)->isEnabled() ? 1 : 0;
        return count;
    };
    QCOMPARE(enabled(), 4); // the built-in picture
    action(QStringLiteral("&ASCII output"))->trigger();
    QCOMPARE(enabled(), 0);
    // Nothing to zoom on the text page: the keys leave the picture's zoom alone.
    pressZoomKeys(QStringLiteral("+"));
    action(QStringLiteral("&ASCII output"))->trigger();
    QCOMPARE(enabled(), 4);
    QCOMPARE(view()->size(), WindowProbe(*window).resultImage()->size());

    convertTooWideExpectingBox();
    QVERIFY(view()->pixmap().isNull());
    QCOMPARE(enabled(), 0);
    widget<QSpinBox>("imagewidthSpinBox")->setValue(20);
    convert();
    QCOMPARE(enabled(), 4);
}

void TestResultView::zoomLevelShowsBrieflyAwayFromOwnSize()
{
    auto *level = widget<QLabel>("zoomLevel");
    QVERIFY(!level->isVisible());

    pressZoomKeys(QStringLiteral("-"));
    QVERIFY(level->isVisible());
    QCOMPARE(level->text(), QStringLiteral("67%"));
    // Over the visible area of the result, not scrolled with it.
    auto *area = widget<QScrollArea>("scrollArea");
    QVERIFY(area->viewport()->geometry().contains(level->geometry()));

    pressZoomKeys(QStringLiteral("-"));
    QCOMPARE(level->text(), QStringLiteral("50%"));
    QTRY_VERIFY_WITH_TIMEOUT(!level->isVisible(), 4000);

    pressZoomKeys(QStringLiteral("+"));
    QVERIFY(level->isVisible());
    pressZoomKeys(QStringLiteral("0"));
    QVERIFY(!level->isVisible());
}

void TestResultView::wheelZoomKeepsPointUnderCursor_data()
{
    QTest::addColumn<QList<int>>("turns"); // in eighths of a degree, 120 a notch
    QTest::addColumn<double>("zoom");

    QTest::newRow("a notch up") << QList<int>{120} << 1.5;
    QTest::newRow("two notches down") << QList<int>{-240} << 1.0 / 2;
    QTest::newRow("half notches add up") << QList<int>{60, 60} << 1.5;
    QTest::newRow("half a notch: nothing yet") << QList<int>{60} << 1.0;
}

// Ctrl with the wheel zooms around the cursor: the picture's point under it stays there.
void TestResultView::wheelZoomKeepsPointUnderCursor()
{
    QFETCH(QList<int>, turns);
    QFETCH(double, zoom);
    QImage large(2000, 1500, QImage::Format_RGB32);
    large.fill(Qt::darkCyan);
    open(writeFile(QStringLiteral("large.png"), TestPictures::encoded(large, "PNG")));
    auto *area = widget<QScrollArea>("scrollArea");
    area->horizontalScrollBar()->setValue(300);
    area->verticalScrollBar()->setValue(200);
    const QPoint cursor(100, 80);
    QWidget *viewport = area->viewport();

    for (const int turn : turns) {
        QWheelEvent wheel(cursor, viewport->mapToGlobal(cursor), QPoint(), QPoint(0, turn),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }

    QCOMPARE(view()->size(), ZoomRules::zoomedSize(large.size(), zoom));
    QCOMPARE(area->horizontalScrollBar()->value(), qRound((300 + 100) * zoom) - 100);
    QCOMPARE(area->verticalScrollBar()->value(), qRound((200 + 80) * zoom) - 80);
}

QTEST_MAIN(TestResultView)
#include "tst_resultview.moc"
