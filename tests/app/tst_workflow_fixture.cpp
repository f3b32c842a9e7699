/*
 * Implements the shared workflow fixture: init() gives each test a new dialog driver and a new
 * shown main window. cleanup() destroys both and fails the test if a dialog opened that nothing
 * had been queued for. The helpers find actions and widgets by text and object name, read
 * everything visible into a WindowState snapshot, and act as the user does. Where a step opens a
 * dialog, the answer goes onto the driver before that step. Files the tests open are written into
 * the temporary folder, which lives as long as the fixture object.
 */
#include "tst_workflow_fixture.h"

#include "resultpixmap.h"
#include "testenvironment.h"
#include "windowprobe.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

namespace WorkflowFiles {

QByteArray paletteGif()
{
    return QByteArray::fromHex("47494638396103000200f205000000000a141eff000000ff000000ffffffff000"
                               "00000000021f90400000000002c000000000300020000030428430591003b");
}

QImage paletteReference()
{
    // Pixel i goes to column i % 3 and row i / 3, so the last three colours form the second row;
    // e.g. i = 5 lands at (2, 1).
    QImage picture(3, 2, QImage::Format_RGB32);
    const QRgb pixels[] = {qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                           qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(10, 20, 30)};
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, pixels[i]);
    return picture;
}

} // namespace WorkflowFiles

void WorkflowFixture::initTestCase()
{
    TestEnvironment::prepare();
    // The temporary folder is made when the fixture is constructed; writeFile depends on it, so a
    // folder that could not be made stops the whole test case here.
    QVERIFY(folder.isValid());
}

void WorkflowFixture::init()
{
    // The driver is made before the window, so it exists while the window is constructed and
    // shown.
    driver = std::make_unique<DialogDriver>();
    window = std::make_unique<RuneprintConverter>();
    window->show();
    // Waits until the window is really on screen; a failure here ends init() and the test is not
    // run.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void WorkflowFixture::cleanup()
{
    // Clears any picture maker a test installed, so the next test starts with the default one.
    ResultPixmap::setMaker(nullptr);
    // The window is destroyed before the check and the driver after it, so the driver still exists
    // while the window goes away.
    window.reset();
    if (driver)
        QVERIFY2(driver->unexpected().isEmpty(), "a dialog opened that the test did not expect");
    driver.reset();
}

QAction *WorkflowFixture::action(const QString &text) const
{
    // Matches the full text, mnemonic ampersand included, as in "&Invert"; the first match wins,
    // and nullptr comes back when none matches.
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *candidate : actions) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

WindowState WorkflowFixture::state() const
{
    const WindowProbe probe(*window);
    WindowState seen;
    // Each part is copied only when the probe has it, so a missing image stays an empty optional
    // and differs from an empty QImage.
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
    // Pixmaps are turned into images so two snapshots compare by pixels.
    seen.resultPixmap = resultView->pixmap().toImage();
    seen.preview = widget<QLabel>("originalView")->pixmap().toImage();
    seen.textPage = widget<QTextEdit>("textArea")->toPlainText();
    seen.page = widget<QStackedWidget>("displayArea")->currentIndex();
    return seen;
}

void WorkflowFixture::verifySame(const WindowState &before, const WindowState &after) const
{
    // A failing QCOMPARE returns from this function only, which is why callers must check
    // currentTestFailed() after it.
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

QString WorkflowFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // A failed open or a short write gives an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void WorkflowFixture::open(const QString &path)
{
    // The file dialog's answer is queued before the action runs, so it is ready when the dialog
    // opens.
    driver->expect(DialogDriver::chooseFile(path));
    action(QStringLiteral("&Open..."))->trigger();
}

void WorkflowFixture::convert()
{
    widget<QPushButton>("convertButton")->click();
}

void WorkflowFixture::chooseBackground(const QString &text)
{
    auto *combo = widget<QComboBox>("bgcolourComboBox");
    const int index = combo->findText(text);
    // A missing entry fails the test and leaves the combo box untouched.
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // setCurrentIndex signals only a change, so activated is emitted by hand to run the handler
    // even when the entry was already current.
    emit combo->activated(index);
}

void WorkflowFixture::convertTooWideExpectingBox()
{
    // A 100 x 10 picture keeps the conversion cheap even at 3000 cells wide.
    QImage flat(100, 10, QImage::Format_RGB32);
    flat.fill(qRgb(40, 80, 120));
    open(writeFile(QStringLiteral("flat.png"), WorkflowFiles::encoded(flat, "PNG")));
    widget<QSpinBox>("imagewidthSpinBox")->setValue(3000);
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(5);
    // The Ok answer is queued before the conversion that raises the message box.
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    convert();
}
