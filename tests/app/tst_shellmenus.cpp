// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationidentity.h"
#include "projectidentity.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

// The main window's menus: their entries and shortcuts, Exit, and the Help menu's boxes. The
// View menu, between Effects and Help, holds the result view's zoom.

namespace {

// One line per menu entry: text, shortcut, check state if checkable, and whether it has an icon.
QString describe(const QAction *entry)
{
    // Separators become "-" so that the expected lists in menus_data show where each separator
    // falls among the entries.
    if (entry->isSeparator())
        return QStringLiteral("-");
    QString line = entry->text();
    if (!entry->shortcut().isEmpty())
        line += QStringLiteral(" [%1]").arg(entry->shortcut().toString(QKeySequence::PortableText));
    if (entry->isCheckable())
        line += entry->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
    if (!entry->icon().isNull())
        line += QStringLiteral(" +icon");
    return line;
}

} // namespace

// The test slots use the fixture's window, its dialog driver (expect, log) and its action, widget,
// buildWindow and convert helpers.
class TestShellMenus : public WindowFixture
{
    Q_OBJECT

private slots:
    void menus_data();
    void menus();
    void shortcutsTriggerTheirEntries_data();
    void shortcutsTriggerTheirEntries();
    void exitClosesWindowAndEndsEventLoopWithZero();
    void helpMenuBoxesLeaveWindowAlone_data();
    void helpMenuBoxesLeaveWindowAlone();
    void aboutPageShowsVersionAndReadme_data();
    void aboutPageShowsVersionAndReadme();
    void helpPageHasHeadingAndFiveQuestions();
};

void TestShellMenus::menus_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");

    // An entry that is not checkable gets no check word. For example, Open's line is its text,
    // then "[Ctrl+O]", then "+icon" because it has an icon.
    QTest::newRow("File") << 0 << "&File"
                          << QStringList{"&Open... [Ctrl+O] +icon", "&Save... [Ctrl+S] +icon",
                                         "Sa&ve HTML...",           "-",
                                         "&Print... [Ctrl+P]",      "-",
                                         "E&xit [Ctrl+Q]"};
    // The Effects entries are checkable and must start unchecked. Neither they nor View Source's
    // neighbours carry icons here.
    QTest::newRow("Effects") << 1 << "&Effects"
                             << QStringList{"&Invert [Ctrl+I] unchecked",
                                            "&Grayscale [Ctrl+G] unchecked", "-",
                                            "&ASCII output unchecked"};
    QTest::newRow("View") << 2 << "&View"
                          << QStringList{"Zoom &In [Ctrl++]", "Zoom &Out [Ctrl+-]", "-",
                                         "&Actual Size [Ctrl+0]", "&Fit to Window [Ctrl+9]"};
    // Only the Help entry has an icon. None of the Help menu's entries has a shortcut.
    QTest::newRow("Help") << 3 << "&Help" << QStringList{"&Help +icon", "&About", "-", "About &Qt"};
}

void TestShellMenus::menus()
{
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);

    const QList<QAction *> bar = window->menuBar()->actions();
    // Exactly four menus are required, so positions 0 to 3 in the data rows always index a real
    // menu.
    QCOMPARE(bar.size(), 4);
    const QMenu *shown = bar.at(position)->menu();
    QVERIFY(shown);
    QCOMPARE(shown->title(), title);

    QStringList described;
    const QList<QAction *> actions = shown->actions();
    for (const QAction *entry : actions)
        described.append(describe(entry));
    // Comparing whole lists checks order and count too, so an extra, missing or moved entry fails
    // the row.
    QCOMPARE(described, entries);
}

void TestShellMenus::shortcutsTriggerTheirEntries_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("opensDialog");

    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "&Open..." << true;
    QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << "&Save..." << true;
    QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << "&Print..." << true;
    QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "E&xit" << false;
    QTest::newRow("Ctrl+I") << QKeySequence(Qt::CTRL | Qt::Key_I) << "&Invert" << false;
    QTest::newRow("Ctrl+G") << QKeySequence(Qt::CTRL | Qt::Key_G) << "&Grayscale" << false;
    // describe reads only the first shortcut, so the menu shows Ctrl++ alone. The next row checks
    // that Ctrl+= also reaches Zoom In.
    QTest::newRow("Ctrl++") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << "Zoom &In" << false;
    QTest::newRow("Ctrl+=") << QKeySequence(Qt::CTRL | Qt::Key_Equal) << "Zoom &In" << false;
    QTest::newRow("Ctrl+-") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << "Zoom &Out" << false;
    QTest::newRow("Ctrl+0") << QKeySequence(Qt::CTRL | Qt::Key_0) << "&Actual Size" << false;
    QTest::newRow("Ctrl+9") << QKeySequence(Qt::CTRL | Qt::Key_9) << "&Fit to Window" << false;
}

void TestShellMenus::shortcutsTriggerTheirEntries()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, entry);
    QFETCH(bool, opensDialog);

    // Key sequences are sent to the window, and its shortcuts fire only while it is the active
    // window, so the test waits for that first.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Open, Save and Print show a dialog that would block the test. The driver is told to reject
    // the one it sees, and its log then holds exactly one entry.
    if (opensDialog)
        driver->expect(DialogDriver::reject());
    QAction *target = action(entry);
    QSignalSpy triggered(target, &QAction::triggered);

    QTest::keySequence(window.get(), keys);
    QCOMPARE(triggered.size(), 1);
    QCOMPARE(driver->log().size(), opensDialog ? 1 : 0);
    // Checkable entries start unchecked, as menus checks, so one shortcut press must leave them
    // checked.
    if (target->isCheckable())
        QVERIFY(target->isChecked());
}

void TestShellMenus::exitClosesWindowAndEndsEventLoopWithZero()
{
    QAction *exit = action(QStringLiteral("E&xit"));
    // The zero-delay timer defers the trigger until QApplication::exec below is running, so Exit's
    // quit reaches a live event loop.
    QTimer::singleShot(0, exit, &QAction::trigger);
    // Ends a broken test instead of waiting forever for the loop to quit.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 99 tells a guard timeout apart from the 0 that Exit must give.
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
    // Exit must leave the settings store holding no keys at all.
    QVERIFY(QSettings().allKeys().isEmpty());
}

void TestShellMenus::helpMenuBoxesLeaveWindowAlone_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("overWindow");

    QTest::newRow("Help") << "&Help"
                          << "Help" << true;
    QTest::newRow("About") << "&About"
                           << "About RUNEPRINT Converter" << true;
    // Qt's own box takes the active window as parent, if there is one.
    QTest::newRow("About Qt") << "About &Qt"
                              << "About Qt" << false;
}

void TestShellMenus::helpMenuBoxesLeaveWindowAlone()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(bool, overWindow);

    // The title and conversion settings are captured first, to prove that showing and closing the
    // box changes neither of them.
    const QString titleBefore = window->windowTitle();
    const QMap<QString, QVariant> settingsBefore = WindowProbe(*window).conversionSettings();
    QWidget *parent = nullptr;
    bool modal = false;
    // Parent and modality are read before Ok is pressed, while the box is still open.
    driver->expect([&](QWidget *dialog) {
        parent = dialog->parentWidget();
        modal = dialog->isModal();
        DialogDriver::press(QMessageBox::Ok)(dialog);
    });

    action(entry)->trigger();

    QCOMPARE(driver->log().size(), 1);
    QCOMPARE(driver->log().first().className, QStringLiteral("QMessageBox"));
    QCOMPARE(driver->log().first().title, title);
    QVERIFY(modal);
    // About Qt skips the parent check because its parent depends on which window is active.
    if (overWindow)
        QCOMPARE(parent, window.get());
    QCOMPARE(window->windowTitle(), titleBefore);
    QVERIFY(WindowProbe(*window).conversionSettings() == settingsBefore);
}

void TestShellMenus::aboutPageShowsVersionAndReadme_data()
{
    QTest::addColumn<QString>("version");
    // Two different versions make the page prove that it reads the application version and does
    // not carry a fixed string.
    QTest::newRow("the program's") << RUNEPRINT_VERSION;
    QTest::newRow("other version") << "3.2-beta";
}

void TestShellMenus::aboutPageShowsVersionAndReadme()
{
    QFETCH(QString, version);
    QCoreApplication::setApplicationVersion(version);
    // The window is rebuilt after this row's version is set, so a window that reads the version
    // while it is built sees the new value.
    buildWindow();
    driver->expect(DialogDriver::press(QMessageBox::Ok));

    action(QStringLiteral("&About"))->trigger();

    QCOMPARE(driver->log().size(), 1);
    const QString page = driver->log().first().text;
    const QString opening =
        QStringLiteral("The <b>RUNEPRINT Converter</b> is currently under development<br />and "
                       "will likely do nothing when you hit the Convert button, <br />but bear "
                       "with me.</p><p>Version: %1<br />")
            .arg(version);
    QVERIFY2(page.startsWith(opening), qPrintable(page));
    QVERIFY2(page.endsWith(QStringLiteral("</p>")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Brimble")));

    // Run from the build folder, the link goes to the source tree's README, which is there.
    const QString readme = ApplicationIdentity::readme();
    QVERIFY2(QDir::isAbsolutePath(readme), qPrintable(readme));
    QVERIFY(readme.endsWith(QStringLiteral("/README.md")));
    QVERIFY2(QFileInfo(readme).isFile(), qPrintable(readme));
    // A src/app folder beside the README shows that the link points into the source tree and not
    // at some other copy.
    QVERIFY(QFileInfo::exists(QFileInfo(readme).dir().filePath(QStringLiteral("src/app"))));
    const QString link =
        QStringLiteral("<a href=\"%1\">").arg(QUrl::fromLocalFile(readme).toString());
    QVERIFY2(page.contains(link), qPrintable(page));
}

void TestShellMenus::helpPageHasHeadingAndFiveQuestions()
{
    driver->expect(DialogDriver::press(QMessageBox::Ok));

    action(QStringLiteral("&Help"))->trigger();

    QCOMPARE(driver->log().size(), 1);
    const QString page = driver->log().first().text;
    QVERIFY(page.startsWith(QStringLiteral("<p><b>RUNEPRINT Converter FAQ</b></p>")));
    const QStringList questions = {
        QStringLiteral("1. How do I use the converter?"),
        QStringLiteral("2. What image formats are supported?"),
        QStringLiteral("3. How do I copy the HTML code for the runeprint?"),
        QStringLiteral("4. How do I save the runeprint?"),
        QStringLiteral("5. How do I see the ASCII version?")};
    // Each search starts where the previous question was found, and the check needs a strictly
    // later position. Questions that are out of order or missing therefore fail. The heading at
    // position 0 makes even the first question land after 0.
    qsizetype from = 0;
    for (const QString &question : questions) {
        const qsizetype at = page.indexOf(QStringLiteral("<p><b>%1</b><br />").arg(question), from);
        QVERIFY2(at > from, qPrintable(question));
        from = at;
    }
    // Every %1 placeholder in the page must have been filled in.
    QVERIFY(!page.contains(QStringLiteral("%1")));
}

QTEST_MAIN(TestShellMenus)
#include "tst_shellmenus.moc"
