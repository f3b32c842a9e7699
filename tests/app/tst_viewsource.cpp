// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowfixture.h"
#include "windowprobe.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

// The result view's context menu and the source view it opens from the main window.
class TestViewSource : public WindowFixture
{
    Q_OBJECT

private slots:
    void viewSourceBeforeConversion();
    void viewSourceShowsPageMarkupAndCopiesIt();
    void contextMenuOnlyOnResultView_data();
    void contextMenuOnlyOnResultView();

private:
    // This is what rightClick saw: the menu's entry texts and whether View Source has an icon.
    struct Popup
    {
        QStringList texts;
        bool iconSet = false;
        bool looked = false; // whether the test got to look for a menu at all
    };
    // Right-clicks `target` and reports the context menu that opens; chooses its
    // "&View Source" entry when asked to, and otherwise closes it.
    Popup rightClick(QWidget *target, bool chooseViewSource);
    // Answers the next source view by reading its text, optionally copying it, and closing it.
    static DialogDriver::Handler readSourceView(QString *shown, bool copy);
};

// The entry text is shared by the popup scan and the expected menu lists.
static const QString viewSourceText = QStringLiteral("&View Source");

TestViewSource::Popup TestViewSource::rightClick(QWidget *target, bool chooseViewSource)
{
    Popup popup;
    // The context menu runs its own event loop inside sendEvent. This timer fires 50 ms later,
    // inside that loop, and looks through the top-level widgets for a visible QMenu.
    QTimer::singleShot(50, this, [&] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *candidate : windows) {
            auto *menu = qobject_cast<QMenu *>(candidate);
            if (!menu || !menu->isVisible())
                continue;
            QAction *viewSource = nullptr;
            const QList<QAction *> actions = menu->actions();
            for (QAction *action : actions) {
                popup.texts.append(action->text());
                if (action->text() == viewSourceText) {
                    viewSource = action;
                    popup.iconSet = !action->icon().isNull();
                }
            }
            // Clicking View Source or closing the menu ends the menu's loop, which lets sendEvent
            // return.
            if (chooseViewSource && viewSource)
                QTest::mouseClick(menu, Qt::LeftButton, {},
                                  menu->actionGeometry(viewSource).center());
            else
                menu->close();
        }
        // looked is set even when no menu was found, so widgets that offer no menu still let the
        // wait below finish.
        popup.looked = true;
    });
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // The timer's lambda holds popup by reference, so the function must not return before that
    // lambda has run. qFatal ends the run instead of returning.
    if (!QTest::qWaitFor([&popup] { return popup.looked; }))
        qFatal("the event loop did not get back to the test");
    return popup;
}

DialogDriver::Handler TestViewSource::readSourceView(QString *shown, bool copy)
{
    // Children are found by object name, and a missing field or button is skipped. The dialog is
    // always rejected at the end, which closes it.
    return [shown, copy](QWidget *dialog) {
        if (auto *field = dialog->findChild<QPlainTextEdit *>(QStringLiteral("textField")))
            *shown = field->toPlainText();
        if (copy) {
            if (auto *button = dialog->findChild<QPushButton *>(QStringLiteral("copyButton")))
                button->click();
        }
        qobject_cast<QDialog *>(dialog)->reject();
    };
}

void TestViewSource::viewSourceBeforeConversion()
{
    QString shown;
    driver->expect(readSourceView(&shown, false));
    const Popup popup = rightClick(widget<QLabel>("resultView"), true);

    QVERIFY(popup.looked);
    // The order matters: View Source comes first, then Copy, and nothing else.
    QCOMPARE(popup.texts, (QStringList{viewSourceText, QStringLiteral("&Copy")}));
    QVERIFY(popup.iconSet);
    QCOMPARE(driver->log().size(), 1); // the source view and no message box
    QCOMPARE(driver->log().first().className, QStringLiteral("ViewSourceDialogue"));
    QCOMPARE(shown, QStringLiteral("No conversion made yet."));
}

void TestViewSource::viewSourceShowsPageMarkupAndCopiesIt()
{
    // These characters have to be escaped in HTML, so the markup compared below carries entities.
    widget<QLineEdit>("charactersLine")->setText("<a&b>");
    widget<QSpinBox>("imagewidthSpinBox")->setValue(25);
    convert();
    QVERIFY(WindowProbe(*window).resultHtml());
    const QString page = *WindowProbe(*window).resultHtml();
    // The markup runs from the line that opens the font element to the one that closes it.
    const qsizetype from = page.indexOf(QStringLiteral("<font size="));
    const qsizetype to = page.indexOf(QStringLiteral("</font>\n<!-- IMAGE ENDS HERE -->"));
    // from must be above 0 because the page starts with its doctype and not with the font tag.
    QVERIFY(from > 0 && to > from);
    // Adding 7 keeps the closing "</font>", which is seven characters. For example, with from 100
    // and to 180, the slice takes 87 characters.
    const QString markup = page.mid(from, to + 7 - from);

    // The clipboard is emptied first, so any text found on it afterwards must come from the copy
    // button.
    QApplication::clipboard()->clear();
    QString shown;
    driver->expect(readSourceView(&shown, true));
    rightClick(widget<QLabel>("resultView"), true);

    QCOMPARE(driver->log().size(), 1);
    QCOMPARE(shown, markup);
    QCOMPARE(QApplication::clipboard()->text(), markup);
}

void TestViewSource::contextMenuOnlyOnResultView_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("offered");

    QTest::newRow("result picture") << "resultView" << true;
    QTest::newRow("ASCII text") << "textArea" << false;
    QTest::newRow("preview picture") << "originalView" << false;
    QTest::newRow("characters field") << "charactersLine" << false;
    QTest::newRow("convert button") << "convertButton" << false;
}

void TestViewSource::contextMenuOnlyOnResultView()
{
    QFETCH(QString, objectName);
    QFETCH(bool, offered);

    QWidget *target = widget<QWidget>(qPrintable(objectName));
    // A scroll area's pointer events reach its viewport.
    if (auto *text = qobject_cast<QTextEdit *>(target))
        target = text->viewport();
    // The menu is only read and then closed, so no View Source dialog may open.
    const Popup popup = rightClick(target, false);
    QVERIFY(popup.looked);

    QCOMPARE(popup.texts.contains(viewSourceText), offered);
    // Right-clicking must open no dialog or message box on any widget.
    QVERIFY(driver->log().isEmpty());
}

QTEST_MAIN(TestViewSource)
#include "tst_viewsource.moc"
