#include "runeprintconverter.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>

namespace {

template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A fixed policy that keeps whatever height-for-width behaviour the widget class has.
QSizePolicy policyFor(const QWidget *widget, QSizePolicy::Policy horizontal,
                      QSizePolicy::Policy vertical)
{
    QSizePolicy policy(horizontal, vertical);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

QAction *newAction(QObject *parent, const QString &text, const QString &shortcut = QString(),
                   bool checkable = false)
{
    auto *action = new QAction(parent);
    action->setText(text);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    action->setCheckable(checkable);
    return action;
}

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

} // namespace

RuneprintConverter::RuneprintConverter(QWidget *parent) : QMainWindow(parent, Qt::WindowFlags())
{
    setupUi();
    initSettings();
    readWindowSettings();
    loadImage(QStringLiteral(":/default.jpg"));
}

RuneprintConverter::~RuneprintConverter() = default;

void RuneprintConverter::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RuneprintConverter"));
    setWindowModality(Qt::WindowModal);
    setSizePolicy(policyFor(this, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));

    setupViews();
    setupControls();
    setCentralWidget(centralWidget);
    setupMenus();
    fillControls();
    setupTexts();

    // Wires slots named on_<object>_<signal>; the window's slots are connected above instead.
    QMetaObject::connectSlotsByName(this);
}

// The grid, the picture preview at the top left and the two result pages on the right.
void RuneprintConverter::setupViews()
{
    centralWidget = named(new QWidget(this), "centralWidget");
    gridLayout = named(new QGridLayout(centralWidget), "gridLayout");
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(3, 3, 3, 3);
    gridLayout->setColumnStretch(0, 0);
    gridLayout->setColumnStretch(1, 0);
    gridLayout->setColumnStretch(2, 100);

    originalView = named(new QLabel(centralWidget), "originalView");
    originalView->setSizePolicy(policyFor(originalView, QSizePolicy::Fixed, QSizePolicy::Fixed));
    originalView->setMaximumSize(175, QWIDGETSIZE_MAX);
    originalView->setLayoutDirection(Qt::LeftToRight);
    originalView->setFrameShape(QFrame::Box);
    originalView->setFrameShadow(QFrame::Plain);
    originalView->setPixmap(QPixmap(QStringLiteral(":/default.jpg"))
                                .scaled(175, 2000, Qt::KeepAspectRatio, Qt::FastTransformation));
    originalView->setScaledContents(true);
    originalView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    gridLayout->addWidget(originalView, 0, 0, 1, 2);

    displayArea = named(new QStackedWidget(centralWidget), "displayArea");
    gridLayout->addWidget(displayArea, 0, 2, 8, 1);
    scrollArea = named(new QScrollArea(displayArea), "scrollArea");
    displayArea->addWidget(scrollArea);
    textArea = named(new QTextEdit(displayArea), "textArea");
    textArea->setReadOnly(true);
    textArea->setWordWrapMode(QTextOption::NoWrap);
    textArea->setFont(QFont(QStringLiteral("Courier New"), 6));
    textArea->setPlainText(tr("Convert an image to display the runeprint here."));
    displayArea->addWidget(textArea);

    resultView = named(new QLabel(scrollArea), "resultView");
    resultView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(resultView, &QWidget::customContextMenuRequested, this, &RuneprintConverter::ctxMenu);
    resultView->setSizePolicy(QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    resultView->setScaledContents(true);
    resultView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    resultView->setPixmap(QPixmap(QStringLiteral(":/default.jpg")));
    scrollArea->setWidget(resultView);
}

// The conversion controls of the left column and the "Convert!" button below them.
void RuneprintConverter::setupControls()
{
    charactersLabel = named(new QLabel(centralWidget), "charactersLabel");
    gridLayout->addWidget(charactersLabel, 1, 0);
    charactersLine = named(new QLineEdit(centralWidget), "charactersLine");
    gridLayout->addWidget(charactersLine, 1, 1);
    randomButton = named(new QRadioButton(centralWidget), "randomButton");
    gridLayout->addWidget(randomButton, 2, 0);
    sequenceButton = named(new QRadioButton(centralWidget), "sequenceButton");
    gridLayout->addWidget(sequenceButton, 2, 1);
    fontsizeLabel = named(new QLabel(centralWidget), "fontsizeLabel");
    gridLayout->addWidget(fontsizeLabel, 3, 0);
    fontsizeComboBox = named(new QComboBox(centralWidget), "fontsizeComboBox");
    gridLayout->addWidget(fontsizeComboBox, 3, 1);
    imagewidthLabel = named(new QLabel(centralWidget), "imagewidthLabel");
    gridLayout->addWidget(imagewidthLabel, 4, 0);
    imagewidthSpinBox = named(new QSpinBox(centralWidget), "imagewidthSpinBox");
    gridLayout->addWidget(imagewidthSpinBox, 4, 1);
    bgcolourLabel = named(new QLabel(centralWidget), "bgcolourLabel");
    gridLayout->addWidget(bgcolourLabel, 5, 0);
    bgcolourComboBox = named(new QComboBox(centralWidget), "bgcolourComboBox");
    connect(bgcolourComboBox, &QComboBox::activated, this, &RuneprintConverter::pickColour);
    gridLayout->addWidget(bgcolourComboBox, 5, 1);

    // Row 6 stays empty; row 7 takes the extra height, so the button sits at the bottom.
    gridLayout->setRowStretch(7, 100);
    convertButton = named(new QPushButton(centralWidget), "convertButton");
    connect(convertButton, &QPushButton::clicked, this, &RuneprintConverter::convert);
    convertButton->setSizePolicy(
        policyFor(convertButton, QSizePolicy::Preferred, QSizePolicy::Fixed));
    convertButton->setMinimumSize(0, 60);
    QFont buttonFont;
    buttonFont.setPointSize(16);
    convertButton->setFont(buttonFont);
    gridLayout->addWidget(convertButton, 7, 0, 1, 2, Qt::AlignBottom);
}

void RuneprintConverter::setupMenus()
{
    menuBar = named(new QMenuBar(this), "menuBar");
    menuBar->setGeometry(0, 0, 485, 18);
    menuRuneprint_Converter = named(new QMenu(menuBar), "menuRuneprint_Converter");
    menuEffects = named(new QMenu(menuBar), "menuEffects");
    menuHelp = named(new QMenu(menuBar), "menuHelp");
    setMenuBar(menuBar);
    menuBar->addAction(menuRuneprint_Converter->menuAction());
    menuBar->addAction(menuEffects->menuAction());
    menuBar->addAction(menuHelp->menuAction());

    createActions();

    menuRuneprint_Converter->addAction(actionOpen);
    menuRuneprint_Converter->addAction(actionSave);
    menuRuneprint_Converter->addAction(actionSaveHtml);
    menuRuneprint_Converter->addSeparator();
    menuRuneprint_Converter->addAction(actionPrint);
    menuRuneprint_Converter->addSeparator();
    menuRuneprint_Converter->addAction(actionExit);
    menuEffects->addAction(actionInvert);
    menuEffects->addAction(actionGrayscale);
    menuEffects->addSeparator();
    menuEffects->addAction(actionAscii);
    menuHelp->addAction(actionHelp);
    menuHelp->addAction(actionAbout);
    menuHelp->addSeparator();
    menuHelp->addAction(actionAboutQt);
}

void RuneprintConverter::createActions()
{
    const QStyle *appStyle = QApplication::style();
    actionOpen = newAction(this, tr("&Open..."), tr("Ctrl+O"));
    actionOpen->setIcon(appStyle->standardIcon(QStyle::SP_DialogOpenButton));
    connect(actionOpen, &QAction::triggered, this, &RuneprintConverter::open);
    actionSave = newAction(this, tr("&Save..."), tr("Ctrl+S"));
    actionSave->setIcon(appStyle->standardIcon(QStyle::SP_DialogSaveButton));
    connect(actionSave, &QAction::triggered, this, &RuneprintConverter::save);
    actionSaveHtml = newAction(this, tr("Sa&ve HTML..."));
    connect(actionSaveHtml, &QAction::triggered, this, &RuneprintConverter::saveHTML);
    actionPrint = newAction(this, tr("&Print..."), tr("Ctrl+P"));
    connect(actionPrint, &QAction::triggered, this, &RuneprintConverter::print);
    actionExit = newAction(this, tr("E&xit"), tr("Ctrl+Q"));
    connect(actionExit, &QAction::triggered, this, &QWidget::close);

    actionInvert = newAction(this, tr("&Invert"), tr("Ctrl+I"), true);
    connect(actionInvert, &QAction::triggered, this, &RuneprintConverter::invertMode);
    actionGrayscale = newAction(this, tr("&Grayscale"), tr("Ctrl+G"), true);
    connect(actionGrayscale, &QAction::triggered, this, &RuneprintConverter::grayscaleMode);
    actionAscii = newAction(this, tr("&ASCII output"), QString(), true);
    connect(actionAscii, &QAction::triggered, this, &RuneprintConverter::asciiMode);

    actionHelp = newAction(this, tr("&Help"));
    actionHelp->setIcon(appStyle->standardIcon(QStyle::SP_DialogHelpButton));
    connect(actionHelp, &QAction::triggered, this, &RuneprintConverter::help);
    actionAbout = newAction(this, tr("&About"));
    connect(actionAbout, &QAction::triggered, this, &RuneprintConverter::about);
    actionAboutQt = newAction(this, tr("About &Qt"));
    connect(actionAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
}

// The combo boxes carry the values the conversion uses as item data: point sizes and colours.
void RuneprintConverter::fillControls()
{
    static const struct
    {
        const char *text;
        int points;
    } fontSizes[] = {{QT_TR_NOOP("Smallest"), 6}, {QT_TR_NOOP("Smaller"), 8},
                     {QT_TR_NOOP("Medium"), 12},  {QT_TR_NOOP("Bigger"), 16},
                     {QT_TR_NOOP("Biggest"), 20}, {QT_TR_NOOP("Enormous"), 32}};
    for (const auto &size : fontSizes)
        fontsizeComboBox->addItem(tr(size.text), size.points);

    static const struct
    {
        const char *text;
        QRgb rgb;
    } colours[] = {{QT_TR_NOOP("Black"), qRgb(0, 0, 0)},
                   {QT_TR_NOOP("White"), qRgb(255, 255, 255)},
                   {QT_TR_NOOP("Red"), qRgb(255, 0, 0)},
                   {QT_TR_NOOP("Green"), qRgb(0, 255, 0)},
                   {QT_TR_NOOP("Blue"), qRgb(0, 0, 255)}};
    for (const auto &colour : colours)
        bgcolourComboBox->addItem(tr(colour.text), QColor(colour.rgb));
    // An index past the end appends, so "Custom..." comes last; it holds blue until the user
    // picks a colour, and pickColour knows it by its text.
    bgcolourComboBox->insertItem(99, tr("Custom..."), QColor(0, 0, 255));

    imagewidthSpinBox->setRange(1, 3000);
    imagewidthSpinBox->setValue(130);
}

void RuneprintConverter::setupTexts()
{
    setWindowTitle(tr("RUNEPRINT Converter"));
    charactersLabel->setText(tr("Characters:"));
    randomButton->setText(tr("Random"));
    sequenceButton->setText(tr("Sequence"));
    fontsizeLabel->setText(tr("Font size:"));
    imagewidthLabel->setText(tr("Image width:"));
    bgcolourLabel->setText(tr("Background:"));
    convertButton->setText(tr("Convert!"));
    menuRuneprint_Converter->setTitle(tr("&File"));
    menuEffects->setTitle(tr("&Effects"));
    menuHelp->setTitle(tr("&Help"));
}

// Starts every session from the same defaults: conversion settings are never stored.
void RuneprintConverter::initSettings()
{
    conversionSettings.clear();
    conversionSettings.insert(QStringLiteral("characters"), QStringLiteral("01"));
    conversionSettings.insert(QStringLiteral("random"), true);
    conversionSettings.insert(QStringLiteral("fontsize"), 6);
    conversionSettings.insert(QStringLiteral("width"), 130);
    conversionSettings.insert(QStringLiteral("background"), QColor(0, 0, 0));
    conversionSettings.insert(QStringLiteral("invert"), false);
    conversionSettings.insert(QStringLiteral("grayscale"), false);
    conversionSettings.insert(QStringLiteral("ascii"), false);

    charactersLine->setText(conversionSettings.value(QStringLiteral("characters")).toString());
    if (conversionSettings.value(QStringLiteral("random")) == QVariant(true))
        randomButton->setChecked(true);
    else
        sequenceButton->setChecked(true);
    imagewidthSpinBox->setValue(conversionSettings.value(QStringLiteral("width")).toInt());
    fontsizeComboBox->setCurrentIndex(
        fontsizeComboBox->findData(conversionSettings.value(QStringLiteral("fontsize")).toInt()));
    bgcolourComboBox->setCurrentIndex(bgcolourComboBox->findData(
        conversionSettings.value(QStringLiteral("background")).value<QColor>()));
    // setChecked() does not emit triggered(), so no effect runs here.
    actionAscii->setChecked(conversionSettings.value(QStringLiteral("ascii")).toBool());
    actionGrayscale->setChecked(conversionSettings.value(QStringLiteral("grayscale")).toBool());
    actionInvert->setChecked(conversionSettings.value(QStringLiteral("invert")).toBool());
}

// Copies the controls into the settings the next conversion gets; the combo boxes give their
// item data, so the converter sees point sizes and colours.
void RuneprintConverter::writeSettings()
{
    conversionSettings.insert(QStringLiteral("characters"), charactersLine->text());
    conversionSettings.insert(QStringLiteral("random"), randomButton->isChecked());
    conversionSettings.insert(QStringLiteral("width"), imagewidthSpinBox->value());
    conversionSettings.insert(QStringLiteral("fontsize"), fontsizeComboBox->currentData());
    conversionSettings.insert(QStringLiteral("background"), bgcolourComboBox->currentData());
    conversionSettings.insert(QStringLiteral("ascii"), actionAscii->isChecked());
    conversionSettings.insert(QStringLiteral("grayscale"), actionGrayscale->isChecked());
    conversionSettings.insert(QStringLiteral("invert"), actionInvert->isChecked());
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
    resize(size);
    move(position);
    documentsFolder = userDocumentsFolder();
}
