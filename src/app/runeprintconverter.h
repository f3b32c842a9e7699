#pragma once

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

class QAction;
class QComboBox;
class QGridLayout;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPoint;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTextEdit;

// The one main window: the picture preview and conversion controls on the left, the result
// (runeprint picture or ASCII text) on the right, and every user command as a private slot.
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
    void setupViews();
    void setupControls();
    void setupMenus();
    void createActions();
    void fillControls();
    void setupTexts();
    void initSettings();
    void writeSettings();
    void readWindowSettings();
    void loadImage(QString fileName);
    void updateDisplay();
    void makeGrayscale(QImage &picture);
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

    // Widgets and actions belong to their Qt parents.
    QWidget *centralWidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *originalView = nullptr;
    QStackedWidget *displayArea = nullptr;
    QScrollArea *scrollArea = nullptr;
    QTextEdit *textArea = nullptr;
    QLabel *resultView = nullptr;
    QLabel *charactersLabel = nullptr;
    QLineEdit *charactersLine = nullptr;
    QRadioButton *randomButton = nullptr;
    QRadioButton *sequenceButton = nullptr;
    QLabel *fontsizeLabel = nullptr;
    QComboBox *fontsizeComboBox = nullptr;
    QLabel *imagewidthLabel = nullptr;
    QSpinBox *imagewidthSpinBox = nullptr;
    QLabel *bgcolourLabel = nullptr;
    QComboBox *bgcolourComboBox = nullptr;
    QPushButton *convertButton = nullptr;
    QMenuBar *menuBar = nullptr;
    QMenu *menuRuneprint_Converter = nullptr;
    QMenu *menuEffects = nullptr;
    QMenu *menuHelp = nullptr;
    QAction *actionOpen = nullptr;
    QAction *actionSave = nullptr;
    QAction *actionSaveHtml = nullptr;
    QAction *actionPrint = nullptr;
    QAction *actionExit = nullptr;
    QAction *actionInvert = nullptr;
    QAction *actionGrayscale = nullptr;
    QAction *actionAscii = nullptr;
    QAction *actionHelp = nullptr;
    QAction *actionAbout = nullptr;
    QAction *actionAboutQt = nullptr;

    // Tests read the window's state through this class only.
    friend class WindowProbe;
};
