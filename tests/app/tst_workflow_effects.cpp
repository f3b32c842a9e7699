/*
 * Toggles the Invert, Grayscale and ASCII output actions on the fixture's window and compares
 * snapshots that state() takes before and after. These toggles change the working image, the
 * preview or the shown page. The source, the converted result and the title stay as they were
 * until "Convert!" is pressed. Toggling an action a second time must restore every part of the
 * snapshot. effectOrder opens a one-pixel picture so the exact level can be checked for each order
 * of toggles, and the last test shows that the text page takes its font from a conversion.
 */
#include "testpictures.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTextEdit>

using namespace TestPictures;

// Invert, Grayscale and ASCII output, and the font of the text page.
class TestWorkflowEffects : public WindowFixture
{
    Q_OBJECT

private slots:
    void invertTwice();
    void grayscaleOnOff();
    void effectOrder_data();
    void effectOrder();
    void asciiOutputFlipsPage();
    void textFontFollowsConversion();
};

void TestWorkflowEffects::invertTwice()
{
    const State before = state();
    QAction *invert = action(QStringLiteral("&Invert"));
    // trigger() flips the checkable action and runs its handler, so isChecked() below reads the
    // new state.
    invert->trigger();
    const State inverted = state();
    QVERIFY(invert->isChecked());
    QVERIFY(WindowProbe(*window).conversionSettings().value(QStringLiteral("invert")).toBool());
    QImage expected = *before.source;
    expected.invertPixels(QImage::InvertRgb);
    QCOMPARE(*inverted.working, expected);
    // The preview shows the working image and must change; the result picture, its pixmap and the
    // title must not, because no conversion ran.
    QVERIFY(inverted.preview != before.preview);
    QCOMPARE(*inverted.source, *before.source);
    QCOMPARE(*inverted.result, *before.result);
    QCOMPARE(inverted.resultPixmap, before.resultPixmap);
    QCOMPARE(inverted.title, before.title);

    invert->trigger();
    QVERIFY(!invert->isChecked());
    QVERIFY(!WindowProbe(*window).conversionSettings().value(QStringLiteral("invert")).toBool());
    // The second toggle must undo the first exactly, down to the pixmaps and the page index.
    verifySame(before, state());
}

void TestWorkflowEffects::grayscaleOnOff()
{
    const State before = state();
    QAction *grayscale = action(QStringLiteral("&Grayscale"));
    grayscale->trigger();
    const QImage gray = *WindowProbe(*window).workingImage();
    QVERIFY(gray != *before.source);
    // Every pixel must have equal red, green and blue, which is what makes the working image gray.
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x) {
            const QRgb pixel = gray.pixel(x, y);
            QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
        }
    }
    QVERIFY(WindowProbe(*window).conversionSettings().value(QStringLiteral("grayscale")).toBool());
    QCOMPARE(window->windowTitle(), before.title);
    // Like Invert, Grayscale leaves the last result untouched until the next conversion.
    QCOMPARE(*WindowProbe(*window).resultImage(), *before.result);

    grayscale->trigger();
    verifySame(before, state());
}

void TestWorkflowEffects::effectOrder_data()
{
    QTest::addColumn<QString>("toggles");
    QTest::addColumn<int>("level");

    // I toggles Invert, G toggles Grayscale, on a pixel of red 10, green 20, blue 30.
    QTest::newRow("grayscale") << "G" << 18;
    // The inverse of the gray level 18: 255 - 18 = 237.
    QTest::newRow("grayscale, then invert") << "GI" << 237;
    // Inverting first turns the pixel into (245, 235, 225), and gray is taken from that, so the
    // order of toggles changes the level by one.
    QTest::newRow("invert, then grayscale") << "IG" << 236;
    // Turning Grayscale off and on again while Invert is on gives the "invert, then grayscale"
    // level, not the "grayscale, then invert" one.
    QTest::newRow("grayscale rebuilt under invert") << "GIGG" << 236;
    // Two G toggles leave Grayscale off, so only the inverted colour 255 - 10 = 245 remains in
    // red.
    QTest::newRow("grayscale off under invert") << "GIG" << 245;
}

void TestWorkflowEffects::effectOrder()
{
    QFETCH(QString, toggles);
    QFETCH(int, level);

    // A single known pixel makes every row's expected level exact.
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    open(writeFile(QStringLiteral("pixel.bmp"), encoded(picture, "BMP")));
    for (const QChar toggle : toggles)
        action(toggle == QLatin1Char('I') ? QStringLiteral("&Invert")
                                          : QStringLiteral("&Grayscale"))
            ->trigger();

    // The red channel is checked in every row: it is the gray level when Grayscale is on and 245
    // otherwise.
    const QRgb pixel = WindowProbe(*window).workingImage()->pixel(0, 0);
    QCOMPARE(qRed(pixel), level);
    // A gray level where Grayscale is on; the inverted colour where it is off.
    if (action(QStringLiteral("&Grayscale"))->isChecked())
        QCOMPARE(pixel, qRgb(level, level, level));
    else
        QCOMPARE(pixel, qRgb(245, 235, 225));
}

void TestWorkflowEffects::asciiOutputFlipsPage()
{
    const State before = state();
    QAction *ascii = action(QStringLiteral("&ASCII output"));
    ascii->trigger();

    // The ASCII action switches the stacked display to page 1 and shows the text page's
    // placeholder, since nothing has been converted.
    State flipped = state();
    QCOMPARE(flipped.page, 1);
    QCOMPARE(flipped.textPage, QStringLiteral("Convert an image to display the runeprint here."));
    QVERIFY(WindowProbe(*window).conversionSettings().value(QStringLiteral("ascii")).toBool());
    // Page 1 is put back into the copy so verifySame can check that nothing but the page changed.
    flipped.page = before.page;
    verifySame(before, flipped);

    ascii->trigger();
    QVERIFY(!WindowProbe(*window).conversionSettings().value(QStringLiteral("ascii")).toBool());
    verifySame(before, state());
}

void TestWorkflowEffects::textFontFollowsConversion()
{
    auto *textArea = widget<QTextEdit>("textArea");
    // Index 2 is the size the conversion below must apply, 12 points.
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(2);
    // A refresh without a conversion keeps the size of the last conversion.
    action(QStringLiteral("&Invert"))->trigger();
    // 6 is the size from the window's start-up conversion state, not from the combo box.
    QCOMPARE(textArea->font().pointSize(), 6);

    convert();
    QCOMPARE(textArea->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(textArea->font().pointSize(), 12);
}

QTEST_MAIN(TestWorkflowEffects)
#include "tst_workflow_effects.moc"
