// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultpixmap.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

// The compiled-in resources are registered more than once (at load time and by the test
// environment); these take every registration away and put them back, so that a window can be
// built whose default picture cannot be read.
static int withdrawResources()
{
    int withdrawn = 0;
    while (QFile::exists(QStringLiteral(":/default.jpg")) && withdrawn < 8) {
        Q_CLEANUP_RESOURCE(runeprint);
        ++withdrawn;
    }
    return withdrawn;
}

static void restoreResources(int withdrawn)
{
    while (withdrawn-- > 0)
        Q_INIT_RESOURCE(runeprint);
}

// What the window shows at start-up, and what the result view and the title say in each state
// of the result picture.
class TestDisplay : public WindowFixture
{
    Q_OBJECT

private slots:
    void startUp();
    void resultStates_data();
    void resultStates();
};

void TestDisplay::startUp()
{
    const WindowProbe probe(*window);
    const QImage defaultPicture(QStringLiteral(":/default.jpg"));
    QCOMPARE(defaultPicture.size(), QSize(500, 355));

    QVERIFY(probe.sourceImage());
    QCOMPARE(probe.sourceImage()->format(), QImage::Format_RGB32);
    QCOMPARE(*probe.sourceImage(), defaultPicture.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(*probe.workingImage(), *probe.sourceImage());
    QCOMPARE(*probe.resultImage(), *probe.sourceImage());
    QVERIFY(!probe.resultHtml());
    QVERIFY(!probe.resultAscii());

    QCOMPARE(widget<QLabel>("originalView")->pixmap().size(), QSize(175, 124));
    const QPixmap shown = widget<QLabel>("resultView")->pixmap();
    QCOMPARE(shown.size(), QSize(500, 355));
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), *probe.resultImage());
    QCOMPARE(window->windowTitle(), appTitle + QStringLiteral(" - 500x355 pixels"));
    // The text page says what it is for, and takes no typing.
    auto *textArea = widget<QTextEdit>("textArea");
    const QString notice = QStringLiteral("Convert an image to display the runeprint here.");
    QCOMPARE(textArea->toPlainText(), notice);
    QTest::keyClicks(textArea, QStringLiteral("typed"));
    QCOMPARE(textArea->toPlainText(), notice);
    QCOMPARE(widget<QStackedWidget>("displayArea")->currentIndex(), 0);
}

void TestDisplay::resultStates_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");

    QTest::newRow("absent: default picture unreadable")
        << "absent"
        << "The converted runeprint will show up here.";
    QTest::newRow("null: failed conversion, then a refresh")
        << "null"
        << "Error: No converted image in memory.";
    QTest::newRow("too large for a pixmap")
        << "too large"
        << "Error: Not enough memory available to display runeprint.\n"
           "Please decrease conversion width.";
}

void TestDisplay::resultStates()
{
    QFETCH(QString, how);
    QFETCH(QString, text);

    if (how == QLatin1String("absent")) {
        window.reset();
        const int withdrawn = withdrawResources();
        driver->expect(DialogDriver::press(QMessageBox::Ok));
        buildWindow();
        restoreResources(withdrawn);
        QCOMPARE(driver->log().size(), 1);
        QCOMPARE(driver->log()[0].text, QStringLiteral("Unable to load :/default.jpg."));
        const WindowProbe probe(*window);
        QVERIFY(!probe.sourceImage() && !probe.workingImage() && !probe.resultImage());
        // A failed load refreshes nothing; the next refresh tells what there is.
        action(QStringLiteral("&Invert"))->trigger();
        QVERIFY(!probe.workingImage());
        QVERIFY(widget<QLabel>("originalView")->pixmap().isNull());
    } else if (how == QLatin1String("null")) {
        convertTooWideExpectingBox();
        action(QStringLiteral("&Invert"))->trigger();
        const WindowProbe probe(*window);
        QVERIFY(probe.resultImage() && probe.resultImage()->isNull());
    } else {
        const QImage before = *WindowProbe(*window).resultImage();
        ResultPixmap::setMaker([](const QImage &) { return QPixmap(); });
        action(QStringLiteral("&Invert"))->trigger();
        // The picture itself stays, so that it can still be saved.
        QCOMPARE(*WindowProbe(*window).resultImage(), before);
    }

    QCOMPARE(widget<QLabel>("resultView")->text(), text);
    QVERIFY(widget<QLabel>("resultView")->pixmap().isNull());
    QCOMPARE(window->windowTitle(), appTitle);
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
