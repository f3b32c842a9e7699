#pragma once

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

class QImage;
class QPoint;
class QPrinter;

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

private:
    void setupUi();
    void connectCommands();
    void fillControls();
    void initSettings();
    void writeSettings();
    void readWindowSettings();
    void loadImage(QString fileName);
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
    QMap<QString, QVariant> conversionSettings;
    // The background entry whose colour the next conversion takes, which a cancelled
    // "Custom..." dialog returns to.
    int backgroundInUse = 0;
    std::unique_ptr<Ui::RuneprintConverter> ui;

    // Tests read the window's state through this class only.
    friend class WindowProbe;
};
