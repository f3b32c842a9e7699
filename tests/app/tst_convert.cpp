// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"
#include "testpages.h"
#include "testpictures.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace TestPictures;

// "Convert!": the three results and the title, a runeprint too wide to make, and an aborted
// picture conversion.
class TestConvert : public WindowFixture
{
    Q_OBJECT

private slots:
    void convertReplacesResults();
    void convertTooWide();
    void abortPictureConversion();
};

void TestConvert::convertReplacesResults()
{
    const QImage loaded = *WindowProbe(*window).resultImage();
    convert();
    const State first = state();
    QVERIFY(first.result && first.html && first.ascii);
    QVERIFY(!first.result->isNull());
    QVERIFY(*first.result != loaded);
    QCOMPARE(first.title, appTitle + QStringLiteral(" - %1x%2 pixels")
                                         .arg(first.result->width())
                                         .arg(first.result->height()));
    QCOMPARE(first.resultPixmap.size(), first.result->size());
    QCOMPARE(first.textPage, *first.ascii);
    QCOMPARE(first.ascii->section(QLatin1Char('\n'), 0, 0).size(), Choices::startSettings().width);

    widget<QSpinBox>("imagewidthSpinBox")->setValue(60);
    convert();
    const State second = state();
    QVERIFY(second.result->width() < first.result->width());
    QCOMPARE(second.resultPixmap.size(), second.result->size());
    QVERIFY(*second.html != *first.html);
    QCOMPARE(second.ascii->section(QLatin1Char('\n'), 0, 0).size(), 60);
    QCOMPARE(second.textPage, *second.ascii);
    QCOMPARE(second.title, appTitle + QStringLiteral(" - %1x%2 pixels")
                                          .arg(second.result->width())
                                          .arg(second.result->height()));
}

void TestConvert::convertTooWide()
{
    convertTooWideExpectingBox();

    QCOMPARE(driver->log().size(), 2);
    QCOMPARE(driver->log()[1].title, QStringLiteral("Unable to convert image"));
    QCOMPARE(widget<QLabel>("resultView")->text(),
             QStringLiteral("Error: Probably ran out of memory, try decreasing \"width\"."));
    QCOMPARE(window->windowTitle(), appTitle);
    const WindowProbe probe(*window);
    QVERIFY(probe.resultImage() && probe.resultImage()->isNull());

    const QString &html = *probe.resultHtml();
    QVERIFY(html.endsWith(TestPages::tail()));
    const QStringList lines = probe.resultAscii()->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines)
        QCOMPARE(line.size(), Choices::maximumWidth);
    QCOMPARE(widget<QTextEdit>("textArea")->toPlainText(), *probe.resultAscii());
}

void TestConvert::abortPictureConversion()
{
    // A flat red picture on black, so that every row of cells shows ink; one character, so
    // that the page and the text do not depend on where the picture stopped.
    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(qRgb(200, 40, 40));
    open(writeFile(QStringLiteral("red.png"), encoded(flat, "PNG")));
    widget<QLineEdit>("charactersLine")->setText(QStringLiteral("X"));
    widget<QSpinBox>("imagewidthSpinBox")->setValue(3000);
    convert();
    const State complete = state();

    // The progress dialog lets events through once per row after it has appeared, 50 ms into
    // the conversion; the first chance to cancel it comes then. Width 3000 makes a picture that
    // takes several times that to paint.
    QTimer canceller;
    bool cancelled = false;
    connect(&canceller, &QTimer::timeout, this, [&] {
        const QList<QProgressDialog *> dialogs = window->findChildren<QProgressDialog *>();
        for (QProgressDialog *dialog : dialogs) {
            if (dialog->labelText() == QLatin1String("Converting image...") && !cancelled) {
                dialog->cancel();
                cancelled = true;
            }
        }
    });
    canceller.start(0);
    convert();
    canceller.stop();
    QVERIFY(cancelled);

    const State aborted = state();
    QCOMPARE(aborted.html, complete.html);
    QCOMPARE(aborted.ascii, complete.ascii);
    QCOMPARE(aborted.result->size(), complete.result->size());
    QCOMPARE(aborted.resultPixmap.size(), complete.result->size());

    // The text has one line per row of cells, which gives the height of a cell.
    const int rows = int(complete.ascii->count(QLatin1Char('\n')));
    QVERIFY(rows > 2);
    const int cellHeight = (complete.result->height() - 2) / rows;
    auto cellRowHasInk = [&](const QImage &picture, int row) {
        const QRgb background = picture.pixel(0, 0);
        for (int y = 1 + row * cellHeight; y < 1 + (row + 1) * cellHeight; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != background)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(cellRowHasInk(*complete.result, rows - 1));
    QVERIFY(cellRowHasInk(*aborted.result, 0));
    QVERIFY(!cellRowHasInk(*aborted.result, rows - 1));
}

QTEST_MAIN(TestConvert)
#include "tst_convert.moc"
