// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"
#include "pagewriter.h"
#include "testpages.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QComboBox>
#include <QTest>

// The text of the first dialog of the given class in the log; empty when none opened.
static QString firstDialogText(const QList<DialogDriver::Seen> &log, const QString &className)
{
    for (const DialogDriver::Seen &seen : log) {
        if (seen.className == className)
            return seen.text;
    }
    return {};
}

// The "Custom..." background: the colour its dialog starts on, a cancelled dialog, and the
// picked colour in the next results.
class TestCustomBackground : public WindowFixture
{
    Q_OBJECT

private slots:
    void customColourStart_data();
    void customColourStart();
    void customColourReachesResults();
    void cancelledCustomKeepsColourInUse_data();
    void cancelledCustomKeepsColourInUse();

private:
    // Takes the steps of a _data row in turn; the number of colour dialogs they open.
    int takeSteps(const QStringList &steps);
};

int TestCustomBackground::takeSteps(const QStringList &steps)
{
    int colourDialogs = 0;
    for (const QString &step : steps) {
        if (step == QLatin1String("convert")) {
            convert();
        } else if (step.startsWith(QLatin1String("Custom="))) {
            const QString answer = step.mid(7);
            driver->expect(answer == QLatin1String("cancel")
                               ? DialogDriver::reject()
                               : DialogDriver::pickColour(QColor(answer)));
            chooseBackground(QStringLiteral("Custom..."));
            ++colourDialogs;
        } else {
            chooseBackground(step);
        }
    }
    return colourDialogs;
}

void TestCustomBackground::customColourStart_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("startColour");  // where the colour dialog starts
    QTest::addColumn<QString>("customColour"); // what "Custom..." holds before that

    // A step names a background entry to choose; "Custom=#rrggbb" picks that colour in the
    // dialog, "Custom=cancel" cancels it, and "convert" presses "Convert!".
    const QString start = Choices::startSettings().background.name();
    const QString placeholder = QColor(Choices::customPlaceholder).name();
    QTest::newRow("at start-up: the start colour, not the placeholder")
        << QStringList() << start << placeholder;
    QTest::newRow("fixed colour chosen, not converted")
        << QStringList{"Red"} << start << placeholder;
    QTest::newRow("fixed colour converted")
        << QStringList{"Red", "convert"} << "#ff0000" << placeholder;
    QTest::newRow("chosen again after a pick") << QStringList{"Custom=#0c2238"} << "#0c2238"
                                               << "#0c2238";
    QTest::newRow("pick, then cancelled twice")
        << QStringList{"Custom=#0c2238", "Custom=cancel", "Custom=cancel"} << "#0c2238"
        << "#0c2238";
    QTest::newRow("pick, then a fixed colour converted")
        << QStringList{"Custom=#0c2238", "Blue", "convert"} << "#0000ff"
        << "#0c2238";
}

void TestCustomBackground::customColourStart()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, startColour);
    QFETCH(QString, customColour);

    const int colourDialogs = takeSteps(steps);
    auto *combo = widget<QComboBox>("bgcolourComboBox");
    const int custom = combo->findText(QStringLiteral("Custom..."));
    QCOMPARE(combo->itemData(custom), QVariant(QColor(customColour)));
    driver->expect(DialogDriver::pickColour(QColor(QStringLiteral("#123456"))));
    chooseBackground(QStringLiteral("Custom..."));

    const QList<DialogDriver::Seen> &log = driver->log();
    QCOMPARE(log.size(), colourDialogs + 1);
    QCOMPARE(log.last().className, QStringLiteral("QColorDialog"));
    QCOMPARE(log.last().text, startColour);
    QCOMPARE(WindowProbe(*window).conversionSettings().value(QStringLiteral("background")),
             QVariant(QColor(QStringLiteral("#123456"))));
    QCOMPARE(combo->currentText(), QStringLiteral("Custom..."));
    QCOMPARE(combo->currentData(), QVariant(QColor(QStringLiteral("#123456"))));
}

void TestCustomBackground::customColourReachesResults()
{
    const QColor picked(12, 34, 56);
    driver->expect(DialogDriver::pickColour(picked));
    chooseBackground(QStringLiteral("Custom..."));
    convert();

    const WindowProbe probe(*window);
    QCOMPARE(firstDialogText(driver->log(), QStringLiteral("QColorDialog")),
             Choices::startSettings().background.name());
    // The border around the cells is pure background.
    QCOMPARE(probe.resultImage()->pixel(0, 0), picked.rgb());
    QCOMPARE(probe.resultImage()->pixel(probe.resultImage()->width() - 1,
                                        probe.resultImage()->height() - 1),
             picked.rgb());
    const int htmlSize = PageWriter::htmlFontSize(Choices::startSettings().fontsize);
    QVERIFY(probe.resultHtml()->startsWith(TestPages::head(QStringLiteral("#0c2238"), htmlSize)));
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentText(), QStringLiteral("Custom..."));
}

void TestCustomBackground::cancelledCustomKeepsColourInUse_data()
{
    QTest::addColumn<QStringList>("steps"); // as for customColourStart
    QTest::addColumn<QString>("entry");     // the entry current after the cancel
    QTest::addColumn<QString>("colour");    // the background "Convert!" then paints

    QTest::newRow("no colour ever picked") << QStringList() << "Black"
                                           << "#000000";
    QTest::newRow("a fixed colour chosen before") << QStringList{"Red"} << "Red"
                                                  << "#ff0000";
    QTest::newRow("a fixed colour converted before") << QStringList{"Green", "convert"} << "Green"
                                                     << "#00ff00";
    QTest::newRow("a colour picked before") << QStringList{"Custom=#0c2238"} << "Custom..."
                                            << "#0c2238";
    QTest::newRow("picked, then a fixed colour chosen")
        << QStringList{"Custom=#0c2238", "Blue"} << "Blue"
        << "#0000ff";
    QTest::newRow("cancelled twice") << QStringList{"White", "Custom=cancel"} << "White"
                                     << "#ffffff";
}

// A cancelled colour dialog leaves the colour in use as it was, whatever "Custom..." holds.
void TestCustomBackground::cancelledCustomKeepsColourInUse()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, entry);
    QFETCH(QString, colour);

    const int colourDialogs = takeSteps(steps);
    driver->expect(DialogDriver::reject());
    chooseBackground(QStringLiteral("Custom..."));
    QCOMPARE(driver->log().size(), colourDialogs + 1);
    QCOMPARE(driver->log().last().className, QStringLiteral("QColorDialog"));
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentText(), entry);

    convert();
    const WindowProbe probe(*window);
    const QImage &picture = *probe.resultImage();
    // The border around the cells is pure background.
    QCOMPARE(QColor(picture.pixel(0, 0)).name(), colour);
    QCOMPARE(QColor(picture.pixel(picture.width() - 1, picture.height() - 1)).name(), colour);
    const int htmlSize = PageWriter::htmlFontSize(Choices::startSettings().fontsize);
    QVERIFY(probe.resultHtml()->startsWith(TestPages::head(colour, htmlSize)));
}

QTEST_MAIN(TestCustomBackground)
#include "tst_custombackground.moc"
