#include "applicationidentity.h"
#include "projectidentity.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <iterator>

// Start-up of the main window: geometry and title from the settings store, the form, the
// default conversion settings, and the controls' values taken at "Convert!".

namespace {

QMap<QString, QVariant> storeContents()
{
    QSettings store;
    QMap<QString, QVariant> contents;
    const QStringList keys = store.allKeys();
    for (const QString &key : keys)
        contents.insert(key, store.value(key));
    return contents;
}

QMap<QString, QVariant> defaultSettings()
{
    return {{QStringLiteral("characters"), QStringLiteral("01")},
            {QStringLiteral("random"), true},
            {QStringLiteral("fontsize"), 6},
            {QStringLiteral("width"), 130},
            {QStringLiteral("background"), QColor(0, 0, 0)},
            {QStringLiteral("invert"), false},
            {QStringLiteral("grayscale"), false},
            {QStringLiteral("ascii"), false}};
}

// Same keys, and for each key the same type and value.
void compareSettings(const QMap<QString, QVariant> &actual, const QMap<QString, QVariant> &expected)
{
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant value = actual.value(it.key());
        QVERIFY2(value.metaType() == it.value().metaType(), qPrintable(it.key()));
        QVERIFY2(value == it.value(), qPrintable(it.key()));
    }
}

} // namespace

class ShellTest : public WindowFixture
{
    Q_OBJECT

private slots:
    void styleChoice_data();
    void styleChoice();
    void desktopFileNameIsTheInstalledEntry();
    void windowGeometryComesFromStoreAndIsNeverWritten_data();
    void windowGeometryComesFromStoreAndIsNeverWritten();
    void titleGivesNameVersionAndPictureSize_data();
    void titleGivesNameVersionAndPictureSize();
    void controlsShowDefaultSettings();
    void formShowsDefaultPicture();
    void comboBoxItems_data();
    void comboBoxItems();
    void customEntryComesLastAndBlueIsFoundFirst();
    void gridCells_data();
    void gridCells();
    void enlargingWindowGrowsOnlyResultSide();
    void convertStoresControlValues_data();
    void convertStoresControlValues();
};

void ShellTest::styleChoice_data()
{
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("Qt 6 styles") << QStringList{"Windows", "Fusion"} << "Fusion";
    QTest::newRow("Cleanlooks offered")
        << QStringList{"Windows", "Cleanlooks", "Fusion"} << "Cleanlooks";
    QTest::newRow("name in other case") << QStringList{"cleanlooks"} << "Cleanlooks";
    QTest::newRow("nothing offered") << QStringList{} << "Fusion";
}

void ShellTest::styleChoice()
{
    QFETCH(QStringList, available);
    QFETCH(QString, chosen);
    QCOMPARE(ApplicationIdentity::styleName(available), chosen);
}

// A Wayland desktop finds the window's name and icon through the entry of that name, which
// the build installs.
void ShellTest::desktopFileNameIsTheInstalledEntry()
{
    ApplicationIdentity::apply();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(RUNEPRINT_APP_ID));
    QVERIFY(QFile::exists(QStringLiteral(RUNEPRINT_DESKTOP_ENTRY)));
}

void ShellTest::windowGeometryComesFromStoreAndIsNeverWritten_data()
{
    QTest::addColumn<QVariant>("storedPos");
    QTest::addColumn<QVariant>("storedSize");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");

    QTest::newRow("first start") << QVariant() << QVariant() << QPoint(200, 200) << QSize(695, 388);
    QTest::newRow("stored") << QVariant(QPoint(10, 20)) << QVariant(QSize(800, 600))
                            << QPoint(10, 20) << QSize(800, 600);
    QTest::newRow("only size stored")
        << QVariant() << QVariant(QSize(720, 450)) << QPoint(200, 200) << QSize(720, 450);
}

void ShellTest::windowGeometryComesFromStoreAndIsNeverWritten()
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
    const QMap<QString, QVariant> storedBefore = storeContents();
    const QString storeFile = QSettings().fileName();
    const bool fileExisted = QFile::exists(storeFile);

    buildWindow();
    QVERIFY(!window->isVisible());
    showWindow();
    // move() places the frame's corner; the stored size is the size inside the frame.
    QCOMPARE(window->frameGeometry().topLeft(), position);
    QCOMPARE(window->size(), size);

    window->move(300, 310);
    window->resize(900, 700);
    QTRY_COMPARE(window->size(), QSize(900, 700));
    window->close();
    window.reset();

    QCOMPARE(storeContents(), storedBefore);
    QCOMPARE(QFile::exists(storeFile), fileExisted);
}

void ShellTest::titleGivesNameVersionAndPictureSize_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("title");

    QTest::newRow("the program's")
        << RUNEPRINT_VERSION << "RUNEPRINT Converter v" RUNEPRINT_VERSION " - 500x355 pixels";
    QTest::newRow("other version") << "2.0b"
                                   << "RUNEPRINT Converter v2.0b - 500x355 pixels";
}

void ShellTest::titleGivesNameVersionAndPictureSize()
{
    QFETCH(QString, version);
    QFETCH(QString, title);
    QCoreApplication::setApplicationVersion(version);
    buildWindow();
    QCOMPARE(window->windowTitle(), title);
}

void ShellTest::controlsShowDefaultSettings()
{
    QCOMPARE(widget<QLineEdit>("charactersLine")->text(), QStringLiteral("01"));
    QVERIFY(widget<QRadioButton>("randomButton")->isChecked());
    QVERIFY(!widget<QRadioButton>("sequenceButton")->isChecked());
    QCOMPARE(widget<QComboBox>("fontsizeComboBox")->currentText(), QStringLiteral("Smallest"));
    QCOMPARE(widget<QSpinBox>("imagewidthSpinBox")->value(), 130);
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentText(), QStringLiteral("Black"));
    for (const char *effect : {"&Invert", "&Grayscale", "&ASCII output"}) {
        const QAction *entry = action(QString::fromLatin1(effect));
        QVERIFY2(entry->isCheckable() && !entry->isChecked(), effect);
    }

    const WindowProbe probe(*window);
    compareSettings(probe.conversionSettings(), defaultSettings());
#ifndef Q_OS_WIN
    QCOMPARE(probe.documentsFolder(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#endif
}

void ShellTest::formShowsDefaultPicture()
{
    QCOMPARE(widget<QLabel>("originalView")->pixmap().size(), QSize(175, 124));
    QCOMPARE(widget<QLabel>("resultView")->pixmap().size(), QSize(500, 355));
    const auto *displayArea = widget<QStackedWidget>("displayArea");
    QCOMPARE(displayArea->currentWidget()->objectName(), QStringLiteral("scrollArea"));
    QCOMPARE(displayArea->widget(1)->objectName(), QStringLiteral("textArea"));
    const auto *textArea = widget<QTextEdit>("textArea");
    QVERIFY(textArea->isReadOnly());
    QCOMPARE(textArea->toPlainText(),
             QStringLiteral("Convert an image to display the runeprint here."));
}

void ShellTest::comboBoxItems_data()
{
    QTest::addColumn<QString>("comboBox");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariantList>("data");

    QTest::newRow("font size") << "fontsizeComboBox"
                               << QStringList{"Smallest", "Smaller", "Medium",
                                              "Bigger",   "Biggest", "Enormous"}
                               << QVariantList{6, 8, 12, 16, 20, 32};
    QTest::newRow("background") << "bgcolourComboBox" << QStringList{"Black", "White", "Red",
                                                                     "Green", "Blue",  "Custom..."}
                                << QVariantList{QColor(0, 0, 0),   QColor(255, 255, 255),
                                                QColor(255, 0, 0), QColor(0, 255, 0),
                                                QColor(0, 0, 255), QColor(0, 0, 255)};
}

void ShellTest::comboBoxItems()
{
    QFETCH(QString, comboBox);
    QFETCH(QStringList, texts);
    QFETCH(QVariantList, data);

    const auto *box = widget<QComboBox>(qPrintable(comboBox));
    QCOMPARE(box->count(), texts.size());
    for (int i = 0; i < box->count(); ++i) {
        QCOMPARE(box->itemText(i), texts.at(i));
        const QVariant itemData = box->itemData(i, Qt::UserRole);
        QCOMPARE(itemData.metaType(), data.at(i).metaType());
        QCOMPARE(itemData, data.at(i));
    }
}

void ShellTest::customEntryComesLastAndBlueIsFoundFirst()
{
    const auto *box = widget<QComboBox>("bgcolourComboBox");
    QCOMPARE(box->findText(QStringLiteral("Custom...")), 5);
    QCOMPARE(box->findData(QColor(0, 0, 255)), 4);
}

void ShellTest::gridCells_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("cell"); // column, row, column span, row span

    QTest::newRow("preview") << "originalView" << QRect(0, 0, 2, 1);
    QTest::newRow("result side") << "displayArea" << QRect(2, 0, 1, 8);
    QTest::newRow("characters label") << "charactersLabel" << QRect(0, 1, 1, 1);
    QTest::newRow("characters") << "charactersLine" << QRect(1, 1, 1, 1);
    QTest::newRow("random") << "randomButton" << QRect(0, 2, 1, 1);
    QTest::newRow("sequence") << "sequenceButton" << QRect(1, 2, 1, 1);
    QTest::newRow("font size label") << "fontsizeLabel" << QRect(0, 3, 1, 1);
    QTest::newRow("font size") << "fontsizeComboBox" << QRect(1, 3, 1, 1);
    QTest::newRow("width label") << "imagewidthLabel" << QRect(0, 4, 1, 1);
    QTest::newRow("width") << "imagewidthSpinBox" << QRect(1, 4, 1, 1);
    QTest::newRow("background label") << "bgcolourLabel" << QRect(0, 5, 1, 1);
    QTest::newRow("background") << "bgcolourComboBox" << QRect(1, 5, 1, 1);
    QTest::newRow("convert") << "convertButton" << QRect(0, 7, 2, 1);
}

void ShellTest::gridCells()
{
    QFETCH(QString, name);
    QFETCH(QRect, cell);

    const auto *grid = widget<QGridLayout>("gridLayout");
    const int index = grid->indexOf(widget<QWidget>(qPrintable(name)));
    QVERIFY(index >= 0);
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QRect(column, row, columnSpan, rowSpan), cell);
    const Qt::Alignment expected =
        name == QLatin1String("convertButton") ? Qt::Alignment(Qt::AlignBottom) : Qt::Alignment();
    QCOMPARE(grid->itemAt(index)->alignment(), expected);
}

void ShellTest::enlargingWindowGrowsOnlyResultSide()
{
    const char *const controls[] = {"originalView",     "charactersLabel", "charactersLine",
                                    "randomButton",     "sequenceButton",  "fontsizeLabel",
                                    "fontsizeComboBox", "imagewidthLabel", "imagewidthSpinBox",
                                    "bgcolourLabel",    "bgcolourComboBox"};
    QList<QRect> before;
    for (const char *name : controls)
        before.append(widget<QWidget>(name)->geometry());
    const auto *central = widget<QWidget>("centralWidget");
    const auto *displayArea = widget<QWidget>("displayArea");
    const auto *convert = widget<QWidget>("convertButton");
    const QSize resultBefore = displayArea->size();
    const QSize buttonBefore = convert->size();

    window->resize(window->width() + 300, window->height() + 200);
    QTRY_COMPARE(displayArea->size(), resultBefore + QSize(300, 200));

    for (int i = 0; i < int(std::size(controls)); ++i)
        QCOMPARE(widget<QWidget>(controls[i])->geometry(), before.at(i));
    QCOMPARE(convert->size(), buttonBefore);
    QCOMPARE(convert->height(), 60);
    // The button stays at the bottom of the left column: the empty space grows above it.
    QCOMPARE(convert->geometry().bottom(), central->height() - 1 - 3);
}

void ShellTest::convertStoresControlValues_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("fontIndex");
    QTest::addColumn<int>("backgroundIndex");
    QTest::addColumn<QColor>("picked"); // invalid: no colour picked for "Custom..."
    QTest::addColumn<bool>("effects");
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<QColor>("background");

    QTest::newRow("Medium on red, in sequence")
        << "#@" << false << 2 << 2 << QColor() << false << 12 << QColor(255, 0, 0);
    QTest::newRow("Enormous on white, effects on")
        << "xyz" << true << 5 << 1 << QColor() << true << 32 << QColor(255, 255, 255);
    QTest::newRow("Custom never picked")
        << "01" << true << 0 << 5 << QColor() << false << 6 << QColor(0, 0, 255);
    QTest::newRow("Custom picked")
        << "01" << true << 1 << 5 << QColor(10, 20, 30) << false << 8 << QColor(10, 20, 30);
    QTest::newRow("empty characters")
        << "" << true << 0 << 0 << QColor() << false << 6 << QColor(0, 0, 0);
}

void ShellTest::convertStoresControlValues()
{
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(int, fontIndex);
    QFETCH(int, backgroundIndex);
    QFETCH(QColor, picked);
    QFETCH(bool, effects);
    QFETCH(int, fontsize);
    QFETCH(QColor, background);

    const WindowProbe probe(*window);
    widget<QLineEdit>("charactersLine")->setText(characters);
    widget<QRadioButton>(random ? "randomButton" : "sequenceButton")->setChecked(true);
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(fontIndex);
    widget<QSpinBox>("imagewidthSpinBox")->setValue(24);
    auto *backgrounds = widget<QComboBox>("bgcolourComboBox");
    backgrounds->setCurrentIndex(backgroundIndex);
    if (picked.isValid()) {
        driver->expect(DialogDriver::pickColour(picked));
        emit backgrounds->activated(backgroundIndex);
        QCOMPARE(driver->pendingHandlers(), 0);
    }
    for (const char *effect : {"&Invert", "&Grayscale", "&ASCII output"})
        action(QString::fromLatin1(effect))->setChecked(effects);
    // The controls reach the settings only when a conversion starts.
    QCOMPARE(probe.conversionSettings().value(QStringLiteral("width")), QVariant(130));

    widget<QPushButton>("convertButton")->click();

    compareSettings(probe.conversionSettings(), {{QStringLiteral("characters"), characters},
                                                 {QStringLiteral("random"), random},
                                                 {QStringLiteral("fontsize"), fontsize},
                                                 {QStringLiteral("width"), 24},
                                                 {QStringLiteral("background"), background},
                                                 {QStringLiteral("invert"), effects},
                                                 {QStringLiteral("grayscale"), effects},
                                                 {QStringLiteral("ascii"), effects}});
}

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
