// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"
#include "testpictures.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

using namespace TestPictures;

// Invert, Grayscale and ASCII output, and the font of the text page.
class TestEffects : public WindowFixture
{
    Q_OBJECT

private slots:
    // Checks the Invert, Grayscale and ASCII output actions on a window the fixture builds with
    // the built-in picture. Most tests take a State snapshot, trigger an action, and compare the
    // new snapshot field by field or with verifySame, reading the conversion settings through
    // WindowProbe. effectOrder opens a one-pixel picture and reads the working image after a
    // sequence of toggles. textFontFollowsConversion checks that the text page's font changes on
    // "Convert!" and not on a refresh.
    void effectOnAndOff_data();
    void effectOnAndOff();
    void effectOrder_data();
    void effectOrder();
    void asciiOutputFlipsPage();
    void textFontFollowsConversion();
};

void TestEffects::effectOnAndOff_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("grayscale");

    QTest::newRow("Invert") << "&Invert"
                            << "invert" << true << false;
    QTest::newRow("Grayscale") << "&Grayscale"
                               << "grayscale" << false << true;
}

// An effect changes the picture to be converted and its preview at once, and nothing else;
// switched off again, it leaves the window as it was.
void TestEffects::effectOnAndOff()
{
    QFETCH(QString, entry);
    QFETCH(QString, setting);
    QFETCH(bool, invert);
    QFETCH(bool, grayscale);

    const State before = state();
    QAction *effect = action(entry);
    effect->trigger();
    const State on = state();
    QVERIFY(effect->isChecked());
    QVERIFY(WindowProbe(*window).conversionSettings().value(setting).toBool());
    // The expected working picture is the source with the row's flags applied through
    // Choices::applyEffects.
    QImage expected = *before.source;
    Choices::applyEffects(expected, {invert, grayscale});
    // Without this check an effect that left the default picture unchanged would pass every
    // comparison below.
    QVERIFY(expected != *before.source);
    QCOMPARE(*on.working, expected);
    QVERIFY(on.preview != before.preview);
    // Only the working picture and its preview may change; the source, result, result pixmap and
    // title stay as they were.
    QCOMPARE(*on.source, *before.source);
    QCOMPARE(*on.result, *before.result);
    QCOMPARE(on.resultPixmap, before.resultPixmap);
    QCOMPARE(on.title, before.title);

    effect->trigger();
    QVERIFY(!effect->isChecked());
    QVERIFY(!WindowProbe(*window).conversionSettings().value(setting).toBool());
    // Switching the effect off must restore the whole snapshot, preview included.
    verifySame(before, state());
}

void TestEffects::effectOrder_data()
{
    QTest::addColumn<QString>("toggles");
    QTest::addColumn<int>("level");

    // I toggles Invert, G toggles Grayscale, on a pixel of red 10, green 20, blue 30.
    QTest::newRow("grayscale") << "G" << 18;
    // Gray of (10, 20, 30) is (11 * 10 + 16 * 20 + 5 * 30) >> 5 = 580 >> 5 = 18; inverting that
    // gives 255 - 18 = 237.
    QTest::newRow("grayscale, then invert") << "GI" << 237;
    // Inverted first the pixel is (245, 235, 225), whose gray is 7580 >> 5 = 236.
    QTest::newRow("invert, then grayscale") << "IG" << 236;
    // Grayscale off then on again under Invert ends at 236, the invert-then-gray value, not the
    // 237 of the first two toggles.
    QTest::newRow("grayscale rebuilt under invert") << "GIGG" << 236;
    // With only Invert left on, the working pixel is the inverted colour, so its red is 245.
    QTest::newRow("grayscale off under invert") << "GIG" << 245;
}

void TestEffects::effectOrder()
{
    QFETCH(QString, toggles);
    QFETCH(int, level);

    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    open(writeFile(QStringLiteral("pixel.bmp"), encoded(picture, "BMP")));
    for (const QChar toggle : toggles)
        action(toggle == QLatin1Char('I') ? QStringLiteral("&Invert")
                                          : QStringLiteral("&Grayscale"))
            ->trigger();

    // The red channel is compared in every row; the branch below checks the other two channels.
    const QRgb pixel = WindowProbe(*window).workingImage()->pixel(0, 0);
    QCOMPARE(qRed(pixel), level);
    // A gray level where Grayscale is on; the inverted colour where it is off.
    if (action(QStringLiteral("&Grayscale"))->isChecked())
        QCOMPARE(pixel, qRgb(level, level, level));
    else
        QCOMPARE(pixel, qRgb(245, 235, 225));
}

void TestEffects::asciiOutputFlipsPage()
{
    const State before = state();
    QAction *ascii = action(QStringLiteral("&ASCII output"));
    ascii->trigger();

    State flipped = state();
    // Page index 1 of the display area is the text page.
    QCOMPARE(flipped.page, 1);
    QCOMPARE(widget<QStackedWidget>("displayArea")->currentWidget(), widget<QTextEdit>("textArea"));
    QCOMPARE(flipped.textPage, QStringLiteral("Convert an image to display the runeprint here."));
    QVERIFY(WindowProbe(*window).conversionSettings().value(QStringLiteral("ascii")).toBool());
    // The page is copied back so that verifySame proves nothing but the page changed.
    flipped.page = before.page;
    verifySame(before, flipped);

    ascii->trigger();
    QVERIFY(!WindowProbe(*window).conversionSettings().value(QStringLiteral("ascii")).toBool());
    verifySame(before, state());
}

void TestEffects::textFontFollowsConversion()
{
    auto *textArea = widget<QTextEdit>("textArea");
    // Index 2 is picked so the expected size comes from the same entry of Choices::fontSizes.
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(2);
    // A refresh without a conversion keeps the size of the last conversion.
    action(QStringLiteral("&Invert"))->trigger();
    QCOMPARE(textArea->font().pointSize(), Choices::startSettings().fontsize);

    convert();
    // After a conversion the text page takes a fixed family and the size of the chosen entry.
    QCOMPARE(textArea->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(textArea->font().pointSize(), Choices::fontSizes[2].points);
}

QTEST_MAIN(TestEffects)
#include "tst_effects.moc"
