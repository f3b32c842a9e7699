// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct ConverterSettings;
class QAction;
class QImage;
class QLabel;
class QPoint;
class QPrinter;
class QTimer;
class QWheelEvent;

namespace Ui {
class RuneprintConverter;
}

// The one main window: the picture preview and conversion controls on the left, the result
// (runeprint picture or ASCII text) on the right, and every user command as a private slot.
// Its widgets and actions come from the Designer form and are reached through `ui`.
class RuneprintConverter : public QMainWindow
{
    Q_OBJECT

public:
    explicit RuneprintConverter(QWidget *parent = nullptr);
    ~RuneprintConverter() override;

    // Shows the window and opens the picture that the command line names, if it names one.
    void start(const QString &picture);

protected:
    // Drags and drops anywhere on the window, Ctrl with the wheel over the result, and the
    // window's first showing.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void open();
    void save();
    void saveHTML();
    void print();
    void invertMode();
    void grayscaleMode();
    void asciiMode();
    void help();
    void about();
    void convert();
    void printDocument(QPrinter *printer);
    void pickColour(int index);
    void ctxMenu(const QPoint &position);
    void viewSource();
    void copy();
    void copyFromKeys();
    void paste();
    void zoomIn();
    void zoomOut();
    void zoomToPictureSize();
    void zoomToFit();

private:
    void setupUi();
    void connectCommands();
    void addViewCommands();
    void acceptFileDrops();
    void fillControls();
    void initSettings();
    void showSettings(const ConverterSettings &settings);
    ConverterSettings controlSettings() const;
    void writeSettings();
    void readWindowSettings();
    void placeOnScreen(const QPoint &position, const QSize &size);
    void loadImage(QString fileName);
    void releasePictures();
    void rememberFile(const QString &fileName);
    void takePicture(QImage picture);
    bool takeDrag(QEvent *event);
    void wheelZoom(const QWheelEvent *wheel);
    void zoomResult(double zoom, const QPoint &anchor);
    void showZoomLevel();
    void updateViewCommands();
    void updateDisplay();
    void rebuildWorkingImage();
    void showPreview();
    bool showResultPicture();

    // Owned pictures and texts; empty pointers stand for "absent", which the display and the
    // output commands tell apart from a null picture or an empty text.
    std::unique_ptr<QImage> sourceImage;
    std::unique_ptr<QImage> workingImage;
    std::unique_ptr<QImage> resultImage;
    std::unique_ptr<QString> resultHtml;
    std::unique_ptr<QString> resultAscii;
    QString documentsFolder;
    // The file the picture was opened from; empty for the built-in picture and a pasted one.
    QString pictureFile;
    // The folder of the last file opened or saved, where the file dialogs start.
    QString lastFolder;
    QMap<QString, QVariant> conversionSettings;
    // The background entry whose colour the next conversion takes, which a cancelled
    // "Custom..." dialog returns to.
    int backgroundInUse = 0;
    // Wheel turns towards the next zoom step, for wheels that turn in fractions of a notch.
    int wheelAngle = 0;
    bool shownBefore = false;
    QAction *copyAction = nullptr;
    // The View menu's entries, which work while a picture is on show.
    QList<QAction *> zoomActions;
    // The zoom level, shown over the result for a moment after it changes.
    QLabel *zoomLevel = nullptr;
    QTimer *zoomLevelTimer = nullptr;
    std::unique_ptr<Ui::RuneprintConverter> ui;

    // Tests read the window's state through this class only.
    friend class WindowProbe;
};
