// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowfixture.h"

#include "applicationidentity.h"
#include "choices.h"
#include "resultpixmap.h"
#include "testenvironment.h"
#include "testfiles.h"
#include "testpictures.h"
#include "windowcommandline.h"
#include "windowprobe.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <iterator>

// HOME is set before TestEnvironment::prepare(), so everything read from the environment
// afterwards sees the tests' own home. A failed check here ends the whole test class.
void WindowFixture::initTestCase()
{
    // A home of the tests' own, with a documents folder for the file dialogs to start in.
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    qputenv("HOME", QFile::encodeName(home.path()));
    TestEnvironment::prepare();
}

void WindowFixture::init()
{
    // Each test starts from an empty settings store, whatever the last test or its window wrote.
    QSettings().clear();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // The folder and the driver exist before the window is built, so that paths and dialog
    // handlers are ready from the window's first moment.
    driver = std::make_unique<DialogDriver>();
    buildWindow();
    showWindow();
}

void WindowFixture::cleanup()
{
    // The maker is cleared and the window destroyed before the driver is checked; when the check
    // fails, cleanup returns here and the next init() replaces the driver and folder and clears
    // the settings anyway.
    ResultPixmap::setMaker(nullptr);
    window.reset();
    if (driver)
        QVERIFY2(driver->unexpected().isEmpty(), "a dialog opened that the test did not expect");
    driver.reset();
    folder.reset();
    QSettings().clear();
    // Tests may change the version the title shows.
    ApplicationIdentity::apply();
}

void WindowFixture::buildWindow()
{
    // The old window goes first, so that no two windows hold pictures at once.
    window.reset();
    window = std::make_unique<RuneprintConverter>();
}

void WindowFixture::showWindow()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// The old window goes before the command line is parsed. An outcome other than Run fails the test,
// which then has no window.
void WindowFixture::startWindow(const QStringList &arguments)
{
    window.reset();
    WindowCommandLine commandLine;
    const WindowCommandLine::Outcome outcome = commandLine.parse(arguments);
    QCOMPARE(outcome.action, WindowCommandLine::Outcome::Run);
    window = std::make_unique<RuneprintConverter>();
    window->start(outcome.picture);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

// Searches every menu of the window and returns the first entry whose text matches exactly, "&"
// mnemonics included.
QAction *WindowFixture::action(const QString &text) const
{
    const QList<QMenu *> menus = window->findChildren<QMenu *>();
    for (const QMenu *menu : menus) {
        const QList<QAction *> entries = menu->actions();
        for (QAction *entry : entries) {
            if (entry->text() == text)
                return entry;
        }
    }
    qFatal("the window has no menu entry %s", qPrintable(text));
    // Never reached, since qFatal does not return; it satisfies the return type.
    return nullptr;
}

// Each optional stays empty where the probe gives null, so a state tells an absent picture or text
// from an empty one.
WindowFixture::State WindowFixture::state() const
{
    const WindowProbe probe(*window);
    State seen;
    if (probe.sourceImage())
        seen.source = *probe.sourceImage();
    if (probe.workingImage())
        seen.working = *probe.workingImage();
    if (probe.resultImage())
        seen.result = *probe.resultImage();
    if (probe.resultHtml())
        seen.html = *probe.resultHtml();
    if (probe.resultAscii())
        seen.ascii = *probe.resultAscii();
    seen.title = window->windowTitle();
    const auto *resultView = widget<QLabel>("resultView");
    seen.resultText = resultView->text();
    seen.resultPixmap = resultView->pixmap().toImage();
    seen.preview = widget<QLabel>("originalView")->pixmap().toImage();
    seen.textPage = widget<QTextEdit>("textArea")->toPlainText();
    seen.page = widget<QStackedWidget>("displayArea")->currentIndex();
    return seen;
}

// Each QCOMPARE returns at the first difference, so later parts are not compared.
void WindowFixture::verifySame(const State &before, const State &after) const
{
    QCOMPARE(after.source, before.source);
    QCOMPARE(after.working, before.working);
    QCOMPARE(after.result, before.result);
    QCOMPARE(after.html, before.html);
    QCOMPARE(after.ascii, before.ascii);
    QCOMPARE(after.title, before.title);
    QCOMPARE(after.resultText, before.resultText);
    QCOMPARE(after.resultPixmap, before.resultPixmap);
    QCOMPARE(after.preview, before.preview);
    QCOMPARE(after.textPage, before.textPage);
    QCOMPARE(after.page, before.page);
}

QString WindowFixture::path(const QString &name) const
{
    return folder->filePath(name);
}

QString WindowFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString written = path(name);
    return TestFiles::writeFile(written, bytes) ? written : QString();
}

// The handler is queued before the entry is triggered, since the dialog opens while the trigger
// runs and the driver answers it with the next handler.
void WindowFixture::open(const QString &path)
{
    driver->expect(DialogDriver::chooseFile(path));
    action(QStringLiteral("&Open..."))->trigger();
}

void WindowFixture::convert()
{
    widget<QPushButton>("convertButton")->click();
}

// setCurrentIndex does not emit activated, and emits nothing at all when the index is already
// current, so activated is emitted by hand.
void WindowFixture::chooseBackground(const QString &text)
{
    auto *combo = widget<QComboBox>("bgcolourComboBox");
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Width at Choices::maximumWidth and the last font size give the widest result. The Ok handler is
// queued before convert(), since the message box opens during conversion.
void WindowFixture::convertTooWideExpectingBox()
{
    QImage flat(100, 10, QImage::Format_RGB32);
    flat.fill(qRgb(40, 80, 120));
    open(writeFile(QStringLiteral("flat.png"), TestPictures::encoded(flat, "PNG")));
    widget<QSpinBox>("imagewidthSpinBox")->setValue(Choices::maximumWidth);
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(int(std::size(Choices::fontSizes)) - 1);
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    convert();
}
