// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogdriver.h"
#include "projectidentity.h"
#include "runeprintconverter.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QAction;

// The one fixture of the window tests: an isolated settings store and home folder, a fresh
// temporary folder and a dialog driver for every test, and a fresh main window, shown, built in
// init(). A dialog that opens without the test expecting it fails the test in cleanup().
//
// Test classes derive from it and add their test functions as private slots; they must not
// declare initTestCase(), init() or cleanup() themselves. A test that needs the settings store
// filled before the window reads it builds its own with buildWindow().
class WindowFixture : public QObject
{
    Q_OBJECT

protected:
    // Everything the user can see of the window's pictures and results, and what it holds.
    struct State
    {
        std::optional<QImage> source, working, result;
        std::optional<QString> html, ascii;
        QString title, resultText, textPage;
        QImage preview, resultPixmap;
        int page = 0;
    };

    // The title without a picture size.
    static inline const QString appTitle =
        QStringLiteral("RUNEPRINT Converter v" RUNEPRINT_VERSION);

    // Replaces the window by a fresh one, built from the settings store as it is now; the
    // window does not show itself.
    void buildWindow();
    // Shows the window and waits until it is on the screen.
    void showWindow();
    // Replaces the window by a fresh one started the way the program starts it, with these
    // command-line arguments (the program's name first), and waits until it is on the screen.
    void startWindow(const QStringList &arguments);

    // The window's widget of that object name, and the menu entry with that text; a name or
    // text the window does not have ends the test program.
    template <typename T> T *widget(const char *name) const
    {
        auto *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("the window has no %s", name);
        return found;
    }
    QAction *action(const QString &text) const;

    State state() const;
    // Compares every part of two states; check QTest::currentTestFailed() after it.
    void verifySame(const State &before, const State &after) const;

    // A path in the test's temporary folder, and a file written there; the file's path, or an
    // empty string when it could not be written.
    QString path(const QString &name) const;
    QString writeFile(const QString &name, const QByteArray &bytes) const;

    // Opens the file through File > Open, as the user picks it in the dialog.
    void open(const QString &path);
    // Presses "Convert!".
    void convert();
    // Chooses a background entry the way the user does: the entry becomes current and the
    // combo box reports it as activated, also when it was current already.
    void chooseBackground(const QString &text);
    // Converts a small flat picture at the largest width and font: the runeprint picture would
    // be far wider than any picture may be, while the page and the text stay cheap. The
    // engine's message box is answered with Ok.
    void convertTooWideExpectingBox();

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<DialogDriver> driver;
    std::unique_ptr<RuneprintConverter> window;

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    QTemporaryDir home;
};
