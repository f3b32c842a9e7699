#pragma once

#include "dialogdriver.h"
#include "projectidentity.h"
#include "runeprintconverter.h"
#include "testpictures.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QAction;

// Pictures and files the workflow tests open, made in memory.
namespace WorkflowFiles {

// A GIF of 3 x 2 pixels with a palette of six colours, and the picture it holds: red, green,
// blue on the first row, white, black and (10, 20, 30) on the second.
QByteArray paletteGif();
QImage paletteReference();

using TestPictures::encoded;
using TestPictures::jpegClaiming;

} // namespace WorkflowFiles

// Everything the user can see of the window's pictures and results, and what it holds.
struct WindowState
{
    std::optional<QImage> source, working, result;
    std::optional<QString> html, ascii;
    QString title, resultText, textPage;
    QImage preview, resultPixmap;
    int page = 0;
};

// A fresh main window for every test, shown, with a driver that answers its dialogs, and the
// steps the workflow tests take with it. Test classes derive from it and add their test
// functions as private slots.
class WorkflowFixture : public QObject
{
    Q_OBJECT

protected:
    static inline const QString appTitle =
        QStringLiteral("RUNEPRINT Converter v" RUNEPRINT_VERSION);

    template <typename T> T *widget(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QAction *action(const QString &text) const;
    WindowState state() const;
    // Compares every part of two states; check QTest::currentTestFailed() after it.
    void verifySame(const WindowState &before, const WindowState &after) const;
    QString writeFile(const QString &name, const QByteArray &bytes) const;

    // Opens the file through File > Open, as the user picks it in the dialog.
    void open(const QString &path);
    // Presses "Convert!".
    void convert();
    // Chooses a background entry the way the user does: the entry becomes current and the
    // combo box reports it as activated, also when it was current already.
    void chooseBackground(const QString &text);
    // Converts a small flat picture 3000 cells wide in the largest font: the runeprint picture
    // would be far wider than any picture may be, while the page and the text stay cheap. The
    // engine's message box is answered with Ok.
    void convertTooWideExpectingBox();

    QTemporaryDir folder;
    std::unique_ptr<DialogDriver> driver;
    std::unique_ptr<RuneprintConverter> window;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};
