// SPDX-License-Identifier: GPL-3.0-or-later
#include "charactersupply.h"
#include "choices.h"
#include "clifixtures.h"
#include "jobrunner.h"
#include "optionvalues.h"
#include "resultwriter.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <iterator>
#include <optional>

using CliFixtures::contents;

namespace {

// Runs the converter inside this test process: it parses the arguments as the program does, sends
// anything meant for standard output into a local buffer that is thrown away afterwards, and
// reports problems through qWarning; a given renderer replaces the default one, so a test can
// count painting, and the job's exit code is returned.
int runCli(const QStringList &arguments, const PictureRenderer *renderer = nullptr)
{
    const CliOptions options = CliFixtures::parsed(arguments);
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    ResultWriter writer(&output);
    JobRunner runner(options, writer,
                     [](const QString &problem) { qWarning("%s", qPrintable(problem)); });
    if (renderer)
        runner.setPictureRenderer(*renderer);
    return runner.run();
}

// A picture with translucent and fully transparent pixels; opening it makes it opaque.
QImage translucentPicture()
{
    QImage picture(120, 80, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 2, y * 3, (x * y) % 256, (x + y) % 3 * 120));
    }
    return picture;
}

// The names under which the window's lists show the start settings' font size and background.
QString startFontName()
{
    // Returns an empty string when no listed size matches the start settings' point size.
    for (const Choices::FontSize &size : Choices::fontSizes) {
        if (size.points == Choices::startSettings().fontsize)
            return QString::fromLatin1(size.name);
    }
    return {};
}

QString startBackgroundName()
{
    // Each listed rgb value is turned into a QColor so it can be compared with the start settings'
    // background.
    for (const Choices::Background &colour : Choices::backgrounds) {
        if (QColor(colour.rgb) == Choices::startSettings().background)
            return QString::fromLatin1(colour.name);
    }
    return {};
}

} // namespace

// The command-line converter against the window's "Convert!": for the same picture and
// settings, the files it writes hold the very bytes that the window's Save commands write and
// the very ASCII text the window shows.
class TestCliSameAsWindow : public WindowFixture
{
    Q_OBJECT

private slots:
    // Checks that the names and numbers the command line accepts give the values held in the
    // window's lists, and that the parsed defaults equal the window's start-up settings.
    void windowNamesAndDefaults();
    void sameResults_data();
    void sameResults();

private:
    // Opens the picture and sets each conversion control as a user would, including the colour
    // dialog for a custom background.
    void setUpWindow(const QString &picture, const QString &characters, bool random,
                     const QString &fontSize, int width, const QString &background, bool invert,
                     bool grayscale);
    // Returns the seed the window used, or nothing when every attempt crossed a second.
    std::optional<quint32> convertInWindow();
    void saveInWindow(const QString &command, const QString &fileName);
};

// The font sizes and backgrounds go by the names the window's lists show, to the values those
// lists hold; with no options the settings are the window's at start-up.
void TestCliSameAsWindow::windowNamesAndDefaults()
{
    const auto *sizes = widget<QComboBox>("fontsizeComboBox");
    QCOMPARE(sizes->count(), int(std::size(Choices::fontSizes)));
    for (int i = 0; i < sizes->count(); ++i) {
        // Both the name a list entry shows and its number written out must parse to the value that
        // entry holds.
        QCOMPARE(OptionValues::fontSize(sizes->itemText(i)), sizes->itemData(i).toInt());
        QCOMPARE(OptionValues::fontSize(QString::number(sizes->itemData(i).toInt())),
                 sizes->itemData(i).toInt());
    }
    const auto *backgrounds = widget<QComboBox>("bgcolourComboBox");
    // The last entry is the custom choice, which opens a colour dialog and has no fixed value, so
    // the loop stops before it.
    QCOMPARE(backgrounds->itemText(backgrounds->count() - 1),
             QString::fromLatin1(Choices::customBackground));
    for (int i = 0; i < backgrounds->count() - 1; ++i) {
        const std::optional<QColor> colour = OptionValues::background(backgrounds->itemText(i));
        QVERIFY2(colour, qPrintable(backgrounds->itemText(i)));
        QCOMPARE(colour->rgba(), backgrounds->itemData(i).value<QColor>().rgba());
    }

    const QMap<QString, QVariant> &defaults = WindowProbe(*window).conversionSettings();
    // Only parsing happens here, so the picture "a.jpg" does not need to exist.
    const CliOptions options =
        CliFixtures::parsed({QStringLiteral("--ascii=-"), QStringLiteral("a.jpg")});
    QCOMPARE(options.settings.characters, defaults.value(QStringLiteral("characters")).toString());
    QCOMPARE(options.settings.random, defaults.value(QStringLiteral("random")).toBool());
    QCOMPARE(options.settings.fontsize, defaults.value(QStringLiteral("fontsize")).toInt());
    QCOMPARE(options.settings.width, defaults.value(QStringLiteral("width")).toInt());
    QCOMPARE(options.settings.background,
             defaults.value(QStringLiteral("background")).value<QColor>());
    QCOMPARE(options.effects.invert, defaults.value(QStringLiteral("invert")).toBool());
    QCOMPARE(options.effects.grayscale, defaults.value(QStringLiteral("grayscale")).toBool());
}

void TestCliSameAsWindow::sameResults_data()
{
    QTest::addColumn<QString>("picture"); // empty: the photograph; else the translucent one
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QString>("fontSize"); // as the window's list shows it
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("background"); // a name of the window's list, or #rrggbb
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("grayscale");
    QTest::addColumn<QByteArray>("format");

    const ConverterSettings start = Choices::startSettings();
    QTest::newRow("window's start-up settings")
        << "" << start.characters << start.random << startFontName() << start.width
        << startBackgroundName() << false << false << "png"_qba;
    QTest::newRow("sequence, odd width, JPEG")
        << ""
        << "RUNE" << false << "Smaller" << 61 << "White" << false << false << "jpg"_qba;
    QTest::newRow("random, many characters, custom colour, BMP")
        << ""
        << "abcdefghijklmnopqrstuvwxyz" << true << "Medium" << 47 << "#336699" << false << false
        << "bmp"_qba;
    QTest::newRow("invert") << ""
                            << "#@" << true << "Smallest" << 90 << "Green" << true << false
                            << "png"_qba;
    QTest::newRow("grayscale") << ""
                               << "01" << false << "Bigger" << 40 << "Red" << false << true
                               << "png"_qba;
    QTest::newRow("invert and grayscale")
        << ""
        << "xo" << true << "Smallest" << 100 << "Blue" << true << true << "png"_qba;
    QTest::newRow("escaped and split characters")
        << "" << QString::fromUtf8("<&\"\xF0\x9F\x98\x80'") << false << "Smallest" << 70 << "Black"
        << false << false << "png"_qba;
    // An empty set of characters must still give matching results from both sides.
    QTest::newRow("no characters")
        << ""
        << "" << true << "Biggest" << 25 << "Black" << false << false << "png"_qba;
    QTest::newRow("translucent picture")
        << "translucent.png"
        << "01" << true << "Smallest" << 80 << "White" << false << false << "png"_qba;
}

void TestCliSameAsWindow::setUpWindow(const QString &picture, const QString &characters,
                                      bool random, const QString &fontSize, int width,
                                      const QString &background, bool invert, bool grayscale)
{
    open(picture);
    // Matching sizes confirm the window actually loaded this picture and not an earlier one.
    QCOMPARE(WindowProbe(*window).sourceImage()->size(), QImage(picture).size());

    widget<QLineEdit>("charactersLine")->setText(characters);
    widget<QRadioButton>(random ? "randomButton" : "sequenceButton")->setChecked(true);
    auto *sizes = widget<QComboBox>("fontsizeComboBox");
    // The size is found by the name the list shows, just as the command line is given it.
    sizes->setCurrentIndex(sizes->findText(fontSize));
    widget<QSpinBox>("imagewidthSpinBox")->setValue(width);

    const bool custom = background.startsWith(QLatin1Char('#'));
    // A custom colour opens a dialog, so the answer is queued before "Custom..." is chosen.
    if (custom)
        driver->expect(DialogDriver::pickColour(QColor(background)));
    chooseBackground(custom ? QStringLiteral("Custom...") : background);
    // No handler left over shows the queued dialog was answered, and that a named colour opened
    // none.
    QCOMPARE(driver->pendingHandlers(), 0);

    // Invert first, then Grayscale: the order in which the window rebuilds its working picture.
    if (invert)
        action(QStringLiteral("&Invert"))->trigger();
    if (grayscale)
        action(QStringLiteral("&Grayscale"))->trigger();
}

// Presses "Convert!" and returns the seed the window's converter took: the clock's second,
// read before and after, tried again when the second changed in between; nothing when it
// changed every time.
std::optional<quint32> TestCliSameAsWindow::convertInWindow()
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const quint32 before = CharacterSupply::clockSeed();
        convert();
        // The same clock second before and after pressing means the conversion took that value as
        // its seed.
        if (CharacterSupply::clockSeed() == before)
            return before;
    }
    return std::nullopt;
}

// Saves through the window's own command, as the user does.
void TestCliSameAsWindow::saveInWindow(const QString &command, const QString &fileName)
{
    // Answers are queued in the order the dialogs come, the file choice first and then the
    // confirmation box.
    driver->expect(DialogDriver::chooseFile(fileName));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(command)->trigger();
    QCOMPARE(driver->log().constLast().title, QStringLiteral("File Saved"));
}

void TestCliSameAsWindow::sameResults()
{
    QFETCH(QString, picture);
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(QString, fontSize);
    QFETCH(int, width);
    QFETCH(QString, background);
    QFETCH(bool, invert);
    QFETCH(bool, grayscale);
    QFETCH(QByteArray, format);

    const QString source =
        picture.isEmpty() ? CliFixtures::photo()
                          : writeFile(picture, CliFixtures::encoded(translucentPicture(), "PNG"));
    setUpWindow(source, characters, random, fontSize, width, background, invert, grayscale);
    // A failed QCOMPARE inside setUpWindow only returns from that helper, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    const std::optional<quint32> seed = convertInWindow();
    QVERIFY2(seed, "every conversion crossed a second of the clock");

    const WindowProbe probe(*window);
    QVERIFY(probe.resultImage() && !probe.resultImage()->isNull());
    QVERIFY(probe.resultHtml() && probe.resultAscii());
    // Each row has a folder of its own, so no save asks to replace a file.
    const QString suffix = QString::fromLatin1(format);
    const QString windowPicture = path(QStringLiteral("window.") + suffix);
    const QString windowPage = path(QStringLiteral("window.html"));
    saveInWindow(QStringLiteral("&Save..."), windowPicture);
    saveInWindow(QStringLiteral("Sa&ve HTML..."), windowPage);

    // The joined "--characters=" form keeps an empty set as one argument, as in the "no
    // characters" row; the window's seed makes the random choice of characters repeat.
    QStringList settings{"--characters=" + characters,
                         random ? "--random" : "--sequence",
                         "--font-size",
                         fontSize,
                         "--width",
                         QString::number(width),
                         "--background",
                         background,
                         "--seed",
                         QString::number(*seed)};
    if (invert)
        settings << QStringLiteral("--invert");
    if (grayscale)
        settings << QStringLiteral("--grayscale");
    const QString cliPicture = path(QStringLiteral("cli.") + suffix);
    const QString cliPage = path(QStringLiteral("cli.html"));
    const QString cliText = path(QStringLiteral("cli.txt"));
    // One run writes the picture, the page and the text together, as the window made them from one
    // conversion.
    QCOMPARE(runCli(settings + QStringList{"--image", cliPicture, "--html", cliPage, "--ascii",
                                           cliText, source}),
             int(ExitSuccess));

    QCOMPARE(contents(cliPicture), contents(windowPicture));
    QCOMPARE(contents(cliPage), contents(windowPage));
    // The text file must equal the window's shown ASCII text encoded as UTF-8.
    QCOMPARE(contents(cliText), probe.resultAscii()->toUtf8());

    // The page alone paints nothing and still has the window's characters.
    CliFixtures::PaintLog log;
    // The counting renderer records every allocation and every row painted into log.
    const PictureRenderer counting = CliFixtures::countingRenderer(&log);
    const QString alonePage = path(QStringLiteral("alone.html"));
    QCOMPARE(runCli(settings + QStringList{"--html", alonePage, source}, &counting),
             int(ExitSuccess));
    // Zero allocations and zero rows show that writing only the page does not render a picture.
    QCOMPARE(log.allocations, 0);
    QCOMPARE(log.rowsPainted, 0);
    QCOMPARE(contents(alonePage), contents(windowPage));
}

// A full application object is needed here, since the tests drive the window's widgets.
QTEST_MAIN(TestCliSameAsWindow)
#include "tst_clisameaswindow.moc"
