/*
 * Drives the background combo box's "Custom..." entry on the fixture's window and checks what the
 * dialog driver records. Three things are checked: the colour the colour dialog opens on, what a
 * cancelled dialog leaves behind, and that a picked colour reaches the converted picture and HTML.
 * Each test queues an answer on the driver before choosing the entry, so the answer is ready when
 * the dialog opens. The driver's log then holds one record per dialog, with its class name and
 * text.
 */
#include "windowfixture.h"
#include "windowprobe.h"

#include <QComboBox>
#include <QTest>

// The text of the first dialog of the given class in the log; empty when none opened.
static QString firstDialogText(const QList<DialogDriver::Seen> &log, const QString &className)
{
    // Scans in log order, so with several colour dialogs the text of the earliest one is returned.
    for (const DialogDriver::Seen &seen : log) {
        if (seen.className == className)
            return seen.text;
    }
    // An empty string means no dialog of that class was logged.
    return {};
}

// The "Custom..." background: the colour its dialog starts on, a cancelled dialog, and the
// picked colour in the next results.
class TestWorkflowColour : public WindowFixture
{
    Q_OBJECT

private slots:
    void customColourStart_data();
    void customColourStart();
    void customColourCancelled();
    void customColourReachesResults();
};

void TestWorkflowColour::customColourStart_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("startColour");

    // A step names a background entry to choose; "Custom=#rrggbb" picks that colour in the
    // dialog, "Custom=cancel" cancels it, and "convert" presses "Convert!".
    QTest::newRow("at start-up: the default, not the placeholder") << QStringList() << "#000000";
    // Choosing a fixed colour alone does not move the dialog's start colour; only the conversion
    // in the next row does, giving the red of "#ff0000".
    QTest::newRow("fixed colour chosen, not converted") << QStringList{"Red"} << "#000000";
    QTest::newRow("fixed colour converted") << QStringList{"Red", "convert"} << "#ff0000";
    QTest::newRow("chosen again after a pick") << QStringList{"Custom=#0c2238"} << "#0c2238";
    QTest::newRow("pick, then cancelled")
        << QStringList{"Custom=#0c2238", "Custom=cancel"} << "#0c2238";
    // A later conversion with a fixed colour wins over an earlier pick, so the dialog opens on
    // blue rather than on "#0c2238".
    QTest::newRow("pick, then a fixed colour converted")
        << QStringList{"Custom=#0c2238", "Blue", "convert"} << "#0000ff";
}

void TestWorkflowColour::customColourStart()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, startColour);

    // Counts only the dialogs the steps open, so the size check below can prove that no other
    // dialog appeared.
    int colourDialogs = 0;
    for (const QString &step : steps) {
        if (step == QLatin1String("convert")) {
            convert();
        } else if (step.startsWith(QLatin1String("Custom="))) {
            // Drops the seven characters of "Custom=", so "Custom=#0c2238" leaves "#0c2238" and
            // "Custom=cancel" leaves "cancel".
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
    // One more pick after the steps makes the last log entry the dialog whose start colour is
    // checked, and gives a known colour for the settings and combo checks.
    driver->expect(DialogDriver::pickColour(QColor(QStringLiteral("#123456"))));
    chooseBackground(QStringLiteral("Custom..."));

    const QList<DialogDriver::Seen> &log = driver->log();
    // One record per "Custom=" step plus the final pick, e.g. 2 + 1 = 3 for "pick, then
    // cancelled".
    QCOMPARE(log.size(), colourDialogs + 1);
    QCOMPARE(log.last().className, QStringLiteral("QColorDialog"));
    // The dialog's logged text is the colour it opened on, in "#rrggbb" form.
    QCOMPARE(log.last().text, startColour);
    QCOMPARE(WindowProbe(*window).conversionSettings().value(QStringLiteral("background")),
             QVariant(QColor(QStringLiteral("#123456"))));
    auto *combo = widget<QComboBox>("bgcolourComboBox");
    QCOMPARE(combo->currentText(), QStringLiteral("Custom..."));
    QCOMPARE(combo->currentData(), QVariant(QColor(QStringLiteral("#123456"))));
}

void TestWorkflowColour::customColourCancelled()
{
    // As a name this is "#0c2238", since 12, 34 and 56 are 0c, 22 and 38 in hex.
    const QColor picked(12, 34, 56);
    driver->expect(DialogDriver::pickColour(picked));
    chooseBackground(QStringLiteral("Custom..."));
    driver->expect(DialogDriver::reject());
    chooseBackground(QStringLiteral("Custom..."));
    // A second cancel in a row checks that one cancel does not lose the earlier pick for the next
    // dialog.
    driver->expect(DialogDriver::reject());
    chooseBackground(QStringLiteral("Custom..."));

    const QList<DialogDriver::Seen> &log = driver->log();
    QCOMPARE(log.size(), 3);
    // The third dialog still opens on the pick, and the background setting and the combo data
    // below keep it too.
    QCOMPARE(log[2].text, picked.name());
    QCOMPARE(WindowProbe(*window).conversionSettings().value(QStringLiteral("background")),
             QVariant(picked));
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentData(), QVariant(picked));
}

void TestWorkflowColour::customColourReachesResults()
{
    const QColor picked(12, 34, 56);
    driver->expect(DialogDriver::pickColour(picked));
    chooseBackground(QStringLiteral("Custom..."));
    convert();

    const WindowProbe probe(*window);
    // The only colour dialog here is the pick, and it opened on the start-up default.
    QCOMPARE(firstDialogText(driver->log(), QStringLiteral("QColorDialog")),
             QStringLiteral("#000000"));
    // The border around the cells is pure background.
    QCOMPARE(probe.resultImage()->pixel(0, 0), picked.rgb());
    // Checking the opposite corner as well covers both ends of the border.
    QCOMPARE(probe.resultImage()->pixel(probe.resultImage()->width() - 1,
                                        probe.resultImage()->height() - 1),
             picked.rgb());
    // The HTML result carries the picked colour both on the page body and on the table row.
    QVERIFY(probe.resultHtml()->contains(QLatin1String("<body bgcolor=#0c2238 text=white>")));
    QVERIFY(probe.resultHtml()->contains(QLatin1String("<tr bgcolor=\"#0c2238\"><td>")));
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentText(), QStringLiteral("Custom..."));
}

QTEST_MAIN(TestWorkflowColour)
#include "tst_workflow_colour.moc"
