// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationidentity.h"
#include "choices.h"
#include "convertersettings.h"
#include "projectidentity.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>
#include <limits>

// Start-up of the main window: geometry and title from the settings store, the controls and
// their choices, the conversion settings the window starts from and takes from the controls
// at "Convert!", and the layout.

namespace {

// Reads every key of the default settings store into a map, so two snapshots can be compared to
// show any write made between them.
QMap<QString, QVariant> storeContents()
{
    QSettings store;
    QMap<QString, QVariant> contents;
    const QStringList keys = store.allKeys();
    for (const QString &key : keys)
        contents.insert(key, store.value(key));
    return contents;
}

// The window's settings map: the conversion settings and the three effects.
QMap<QString, QVariant> windowSettings(const ConverterSettings &conversion, bool effectsOn)
{
    // Starts from the conversion settings' own map and adds the three effect keys, all set to the
    // same value: effectsOn false sets invert, grayscale and ascii to false.
    QMap<QString, QVariant> settings = conversion.toMap();
    for (const char *effect : {"invert", "grayscale", "ascii"})
        settings.insert(QString::fromLatin1(effect), effectsOn);
    return settings;
}

// Same keys, and for each key the same type and value.
void compareSettings(const QMap<QString, QVariant> &actual, const QMap<QString, QVariant> &expected)
{
    // Comparing the key lists first fails on a missing or extra key before any value is checked.
    // The type check then catches a value with the right content but the wrong type.
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant value = actual.value(it.key());
        QVERIFY2(value.metaType() == it.value().metaType(), qPrintable(it.key()));
        QVERIFY2(value == it.value(), qPrintable(it.key()));
    }
}

// A name of the shared choices as the window shows it.
QString shown(const char *name)
{
    // Translates in the context the window's texts use. With no translator installed, the name
    // comes back unchanged.
    return QCoreApplication::translate("RuneprintConverter", name);
}

// The menu texts of the three effects, each with the & that marks its shortcut letter.
const QStringList effectEntries = {QStringLiteral("&Invert"), QStringLiteral("&Grayscale"),
                                   QStringLiteral("&ASCII output")};

} // namespace

class TestShell : public WindowFixture
{
    Q_OBJECT

private slots:
    void styleChoice_data();
    void styleChoice();
    void desktopFileNameIsTheInstalledEntry();
    void readmeForTheProgramRun_data();
    void readmeForTheProgramRun();
    void windowGeometryComesFromStoreAndIsNeverWritten_data();
    void windowGeometryComesFromStoreAndIsNeverWritten();
    void titleGivesNameVersionAndPictureSize_data();
    void titleGivesNameVersionAndPictureSize();
    void controlsShowTheStartSettings();
    void startSettingsAreTheSharedOnes();
    void listsHoldTheSharedChoices_data();
    void listsHoldTheSharedChoices();
    void widthRangeIsTheSharedOne();
    void blueFindsItsOwnEntryNotCustom();
    void controlsStandInRowsLeftOfTheResult();
    void enlargingWindowGrowsOnlyResultSide();
    void convertTakesTheControls_data();
    void convertTakesTheControls();
};

void TestShell::styleChoice_data()
{
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QString>("chosen");

    // Cleanlooks is preferred and is matched in any letter case, then given back with its own
    // capitals. When it is not offered, Fusion is chosen even if the list lacks it.
    QTest::newRow("Qt 6 styles") << QStringList{"Windows", "Fusion"} << "Fusion";
    QTest::newRow("Cleanlooks offered")
        << QStringList{"Windows", "Cleanlooks", "Fusion"} << "Cleanlooks";
    QTest::newRow("name in other case") << QStringList{"cleanlooks"} << "Cleanlooks";
    QTest::newRow("nothing offered") << QStringList{} << "Fusion";
}

void TestShell::styleChoice()
{
    QFETCH(QStringList, available);
    QFETCH(QString, chosen);
    QCOMPARE(ApplicationIdentity::styleName(available), chosen);
}

// A Wayland desktop finds the window's name and icon through the entry of that name, which
// the build installs.
void TestShell::desktopFileNameIsTheInstalledEntry()
{
    // After apply(), the desktop file name must equal the id the build defines, and the entry file
    // at the path the build defines must exist.
    ApplicationIdentity::apply();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(RUNEPRINT_APP_ID));
    QVERIFY(QFile::exists(QStringLiteral(RUNEPRINT_DESKTOP_ENTRY)));
}

void TestShell::readmeForTheProgramRun_data()
{
    QTest::addColumn<QString>("program");   // folder the program runs from
    QTest::addColumn<QStringList>("files"); // READMEs that exist
    QTest::addColumn<QString>("readme");

    // The three README places: inside a source tree, under an install prefix, and under a prefix
    // that was moved elsewhere.
    const QString source = QStringLiteral("source/README.md");
    const QString installed = QStringLiteral("usr/share/doc/runeprint/README.md");
    const QString moved = QStringLiteral("opt/rp/share/doc/runeprint/README.md");
    QTest::newRow("from the build folder: the source tree's")
        << "build/src/app" << QStringList{source, installed} << source;
    QTest::newRow("installed") << "usr/bin" << QStringList{source, installed} << installed;
    QTest::newRow("installed, then moved")
        << "opt/rp/bin" << QStringList{installed, moved} << moved;
    QTest::newRow("run from elsewhere: the installed one")
        << "home/bin" << QStringList{installed} << installed;
    // "build2" must not count as inside "build": the row expects the build folder to be matched as
    // a whole folder, not as the start of a string.
    QTest::newRow("a folder whose name starts like the build folder's")
        << "build2/bin" << QStringList{source, installed} << installed;
    // When no README exists, the installed path is still returned.
    QTest::newRow("none there: where installing puts it")
        << "home/bin" << QStringList{} << installed;
}

void TestShell::readmeForTheProgramRun()
{
    QFETCH(QString, program);
    QFETCH(QStringList, files);
    QFETCH(QString, readme);
    // Each row gets an empty temporary root. Only the files listed for that row are created,
    // empty, along with their folders.
    const QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString &file : std::as_const(files)) {
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(file).path()));
        QFile written(root.filePath(file));
        QVERIFY(written.open(QIODevice::WriteOnly));
    }
    // From usr/bin the relative path resolves to usr/share/doc/runeprint/README.md, and from
    // opt/rp/bin it resolves to the moved copy under opt/rp.
    const ApplicationIdentity::ReadmePlaces places{
        root.filePath(QStringLiteral("build")), root.filePath(QStringLiteral("source/README.md")),
        QStringLiteral("../share/doc/runeprint/README.md"),
        root.filePath(QStringLiteral("usr/share/doc/runeprint/README.md"))};
    QCOMPARE(ApplicationIdentity::readmeFor(root.filePath(program), places), root.filePath(readme));
}

void TestShell::windowGeometryComesFromStoreAndIsNeverWritten_data()
{
    QTest::addColumn<QVariant>("storedPos");
    QTest::addColumn<QVariant>("storedSize");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size"); // inside the frame; an empty size: the frame takes the screen

    // With nothing stored, the window opens at 200,200 with 695 x 388 inside the frame. A stored
    // size on its own keeps that position.
    QTest::newRow("first start") << QVariant() << QVariant() << QPoint(200, 200) << QSize(695, 388);
    QTest::newRow("stored") << QVariant(QPoint(10, 20)) << QVariant(QSize(800, 600))
                            << QPoint(10, 20) << QSize(800, 600);
    QTest::newRow("only size stored")
        << QVariant() << QVariant(QSize(720, 450)) << QPoint(200, 200) << QSize(720, 450);
    // Sizes that took gigabytes of window, or aborted with too large an allocation.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The largest int in both directions is the largest size the store can give back.
    const int most = std::numeric_limits<int>::max();
    QTest::newRow("largest size the store holds: the screen's area")
        << QVariant(QPoint(10, 20)) << QVariant(QSize(most, most)) << screen.topLeft() << QSize();
    QTest::newRow("30000 x 30000 far away: the screen's area")
        << QVariant(QPoint(-50000, 90000)) << QVariant(QSize(30000, 30000)) << screen.topLeft()
        << QSize();
    // A window stored entirely to the right of the screen comes back fully onto it. The null
    // expected position selects the check that the frame's right edge meets the screen's right
    // edge.
    QTest::newRow("off every screen: back on the primary one, frame and all")
        << QVariant(QPoint(screen.right() + 5000, screen.top() + 20)) << QVariant(QSize(700, 400))
        << QPoint() << QSize(700, 400);
}

void TestShell::windowGeometryComesFromStoreAndIsNeverWritten()
{
    QFETCH(QVariant, storedPos);
    QFETCH(QVariant, storedSize);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);

    {
        QSettings store;
        if (storedPos.isValid())
            store.setValue(QStringLiteral("pos"), storedPos);
        if (storedSize.isValid())
            store.setValue(QStringLiteral("size"), storedSize);
    }
    // The snapshot of the store, and whether its file existed, is taken after the row's values are
    // written and before the window is built, so any write by the window shows up as a difference.
    const QMap<QString, QVariant> storedBefore = storeContents();
    const QString storeFile = QSettings().fileName();
    const bool fileExisted = QFile::exists(storeFile);

    buildWindow();
    // Building the window must not show it; only showWindow does.
    QVERIFY(!window->isVisible());
    showWindow();
    // move() places the frame's corner; the stored size is the size inside the frame.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // An empty expected size means the frame fills the available screen area exactly.
    if (size.isEmpty())
        QCOMPARE(frame, screen);
    else
        QCOMPARE(window->size(), size);
    if (position.isNull())
        QCOMPARE(frame.right(), screen.right());
    else
        QCOMPARE(frame.topLeft(), position);

    // Moving and resizing the window, then closing and destroying it, give it every chance to save
    // its geometry. The store must still match the snapshot afterwards.
    window->move(300, 310);
    window->resize(900, 700);
    // QTRY_COMPARE keeps processing events until the compare passes, because the resize may only
    // take effect through the window system.
    QTRY_COMPARE(window->size(), QSize(900, 700));
    window->close();
    window.reset();

    QCOMPARE(storeContents(), storedBefore);
    // The store's file must neither appear nor disappear.
    QCOMPARE(QFile::exists(storeFile), fileExisted);
}

void TestShell::titleGivesNameVersionAndPictureSize_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("title");

    // RUNEPRINT_VERSION is a string literal, so it joins the literals next to it into one title.
    QTest::newRow("the program's")
        << RUNEPRINT_VERSION << "RUNEPRINT Converter v" RUNEPRINT_VERSION " - 500x355 pixels";
    QTest::newRow("other version") << "2.0b"
                                   << "RUNEPRINT Converter v2.0b - 500x355 pixels";
}

void TestShell::titleGivesNameVersionAndPictureSize()
{
    QFETCH(QString, version);
    QFETCH(QString, title);
    // The version is set before the window is built, so the title built from it is the one
    // compared.
    QCoreApplication::setApplicationVersion(version);
    buildWindow();
    QCOMPARE(window->windowTitle(), title);
}

// What the user sees at start-up: "01" at random, the smallest font, 130 characters on black,
// and no effect on.
void TestShell::controlsShowTheStartSettings()
{
    QCOMPARE(widget<QLineEdit>("charactersLine")->text(), QStringLiteral("01"));
    QVERIFY(widget<QRadioButton>("randomButton")->isChecked());
    QVERIFY(!widget<QRadioButton>("sequenceButton")->isChecked());
    const auto *sizes = widget<QComboBox>("fontsizeComboBox");
    QCOMPARE(sizes->currentIndex(), 0);
    QCOMPARE(sizes->currentText(), QStringLiteral("Smallest"));
    QCOMPARE(widget<QSpinBox>("imagewidthSpinBox")->value(), 130);
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentText(), QStringLiteral("Black"));
    for (const QString &effect : effectEntries) {
        const QAction *entry = action(effect);
        QVERIFY2(entry->isCheckable() && !entry->isChecked(), qPrintable(effect));
    }
}

// The first conversion gets the start settings the command line shares, with no effect on.
void TestShell::startSettingsAreTheSharedOnes()
{
    const WindowProbe probe(*window);
    // The whole map is compared, so an extra effect key or a wrong type fails as well as a wrong
    // value.
    compareSettings(probe.conversionSettings(), windowSettings(Choices::startSettings(), false));
#ifndef Q_OS_WIN
    QCOMPARE(probe.documentsFolder(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#endif
}

void TestShell::listsHoldTheSharedChoices_data()
{
    QTest::addColumn<QString>("comboBox");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariantList>("data");

    // The expected entries come from the shared tables, in order: each font size's shown name with
    // its point value, and each background's name with the colour made from its rgb value.
    QStringList sizeNames;
    QVariantList points;
    for (const Choices::FontSize &size : Choices::fontSizes) {
        sizeNames << shown(size.name);
        points << size.points;
    }
    QTest::newRow("font size") << "fontsizeComboBox" << sizeNames << points;

    // "Custom..." comes last.
    QStringList colourNames;
    QVariantList colours;
    for (const Choices::Background &colour : Choices::backgrounds) {
        colourNames << shown(colour.name);
        colours << QColor(colour.rgb);
    }
    colourNames << shown(Choices::customBackground);
    // The Custom entry holds the placeholder colour until a colour is picked.
    colours << QColor(Choices::customPlaceholder);
    QTest::newRow("background") << "bgcolourComboBox" << colourNames << colours;
}

// Each entry's text, and the value it stands for, of the type the conversion reads.
void TestShell::listsHoldTheSharedChoices()
{
    QFETCH(QString, comboBox);
    QFETCH(QStringList, texts);
    QFETCH(QVariantList, data);

    const auto *box = widget<QComboBox>(qPrintable(comboBox));
    QCOMPARE(box->count(), texts.size());
    for (int i = 0; i < box->count(); ++i) {
        QCOMPARE(box->itemText(i), texts.at(i));
        // Qt::UserRole holds each entry's value. The type is compared first, so for example a
        // colour stored as a string fails even if it reads the same.
        const QVariant itemData = box->itemData(i, Qt::UserRole);
        QCOMPARE(itemData.metaType(), data.at(i).metaType());
        QCOMPARE(itemData, data.at(i));
    }
}

void TestShell::widthRangeIsTheSharedOne()
{
    const auto *width = widget<QSpinBox>("imagewidthSpinBox");
    QCOMPARE(width->minimum(), Choices::minimumWidth);
    QCOMPARE(width->maximum(), Choices::maximumWidth);
}

// The window finds its start colour by value; blue, which "Custom..." holds until a colour is
// picked, must find the "Blue" entry.
void TestShell::blueFindsItsOwnEntryNotCustom()
{
    const auto *box = widget<QComboBox>("bgcolourComboBox");
    // findData gives the first entry whose data equals the colour. Both lookups must land on the
    // same index.
    QCOMPARE(box->findData(QColor(0, 0, 255)), box->findText(QStringLiteral("Blue")));
}

// Down the left side, the preview on top, then each label left of its control on a row of
// their own, and "Convert!" last; the result takes the right side from top to bottom.
void TestShell::controlsStandInRowsLeftOfTheResult()
{
    const QList<QList<const char *>> rows = {{"originalView"},
                                             {"charactersLabel", "charactersLine"},
                                             {"randomButton", "sequenceButton"},
                                             {"fontsizeLabel", "fontsizeComboBox"},
                                             {"imagewidthLabel", "imagewidthSpinBox"},
                                             {"bgcolourLabel", "bgcolourComboBox"},
                                             {"convertButton"}};
    const QRect result = widget<QWidget>("displayArea")->geometry();
    // above holds the lowest bottom of the row before; starting at -1 lets the first row begin at
    // y 0.
    int above = -1;
    for (const QList<const char *> &row : rows) {
        const QRect first = widget<QWidget>(row.first())->geometry();
        const QRect last = widget<QWidget>(row.last())->geometry();
        // Each row starts below the whole of the row before it and ends to the left of the result.
        QVERIFY2(first.top() > above && last.top() > above, row.first());
        QVERIFY2(last.right() < result.left(), row.last());
        // In a two-widget row, the label lies wholly to the left of its control, and their
        // vertical spans overlap, so they share one line.
        if (row.size() == 2) {
            QVERIFY2(first.right() < last.left(), row.first());
            QVERIFY2(first.top() <= last.bottom() && last.top() <= first.bottom(), row.first());
        }
        above = qMax(first.bottom(), last.bottom());
    }
    // The result spans exactly from the preview's top to the button's bottom.
    QCOMPARE(result.top(), widget<QWidget>("originalView")->geometry().top());
    QCOMPARE(result.bottom(), widget<QWidget>("convertButton")->geometry().bottom());
}

void TestShell::enlargingWindowGrowsOnlyResultSide()
{
    // Every control on the left side except the button, which is checked on its own because it
    // moves down as the window grows.
    const char *const controls[] = {"originalView",     "charactersLabel", "charactersLine",
                                    "randomButton",     "sequenceButton",  "fontsizeLabel",
                                    "fontsizeComboBox", "imagewidthLabel", "imagewidthSpinBox",
                                    "bgcolourLabel",    "bgcolourComboBox"};
    QList<QRect> before;
    for (const char *name : controls)
        before.append(widget<QWidget>(name)->geometry());
    const auto *central = widget<QWidget>("centralWidget");
    const auto *displayArea = widget<QWidget>("displayArea");
    const auto *button = widget<QWidget>("convertButton");
    const QSize resultBefore = displayArea->size();
    const QSize buttonBefore = button->size();

    window->resize(window->width() + 300, window->height() + 200);
    // All 300 x 200 pixels of growth must go to the result area.
    QTRY_COMPARE(displayArea->size(), resultBefore + QSize(300, 200));

    for (int i = 0; i < int(std::size(controls)); ++i)
        QCOMPARE(widget<QWidget>(controls[i])->geometry(), before.at(i));
    QCOMPARE(button->size(), buttonBefore);
    // The button keeps its fixed height of 60 pixels.
    QCOMPARE(button->height(), 60);
    // The button stays at the bottom of the left column: the empty space grows above it.
    QCOMPARE(button->geometry().bottom(), central->height() - 1 - 3);
}

void TestShell::convertTakesTheControls_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("fontIndex");
    QTest::addColumn<QString>("background"); // the entry chosen
    QTest::addColumn<QColor>("picked");      // for "Custom...": invalid when cancelled
    QTest::addColumn<bool>("effects");
    QTest::addColumn<QColor>("colour"); // the background the conversion gets

    // Background names are taken through the same translation the window uses, so the rows match
    // the entries it shows.
    const auto colourName = [](int index) { return shown(Choices::backgrounds[index].name); };
    const QString custom = shown(Choices::customBackground);
    QTest::newRow("Medium on red, in sequence") << "#@" << false << 2 << colourName(2) << QColor()
                                                << false << QColor(Choices::backgrounds[2].rgb);
    QTest::newRow("Enormous on white, effects on")
        << "xyz" << true << 5 << colourName(1) << QColor() << true
        << QColor(Choices::backgrounds[1].rgb);
    // The entry in use before stays, not the placeholder of "Custom...".
    QTest::newRow("Custom cancelled before any pick")
        << "01" << true << 0 << custom << QColor() << false << QColor(Choices::backgrounds[0].rgb);
    QTest::newRow("Custom picked")
        << "01" << true << 1 << custom << QColor(10, 20, 30) << false << QColor(10, 20, 30);
    // Empty characters are still taken as they are when Convert is pressed.
    QTest::newRow("empty characters") << "" << true << 0 << colourName(0) << QColor() << false
                                      << QColor(Choices::backgrounds[0].rgb);
}

// The controls reach the settings only when a conversion starts, and then all of them.
void TestShell::convertTakesTheControls()
{
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(int, fontIndex);
    QFETCH(QString, background);
    QFETCH(QColor, picked);
    QFETCH(bool, effects);
    QFETCH(QColor, colour);

    const WindowProbe probe(*window);
    const QMap<QString, QVariant> before = probe.conversionSettings();
    widget<QLineEdit>("charactersLine")->setText(characters);
    widget<QRadioButton>(random ? "randomButton" : "sequenceButton")->setChecked(true);
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(fontIndex);
    widget<QSpinBox>("imagewidthSpinBox")->setValue(24);
    // Only the Custom entry opens the colour dialog, so an answer is queued just for it: pick the
    // row's colour, or cancel when that colour is invalid.
    if (background == shown(Choices::customBackground))
        driver->expect(picked.isValid() ? DialogDriver::pickColour(picked)
                                        : DialogDriver::reject());
    chooseBackground(background);
    // No queued answer may be left over, which shows the dialog opened exactly when expected.
    QCOMPARE(driver->pendingHandlers(), 0);
    for (const QString &effect : effectEntries)
        action(effect)->setChecked(effects);
    // A colour picked for "Custom..." is taken at once; nothing else is.
    QMap<QString, QVariant> expectedBefore = before;
    // Before Convert, the settings may differ from the snapshot only by a colour picked for
    // Custom.
    if (picked.isValid())
        expectedBefore.insert(QStringLiteral("background"), picked);
    compareSettings(probe.conversionSettings(), expectedBefore);

    convert();

    // After Convert, every control is taken: the characters, the order, the points of the chosen
    // font size, a width of 24 and the row's expected colour.
    const ConverterSettings taken{characters, random, Choices::fontSizes[fontIndex].points, 24,
                                  colour};
    compareSettings(probe.conversionSettings(), windowSettings(taken, effects));
    // The first line of the ASCII result is as long as the width that was set, 24.
    QCOMPARE(probe.resultAscii()->section(QLatin1Char('\n'), 0, 0).size(), 24);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
