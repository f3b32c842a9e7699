// SPDX-License-Identifier: GPL-3.0-or-later
#include "runeprintconverter.h"

#include "charactersvalidator.h"
#include "choices.h"
#include "convertersettings.h"
#include "displayrules.h"
#include "ui_runeprintconverter.h"
#include "windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QWindow>

namespace {

// The current user's documents folder, or an empty string when the platform has none.
QString userDocumentsFolder()
{
#ifdef Q_OS_WIN
    QSettings shellFolders(QSettings::UserScope, QStringLiteral("Microsoft"),
                           QStringLiteral("Windows"));
    shellFolders.beginGroup(QStringLiteral("CurrentVersion/Explorer/Shell Folders"));
    return shellFolders.value(QStringLiteral("Personal")).toString();
#else
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

// The screens' areas that windows may take, the primary screen's first.
QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(primary->availableGeometry());
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace

RuneprintConverter::RuneprintConverter(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags()), ui(std::make_unique<Ui::RuneprintConverter>())
{
    setupUi();
    initSettings();
    readWindowSettings();
    loadImage(QStringLiteral(":/default.jpg"));
}

RuneprintConverter::~RuneprintConverter() = default;

// The form, and what a form cannot hold: the style's standard icons, the preview scaled to
// its box, the combo boxes' item data and the connections.
void RuneprintConverter::setupUi()
{
    ui->setupUi(this);
    // The form names the actions to build them; the window's actions themselves stay unnamed.
    for (QAction *action : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        action->setObjectName(QString());

    const QStyle *appStyle = QApplication::style();
    ui->actionOpen->setIcon(appStyle->standardIcon(QStyle::SP_DialogOpenButton));
    ui->actionSave->setIcon(appStyle->standardIcon(QStyle::SP_DialogSaveButton));
    ui->actionHelp->setIcon(appStyle->standardIcon(QStyle::SP_DialogHelpButton));
    ui->originalView->setPixmap(QPixmap(QStringLiteral(":/default.jpg"))
                                    .scaled(DisplayRules::previewWidth, DisplayRules::previewHeight,
                                            Qt::KeepAspectRatio, Qt::FastTransformation));
    fillControls();
    connectCommands();
    addViewCommands();
    acceptFileDrops();
}

void RuneprintConverter::connectCommands()
{
    connect(ui->resultView, &QWidget::customContextMenuRequested, this,
            &RuneprintConverter::ctxMenu);
    connect(ui->bgcolourComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (ui->bgcolourComboBox->itemText(index) != tr(Choices::customBackground))
            backgroundInUse = index;
    });
    connect(ui->bgcolourComboBox, &QComboBox::activated, this, &RuneprintConverter::pickColour);
    connect(ui->convertButton, &QPushButton::clicked, this, &RuneprintConverter::convert);
    connect(ui->actionOpen, &QAction::triggered, this, &RuneprintConverter::open);
    connect(ui->actionSave, &QAction::triggered, this, &RuneprintConverter::save);
    connect(ui->actionSaveHtml, &QAction::triggered, this, &RuneprintConverter::saveHTML);
    connect(ui->actionPrint, &QAction::triggered, this, &RuneprintConverter::print);
    connect(ui->actionExit, &QAction::triggered, this, &QWidget::close);
    connect(ui->actionInvert, &QAction::triggered, this, &RuneprintConverter::invertMode);
    connect(ui->actionGrayscale, &QAction::triggered, this, &RuneprintConverter::grayscaleMode);
    connect(ui->actionAscii, &QAction::triggered, this, &RuneprintConverter::asciiMode);
    connect(ui->actionHelp, &QAction::triggered, this, &RuneprintConverter::help);
    connect(ui->actionAbout, &QAction::triggered, this, &RuneprintConverter::about);
    connect(ui->actionAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
}

// The combo boxes carry the values the conversion uses as item data: point sizes and colours.
void RuneprintConverter::fillControls()
{
    for (const Choices::FontSize &size : Choices::fontSizes)
        ui->fontsizeComboBox->addItem(tr(size.name), size.points);
    for (const Choices::Background &colour : Choices::backgrounds)
        ui->bgcolourComboBox->addItem(tr(colour.name), QColor(colour.rgb));
    // An index past the end appends, so "Custom..." comes last; pickColour knows it by its
    // text.
    ui->bgcolourComboBox->insertItem(99, tr(Choices::customBackground),
                                     QColor(Choices::customPlaceholder));
    ui->imagewidthSpinBox->setRange(Choices::minimumWidth, Choices::maximumWidth);
    ui->charactersLine->setValidator(new CharactersValidator(ui->charactersLine));
    ui->imagewidthSpinBox->setValue(Choices::startSettings().width);
}

// Starts every session from the same defaults: conversion settings are never stored.
void RuneprintConverter::initSettings()
{
    const ConverterSettings start = Choices::startSettings();
    conversionSettings = start.toMap();
    conversionSettings.insert(QStringLiteral("invert"), false);
    conversionSettings.insert(QStringLiteral("grayscale"), false);
    conversionSettings.insert(QStringLiteral("ascii"), false);
    showSettings(start);
    // setChecked() does not emit triggered(), so no effect runs here.
    ui->actionAscii->setChecked(false);
    ui->actionGrayscale->setChecked(false);
    ui->actionInvert->setChecked(false);
}

void RuneprintConverter::showSettings(const ConverterSettings &settings)
{
    ui->charactersLine->setText(settings.characters);
    if (settings.random)
        ui->randomButton->setChecked(true);
    else
        ui->sequenceButton->setChecked(true);
    ui->imagewidthSpinBox->setValue(settings.width);
    ui->fontsizeComboBox->setCurrentIndex(ui->fontsizeComboBox->findData(settings.fontsize));
    ui->bgcolourComboBox->setCurrentIndex(ui->bgcolourComboBox->findData(settings.background));
}

// The settings the controls show; the combo boxes give their item data, so the converter sees
// point sizes and colours.
ConverterSettings RuneprintConverter::controlSettings() const
{
    ConverterSettings settings;
    settings.characters = ui->charactersLine->text();
    settings.random = ui->randomButton->isChecked();
    settings.width = ui->imagewidthSpinBox->value();
    settings.fontsize = ui->fontsizeComboBox->currentData().toInt();
    settings.background = ui->bgcolourComboBox->currentData().value<QColor>();
    return settings;
}

// Copies the controls into the settings the next conversion gets, read once.
void RuneprintConverter::writeSettings()
{
    const QMap<QString, QVariant> shown = controlSettings().toMap();
    for (auto setting = shown.begin(); setting != shown.end(); ++setting)
        conversionSettings.insert(setting.key(), setting.value());
    conversionSettings.insert(QStringLiteral("ascii"), ui->actionAscii->isChecked());
    conversionSettings.insert(QStringLiteral("grayscale"), ui->actionGrayscale->isChecked());
    conversionSettings.insert(QStringLiteral("invert"), ui->actionInvert->isChecked());
}

// Only reads the settings store: the window's place and size are never written back.
void RuneprintConverter::readWindowSettings()
{
    const QSettings settings(QCoreApplication::organizationName(),
                             QCoreApplication::applicationName());
    setWindowTitle(settings.applicationName() + QStringLiteral(" v") +
                   QCoreApplication::applicationVersion());
    const QPoint position = settings.value(QStringLiteral("pos"), QPoint(200, 200)).toPoint();
    const QSize size = settings.value(QStringLiteral("size"), QSize(695, 388)).toSize();
    placeOnScreen(position, size);
    documentsFolder = userDocumentsFolder();
}

// The frame is known only once the window is on its way to the screen; until then it counts
// as none, and the window is placed again when it first shows.
void RuneprintConverter::placeOnScreen(const QPoint &position, const QSize &size)
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const WindowPlacement placement =
        WindowPlacement::fit(position, size, minimumSizeHint(), frame, availableScreenAreas());
    resize(placement.size);
    move(placement.position);
}

void RuneprintConverter::start(const QString &picture)
{
    show();
    // Over the built-in picture, which stays when this one cannot be read.
    if (!picture.isEmpty())
        loadImage(picture);
}
