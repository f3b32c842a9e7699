// SPDX-License-Identifier: GPL-3.0-or-later
#include "testpictures.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

// Copying the runeprint from the result view, and pasting a picture into the window.
class TestClipboard : public WindowFixture
{
    Q_OBJECT

private slots:
    // Runs once for each of the four ways to copy set up in its _data function.
    void copyGivesPicturePageAndText_data();
    void copyGivesPicturePageAndText();
    void copyBeforeConversionPutsNothing();
    void ctrlCRightAfterConvertCopiesRuneprint();
    void ctrlCInTextWithSelectionCopiesSelection_data();
    void ctrlCInTextWithSelectionCopiesSelection();
    void pasteOpensClipboardPicture_data();
    void pasteOpensClipboardPicture();
    void pasteInCharactersFieldPastesText();
    void pasteWithoutPictureDoesNothing();

private:
    // Copying and pasting by key need the window to be active.
    void activate();
    // Copies with Ctrl+C while the widget `how` names has the focus, or with "&Copy" in the
    // result view's context menu ("menu").
    void copyFrom(const QString &how);
};

// What the tests put on the clipboard first, so that a copy that puts nothing shows.
static QMimeData *marker()
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("left by the test"));
    return data;
}

void TestClipboard::activate()
{
    // A failing QVERIFY here returns only from activate(); the calling test goes on and then fails
    // at its own checks.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestClipboard::copyFrom(const QString &how)
{
    auto *view = widget<QLabel>("resultView");
    // Every value other than "menu" is the object name of the widget to focus.
    if (how != QLatin1String("menu")) {
        activate();
        auto *focused = widget<QWidget>(qPrintable(how));
        focused->setFocus();
        QVERIFY(focused->hasFocus());
        QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
        return;
    }
    bool chosen = false;
    // sendEvent below opens the menu in its own event loop and does not return until the menu
    // closes. This timer, armed first, is what finds the open menu and clicks "&Copy" while
    // sendEvent is still waiting.
    QTimer::singleShot(50, this, [&chosen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // With no popup open, chosen stays false and the QVERIFY after sendEvent fails.
        if (!menu)
            return;
        const QList<QAction *> actions = menu->actions();
        for (QAction *entry : actions) {
            if (entry->text() == QLatin1String("&Copy")) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                chosen = true;
            }
        }
        // Closing the menu after the click lets sendEvent return even when the click did not close
        // it.
        menu->close();
    });
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
    QApplication::sendEvent(view, &event);
    QVERIFY(chosen);
}

void TestClipboard::copyGivesPicturePageAndText_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+C in the result view") << "resultView";
    QTest::newRow("Ctrl+C on the background list") << "bgcolourComboBox";
    QTest::newRow("Ctrl+C on the ASCII page, nothing selected") << "textArea";
    QTest::newRow("Copy in the result view's context menu") << "menu";
}

void TestClipboard::copyGivesPicturePageAndText()
{
    QFETCH(QString, how);
    // A width of 20 keeps the conversion small and quick.
    widget<QSpinBox>("imagewidthSpinBox")->setValue(20);
    convert();
    const WindowProbe probe(*window);
    QVERIFY(probe.resultHtml() && probe.resultAscii() && probe.resultImage());
    // The ASCII page is only reachable once this action has switched the view to it.
    if (how == QLatin1String("textArea"))
        action(QStringLiteral("&ASCII output"))->trigger();
    // The marker goes on first, so a copy that puts nothing leaves plain text and fails the
    // hasImage check.
    QApplication::clipboard()->setMimeData(marker());

    copyFrom(how);

    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->hasImage() && copied->hasHtml() && copied->hasText());
    QCOMPARE(qvariant_cast<QImage>(copied->imageData()), *probe.resultImage());
    QCOMPARE(copied->html(), *probe.resultHtml());
    QCOMPARE(copied->text(), *probe.resultAscii());
    // No box or dialog was recorded while copying.
    QVERIFY(driver->log().isEmpty());
}

void TestClipboard::copyBeforeConversionPutsNothing()
{
    // Before any conversion there is nothing to copy, by key or by menu.
    for (const QString &how : {QStringLiteral("resultView"), QStringLiteral("menu")}) {
        QApplication::clipboard()->setMimeData(marker());
        copyFrom(how);
        const QMimeData *left = QApplication::clipboard()->mimeData();
        // The clipboard must still hold only the marker's text/plain.
        QCOMPARE(left->formats(), QStringList(QStringLiteral("text/plain")));
        QCOMPARE(left->text(), QStringLiteral("left by the test"));
    }
    QVERIFY(driver->log().isEmpty());
}

// Pressed with the keyboard, "Convert!" keeps the focus; Ctrl+C copies from there.
void TestClipboard::ctrlCRightAfterConvertCopiesRuneprint()
{
    widget<QSpinBox>("imagewidthSpinBox")->setValue(20);
    QApplication::clipboard()->setMimeData(marker());
    activate();
    auto *button = widget<QWidget>("convertButton");
    button->setFocus();
    // Space presses the focused button; the conversion has finished by the time the probe reads
    // the results just after.
    QTest::keyClick(button, Qt::Key_Space);
    const WindowProbe probe(*window);
    QVERIFY(probe.resultHtml() && probe.resultAscii() && probe.resultImage());
    QVERIFY(button->hasFocus());

    // The key goes to the button, not to a text field, so the whole runeprint is copied.
    QTest::keyClick(button, Qt::Key_C, Qt::ControlModifier);

    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->hasImage() && copied->hasHtml() && copied->hasText());
    QCOMPARE(qvariant_cast<QImage>(copied->imageData()), *probe.resultImage());
    QCOMPARE(copied->html(), *probe.resultHtml());
    QCOMPARE(copied->text(), *probe.resultAscii());
}

void TestClipboard::ctrlCInTextWithSelectionCopiesSelection_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("characters field") << "charactersLine";
    QTest::newRow("ASCII page") << "textArea";
}

// A text field copies what the user selected in it, not the runeprint.
void TestClipboard::ctrlCInTextWithSelectionCopiesSelection()
{
    QFETCH(QString, field);
    widget<QSpinBox>("imagewidthSpinBox")->setValue(20);
    convert();
    action(QStringLiteral("&ASCII output"))->trigger();
    QApplication::clipboard()->setMimeData(marker());
    activate();
    QWidget *focused = widget<QWidget>(qPrintable(field));
    focused->setFocus();
    QString selected;
    if (auto *line = qobject_cast<QLineEdit *>(focused)) {
        // Selects the first character of the field.
        line->setSelection(0, 1);
        selected = line->selectedText();
    } else {
        auto *page = qobject_cast<QTextEdit *>(focused);
        QTextCursor cursor(page->document());
        // Selects the first 5 characters of the ASCII page from the start of its document.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 5);
        page->setTextCursor(cursor);
        selected = cursor.selectedText();
    }
    // Confirms that a selection exists before copying, so the comparison below means something.
    QCOMPARE(selected.size(), field == QLatin1String("textArea") ? 5 : 1);

    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);

    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), selected);
    // Without an image on the clipboard, the runeprint was not copied.
    QVERIFY(!copied->hasImage());
}

void TestClipboard::pasteOpensClipboardPicture_data()
{
    QTest::addColumn<QString>("focus"); // the widget that has the focus
    QTest::addColumn<bool>("invert");

    QTest::newRow("result view") << "resultView" << false;
    QTest::newRow("Convert! button, Invert on") << "convertButton" << true;
    QTest::newRow("background list") << "bgcolourComboBox" << false;
}

// As if the picture had been opened from a file: the same picture, title and effects.
void TestClipboard::pasteOpensClipboardPicture()
{
    QFETCH(QString, focus);
    QFETCH(bool, invert);

    // A single pixel of another colour makes a wrong picture or a wrong orientation show in the
    // comparison.
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 100, 50));
    picture.setPixel(1, 1, qRgb(0, 128, 255));
    // The menu's result, in a window of its own.
    if (invert)
        action(QStringLiteral("&Invert"))->trigger();
    // The picture opened from a PNG file gives the reference state that the paste must reach.
    open(writeFile(QStringLiteral("picture.png"), TestPictures::encoded(picture, "PNG")));
    const State opened = state();
    // A fresh window, so the paste starts from the same settings the open did, with Invert applied
    // again when asked.
    buildWindow();
    showWindow();
    if (invert)
        action(QStringLiteral("&Invert"))->trigger();

    QApplication::clipboard()->setImage(picture);
    activate();
    QWidget *focused = widget<QWidget>(qPrintable(focus));
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(window->windowTitle(), appTitle + QStringLiteral(" - 6x4 pixels"));
    verifySame(opened, state());
    // The only recorded dialog is the file dialog of open(), so the paste opened none.
    QCOMPARE(driver->log().size(), 1); // the menu's file dialog
}

void TestClipboard::pasteInCharactersFieldPastesText()
{
    auto *data = new QMimeData;
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The clipboard holds both an image and text; the focused characters field must take the text.
    data->setImageData(picture);
    data->setText(QStringLiteral("#@"));
    QApplication::clipboard()->setMimeData(data);
    const State before = state();
    auto *field = widget<QLineEdit>("charactersLine");
    activate();
    field->setFocus();
    // With everything selected, the paste replaces the whole text.
    field->selectAll();

    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(field->text(), QStringLiteral("#@"));
    // No picture was opened, so the window's state is unchanged.
    verifySame(before, state());
}

void TestClipboard::pasteWithoutPictureDoesNothing()
{
    // Text only, with no image for the paste to open.
    QApplication::clipboard()->setText(QStringLiteral("no picture"));
    const State before = state();
    activate();
    widget<QWidget>("resultView")->setFocus();
    QTest::keyClick(widget<QWidget>("resultView"), Qt::Key_V, Qt::ControlModifier);
    verifySame(before, state());
    QVERIFY(driver->log().isEmpty());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
