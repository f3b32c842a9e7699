// SPDX-License-Identifier: GPL-3.0-or-later
#include "modalprogress.h"
#include "testfiles.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Saving the result picture and the HTML page through the File menu, with the file dialogs
// and message boxes answered by the test.
class TestSave : public WindowFixture
{
    Q_OBJECT

private slots:
    // QTest runs each private slot as a test function. A slot whose name ends in _data fills a
    // table of rows for the function of the same name, which then runs once per row and reads that
    // row's values with QFETCH.
    void savePicture_data();
    void savePicture();
    void saveCancelledShowsNothing();
    void saveAfterLoadWritesLoadedPicture();
    void saveIntoMissingFolderFails();
    void fullDiskKeepsExistingFile_data();
    void fullDiskKeepsExistingFile();
    void completedNameAsksBeforeReplacing_data();
    void completedNameAsksBeforeReplacing();

    // Tests of the HTML page entry. saveHtmlBeforeConversion runs with no conversion done; the
    // other three convert first so that a page exists.
    void saveHtmlBeforeConversion();
    void saveHtmlNames_data();
    void saveHtmlNames();
    void saveHtmlWritesPageUnchanged();
    void saveHtmlUnableToOpen();

    // Each row names a menu entry, the file to keep and the label of the progress dialog that must
    // be cancelled.
    void abortKeepsTheOldFile_data();
    void abortKeepsTheOldFile();

    // Only meaningful on Unix; as root the row hands itself to rerunAsUnprivilegedUser.
    void saveOverFileInLockedFolder_data();
    void saveOverFileInLockedFolder();

    // Tests of the folder and file name that the open and save dialogs start with.
    void dialogsWithoutDocumentsFolderStartAtHome_data();
    void dialogsWithoutDocumentsFolderStartAtHome();
    void saveDialogsProposePictureName_data();
    void saveDialogsProposePictureName();
    void dialogsStartWhereLastFileWas();
    void namesInMessagesAreText_data();
    void namesInMessagesAreText();

private:
    // Runs the current test row again in a child process of an unprivileged user.
    void rerunAsUnprivilegedUser();
    // Types the characters and the picture width into the window, converts, and records a failure
    // if no HTML page came out, so a broken conversion shows up here and not in a later file
    // comparison.
    void convertWith(const QString &characters, int width);
    // Checks that every dialog came as expected and the last one was this message box.
    void expectMessage(const QString &title, const QString &text) const;
};

using TestFiles::contents;
using TestFiles::entries;
using TestFiles::FileSizeLimit;

// Reads the format from the file's bytes and ignores its suffix. A file named "PIC.PNG" that holds
// PNG data gives "png", and a BMP written under a .png name would give "bmp".
static QByteArray formatOf(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

// The message boxes show paths with the platform's separators, so expected texts are built through
// this. On Windows "C:/t/pic.png" becomes "C:\t\pic.png"; on Unix it is unchanged.
static QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

void TestSave::convertWith(const QString &characters, int width)
{
    // The widgets are found by object name, so renaming them in the window's form breaks these
    // tests.
    widget<QLineEdit>("charactersLine")->setText(characters);
    widget<QSpinBox>("imagewidthSpinBox")->setValue(width);
    convert();
    QVERIFY(WindowProbe(*window).resultHtml());
}

void TestSave::expectMessage(const QString &title, const QString &text) const
{
    // Nothing popped up that the test did not expect, and every queued answer was used, so no
    // dialog was left waiting.
    QVERIFY(driver->unexpected().isEmpty());
    QCOMPARE(driver->pendingHandlers(), 0);
    // log() must be non-empty before last() is called on it.
    QVERIFY(!driver->log().isEmpty());
    const DialogDriver::Seen &last = driver->log().last();
    QCOMPARE(last.className, QStringLiteral("QMessageBox"));
    QCOMPARE(last.title, title);
    QCOMPARE(last.text, text);
}

void TestSave::savePicture_data()
{
    // typed is what goes into the file dialog's name field; written is the name expected on disk
    // afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter"); // empty: the filter the dialog opens with
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format"); // empty: nothing can be written

    // A filter decides the suffix only for a bare name. For example, "pic" under "JPG (*.jpg
    // *.jpeg)" is expected as "pic.jpg", written by the "jpeg" writer.
    QTest::newRow("bare, dialog's own filter is PNG") << "pic"
                                                      << ""
                                                      << "pic.png"
                                                      << "png"_qba;
    QTest::newRow("bare, BMP") << "pic"
                               << "BMP (*.bmp)"
                               << "pic.bmp"
                               << "bmp"_qba;
    QTest::newRow("bare, JPG") << "pic"
                               << "JPG (*.jpg *.jpeg)"
                               << "pic.jpg"
                               << "jpeg"_qba;
    QTest::newRow("bare, PNG") << "pic"
                               << "PNG (*.png)"
                               << "pic.png"
                               << "png"_qba;
    // Under "All (*)" a bare name is expected to get ".all", which no image writer takes, so the
    // save fails and the folder stays empty.
    QTest::newRow("bare, All: no writer") << "pic"
                                          << "All (*)"
                                          << "pic.all" << QByteArray();
    // A suffix that names a writable format is kept in whatever case it was typed, and it decides
    // the format even against the chosen filter.
    QTest::newRow(".PNG kept, PNG whatever the filter") << "PIC.PNG"
                                                        << "BMP (*.bmp)"
                                                        << "PIC.PNG"
                                                        << "png"_qba;
    QTest::newRow(".Jpeg kept") << "pic.Jpeg"
                                << "PNG (*.png)"
                                << "pic.Jpeg"
                                << "jpeg"_qba;
    QTest::newRow(".bmp kept under All") << "pic.bmp"
                                         << "All (*)"
                                         << "pic.bmp"
                                         << "bmp"_qba;
    // ".gif" is not kept as a suffix of its own; the filter's ".png" is appended after it.
    QTest::newRow(".gif gets .png") << "pic.gif"
                                    << "PNG (*.png)"
                                    << "pic.gif.png"
                                    << "png"_qba;
}

void TestSave::savePicture()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);

    // The result is copied before saving so that the file can be compared against it. The window
    // already holds a result here, as the dereference requires.
    const QImage result = *WindowProbe(*window).resultImage();
    // Answers are queued in the order the dialogs are expected to appear: the file dialog, then
    // the message box.
    driver->expect(DialogDriver::chooseFile(path(typed), filter));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Save..."))->trigger();

    QCOMPARE(driver->log().first().title, QStringLiteral("Save Runeprint"));
    // An empty format marks a failing row. Nothing may be left behind, not even a partly written
    // file.
    if (format.isEmpty()) {
        expectMessage("Unable to save file", "Unable to save file: " + shown(path(written)));
        QVERIFY(entries(folder->path()).isEmpty());
        return;
    }
    expectMessage("File Saved", "Successfully saved as " + shown(path(written)));
    QCOMPARE(entries(folder->path()), QStringList(written));
    QCOMPARE(formatOf(path(written)), format);
    const QImage back(path(written), format.constData());
    QCOMPARE(back.size(), result.size());
    // JPEG is lossy, so for it only the size is compared. The other formats are compared pixel by
    // pixel in RGB32, so a difference in stored pixel format does not count.
    if (format != "jpeg")
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32),
                 result.convertToFormat(QImage::Format_RGB32));
}

void TestSave::saveCancelledShowsNothing()
{
    driver->expect(DialogDriver::reject());
    action(QStringLiteral("&Save..."))->trigger();

    // A cancelled dialog is followed by no message box at all.
    QCOMPARE(driver->log().size(), 1);
    QCOMPARE(driver->log().first().className, QStringLiteral("QFileDialog"));
    // The dialog starts in the documents folder.
    const QString documents = WindowProbe(*window).documentsFolder();
    QVERIFY2(QFileInfo(documents).isDir(), qPrintable(documents));
    // For a file dialog the log's text holds the folder it opened in. Canonical paths are compared
    // so that symbolic links or different spellings of the same folder still match.
    QCOMPARE(QFileInfo(driver->log().first().text).canonicalFilePath(),
             QFileInfo(documents).canonicalFilePath());
    QVERIFY(driver->unexpected().isEmpty());
}

void TestSave::saveAfterLoadWritesLoadedPicture()
{
    // Each pixel gets its own colour, so any shift or mix-up shows. For example, (6, 4) is
    // qRgb(180, 160, 55), from 30*6, 40*4 and 255-20*10.
    QImage picture(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(30 * x, 40 * y, 255 - 20 * (x + y)));
    }
    // PNG is lossless, so the loaded picture equals this image exactly.
    QVERIFY(picture.save(path("loaded.png")));

    open(path("loaded.png"));
    // "saved" is a bare name with the BMP filter, so the file is expected as saved.bmp.
    driver->expect(DialogDriver::chooseFile(path("saved"), QStringLiteral("BMP (*.bmp)")));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Save..."))->trigger();

    expectMessage("File Saved", "Successfully saved as " + shown(path("saved.bmp")));
    // The saved picture must equal the loaded one, not the conversion result.
    QCOMPARE(QImage(path("saved.bmp")).convertToFormat(QImage::Format_RGB32), picture);
}

void TestSave::saveIntoMissingFolderFails()
{
    // The parent folder "missing" is never created. The save must fail and must not create it
    // either.
    const QString target = path("missing/pic.png");
    driver->expect(DialogDriver::chooseFile(target));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Save..."))->trigger();

    expectMessage("Unable to save file", "Unable to save file: " + shown(target));
    QVERIFY(!QFileInfo::exists(path("missing")));
}

void TestSave::fullDiskKeepsExistingFile_data()
{
    // entry is the menu text; width 0 keeps the result the window starts with; limit is the file
    // size limit in bytes during the save.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("limit");

    QTest::newRow("picture") << "&Save..."
                             << "keep.png" << 0 << 4096;
    // A page small enough to wait in the stream's buffer until it is flushed.
    QTest::newRow("page") << "Sa&ve HTML..."
                          << "keep.html" << 20 << 1024;
}

void TestSave::fullDiskKeepsExistingFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, limit);
    if (width > 0) {
        convertWith(QStringLiteral("01"), width);
        const qsizetype pageBytes = WindowProbe(*window).resultHtml()->toUtf8().size();
        // The lower bound puts the page well over the row's 1024-byte limit, so it cannot fit. The
        // upper bound keeps the page to the size that the row's comment relies on.
        QVERIFY2(pageBytes > 2048 && pageBytes < 16000, QByteArray::number(pageBytes));
    }
    // Known earlier contents, so that any overwriting, truncation included, can be detected.
    const QByteArray original = "the result saved last time";
    QVERIFY(TestFiles::writeFile(path(name), original));

    // The full name is given and the file exists, so three dialogs follow in turn: the file
    // dialog, its replace question and the message box.
    driver->expect(DialogDriver::chooseFile(path(name)));
    driver->expect(DialogDriver::press(QMessageBox::Yes)); // the dialog's replace question
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    {
        // The limit is held only while the save runs; its scope ends before the file is read back.
        // Where the limit cannot be set, the test skips instead of passing.
        FileSizeLimit full(limit);
        if (!full.isActive())
            QSKIP("the file size limit cannot be set here");
        action(entry)->trigger();
    }

    expectMessage("Unable to save file", "Unable to save file: " + shown(path(name)));
    QCOMPARE(contents(path(name)), original);
    // The folder holds only the original file, so no partly written file is left beside it.
    QCOMPARE(entries(folder->path()), QStringList(name));
#else
    QSKIP("needs a per-process file size limit");
#endif
}

void TestSave::abortKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    // label tells the save's progress dialog apart from any other progress dialog in the window.
    QTest::addColumn<QString>("label");

    QTest::newRow("picture") << "&Save..."
                             << "keep.png"
                             << "Saving runeprint...";
    QTest::newRow("page") << "Sa&ve HTML..."
                          << "keep.html"
                          << "Saving HTML...";
}

// A save that takes long shows its progress dialog; Abort there leaves the file that was there
// byte for byte, and no box says it was saved.
void TestSave::abortKeepsTheOldFile()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, label);
    // Width 1000 on the built-in picture: a picture of thousands of lines and a page of several
    // pieces, each written with the dialog up from the start, whatever the machine's speed.
    convertWith(QStringLiteral("01"), 1000);
    // The progress dialog shows at once rather than after a delay. The guard sets 50 back on every
    // way out of the test, a failed check included.
    ModalProgress::setShowAfter(0);
    const auto restore = qScopeGuard([] { ModalProgress::setShowAfter(50); });
    const QByteArray original = "saved last time";
    QVERIFY(TestFiles::writeFile(path(name), original));

    QTimer canceller;
    bool cancelled = false;
    // With a zero interval, the timer fires whenever events are processed, so it also runs while
    // the save's modal progress dialog processes events.
    connect(&canceller, &QTimer::timeout, this, [&] {
        for (QProgressDialog *dialog : window->findChildren<QProgressDialog *>()) {
            // Only a visible dialog with the save's label is cancelled, and only once; the flag
            // also proves the dialog appeared.
            if (dialog->labelText() == label && dialog->isVisible() && !cancelled) {
                dialog->cancel();
                cancelled = true;
            }
        }
    });
    canceller.start(0);
    driver->expect(DialogDriver::chooseFile(path(name)));
    driver->expect(DialogDriver::press(QMessageBox::Yes)); // the dialog's replace question
    // Control returns here only after the save has ended, whether it finished or was aborted.
    action(entry)->trigger();
    canceller.stop();

    QVERIFY(cancelled);
    // Both queued answers were used, so the file was chosen and the replacement confirmed, which
    // means the save really started before Abort.
    QCOMPARE(driver->pendingHandlers(), 0);
    // Abort must end the save silently: no success box and no failure box.
    for (const DialogDriver::Seen &seen : driver->log())
        QVERIFY2(seen.title != QLatin1String("File Saved") &&
                     seen.title != QLatin1String("Unable to save file"),
                 qPrintable(seen.title));
    // The old file is intact byte for byte and no other file was left in the folder.
    QCOMPARE(contents(path(name)), original);
    QCOMPARE(entries(folder->path()), QStringList(name));
}

void TestSave::completedNameAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("yes replaces") << true;
    QTest::newRow("no keeps the file and says nothing") << false;
}

void TestSave::completedNameAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    const QByteArray original = "an earlier picture";
    // pic.png already exists, but the name typed below is only "pic".
    QVERIFY(TestFiles::writeFile(path("pic.png"), original));

    // The PNG filter completes "pic" to "pic.png", which is the existing file.
    driver->expect(DialogDriver::chooseFile(path("pic"), QStringLiteral("PNG (*.png)")));
    driver->expect(DialogDriver::press(replace ? QMessageBox::Yes : QMessageBox::No));
    // The Ok box comes only after a replace. After No, nothing else may appear.
    if (replace)
        driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Save..."))->trigger();

    QVERIFY(driver->log().size() >= 2);
    // The replace question is the second dialog seen, after the file dialog, and its text names
    // the completed file.
    const DialogDriver::Seen &question = driver->log().at(1);
    QCOMPARE(question.title, QStringLiteral("Save Runeprint"));
    QCOMPARE(question.text, QStringLiteral("pic.png already exists.\nDo you want to replace it?"));
    // Plain text, so a file name is never read as markup.
    QCOMPARE(question.textFormat, Qt::PlainText);
    if (replace) {
        expectMessage("File Saved", "Successfully saved as " + shown(path("pic.png")));
        QCOMPARE(formatOf(path("pic.png")), "png"_qba);
    } else {
        // After No, only the file dialog and the question were seen, so no message box appeared
        // and the old bytes stay.
        QCOMPARE(driver->log().size(), 2);
        QCOMPARE(contents(path("pic.png")), original);
    }
    QVERIFY(driver->unexpected().isEmpty());
}

void TestSave::saveHtmlBeforeConversion()
{
    // Before any conversion there is no page, so only the error box comes and no file dialog
    // opens.
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("Sa&ve HTML..."))->trigger();

    QCOMPARE(driver->log().size(), 1);
    expectMessage("Save HTML Error", "No runeprint in memory yet! Convert something first.");
}

void TestSave::saveHtmlNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    // ".htm" and ".html" are kept in any case. Any other suffix is treated as part of the name,
    // and ".html" is appended after it.
    QTest::newRow("bare") << "page"
                          << "page.html";
    QTest::newRow(".HTM kept") << "page.HTM"
                               << "page.HTM";
    QTest::newRow(".Html kept") << "page.Html"
                                << "page.Html";
    QTest::newRow(".txt gets .html") << "page.txt"
                                     << "page.txt.html";
}

void TestSave::saveHtmlNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // Width 20 gives a small page, enough to test the names quickly.
    convertWith(QStringLiteral("01"), 20);

    driver->expect(DialogDriver::chooseFile(path(typed)));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("Sa&ve HTML..."))->trigger();

    QCOMPARE(driver->log().first().title, QStringLiteral("Save Runeprint in HTML"));
    expectMessage("File Saved", "Successfully saved as " + shown(path(written)));
    QCOMPARE(entries(folder->path()), QStringList(written));
}

void TestSave::saveHtmlWritesPageUnchanged()
{
    // Characters outside ASCII and the four that the page escapes.
    convertWith(QStringLiteral("Äж€<&\"'"), 30);
    const QString page = *WindowProbe(*window).resultHtml();
    // The euro sign must reach the page, or the UTF-8 check below would prove nothing.
    QVERIFY(page.contains(QStringLiteral("€")));
    // A longer file of the same name must be replaced, not partly overwritten.
    QVERIFY(TestFiles::writeFile(path("page.html"), QByteArray(page.toUtf8().size() * 2, 'x')));

    // The whole existing name is typed, so the file dialog asks about replacing it.
    driver->expect(DialogDriver::chooseFile(path("page.html")));
    driver->expect(DialogDriver::press(QMessageBox::Yes)); // the dialog's replace question
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("Sa&ve HTML..."))->trigger();

    expectMessage("File Saved", "Successfully saved as " + shown(path("page.html")));
    const QByteArray bytes = contents(path("page.html"));
    // The page must start with its doctype, which rules out a byte-order mark before it.
    QVERIFY(bytes.startsWith("<!DOCTYPE HTML")); // no byte-order mark
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(bytes.contains("\xe2\x82\xac")); // the euro sign in UTF-8
    // Byte for byte equal to the page in UTF-8: no line-ending translation, and none of the old,
    // twice-as-long file's tail remains.
    QCOMPARE(bytes, page.toUtf8());
}

void TestSave::saveHtmlUnableToOpen()
{
    convertWith(QStringLiteral("01"), 20);
    const QString target = path("missing/page.html");
    // Opening the same path here gives the exact error text the system reports, which the message
    // box must show.
    QFile probe(target);
    QVERIFY(!probe.open(QIODevice::WriteOnly));

    driver->expect(DialogDriver::chooseFile(target));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("Sa&ve HTML..."))->trigger();

    // Only the file dialog and the error box were seen.
    QCOMPARE(driver->log().size(), 2);
    expectMessage("Unable to open file", probe.errorString());
    QVERIFY(!QFileInfo::exists(path("missing")));
}

void TestSave::dialogsWithoutDocumentsFolderStartAtHome_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Open") << "&Open...";
    QTest::newRow("Save") << "&Save...";
    QTest::newRow("Save HTML") << "Sa&ve HTML...";
}

// A missing documents folder must not open its parent with "Documents" as the file name.
void TestSave::dialogsWithoutDocumentsFolderStartAtHome()
{
    QFETCH(QString, entry);
    // rmdir removes only an empty folder, so the check fails if Documents holds anything. The
    // guard makes the folder again at the end.
    const QDir home = QDir::home();
    QVERIFY(home.rmdir(QStringLiteral("Documents")));
    const auto restore = qScopeGuard([home] { home.mkdir(QStringLiteral("Documents")); });
    // The window is built again so that it starts without the documents folder.
    buildWindow();
    showWindow();
    // The page entry opens its dialog only once a page exists.
    if (entry == QLatin1String("Sa&ve HTML..."))
        convertWith(QStringLiteral("01"), 10);

    driver->expect(DialogDriver::reject());
    action(entry)->trigger();

    QCOMPARE(driver->log().size(), 1);
    const DialogDriver::Seen &dialog = driver->log().first();
    QCOMPARE(dialog.className, QStringLiteral("QFileDialog"));
    // The dialog starts in the home folder with an empty name field.
    QCOMPARE(QFileInfo(dialog.text).canonicalFilePath(), home.canonicalPath());
    QCOMPARE(dialog.fileName, QString());
}

void TestSave::saveDialogsProposePictureName_data()
{
    QTest::addColumn<QString>("picture"); // opened from this file; empty: pasted
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("proposed");

    // Only the last suffix is replaced: "holiday.2024.jpg" is expected as "holiday.2024.png", not
    // "holiday.png".
    QTest::newRow("picture") << "holiday.2024.jpg"
                             << "&Save..."
                             << "holiday.2024.png";
    QTest::newRow("page") << "holiday.2024.jpg"
                          << "Sa&ve HTML..."
                          << "holiday.2024.html";
    QTest::newRow("pasted picture: no name") << ""
                                             << "&Save..."
                                             << "";
}

void TestSave::saveDialogsProposePictureName()
{
    QFETCH(QString, picture);
    QFETCH(QString, entry);
    QFETCH(QString, proposed);
    QImage plain(8, 6, QImage::Format_RGB32);
    plain.fill(Qt::darkGreen);
    // An empty picture column means pasting. The window must be active so that Ctrl+V reaches its
    // shortcut.
    if (picture.isEmpty()) {
        QApplication::clipboard()->setImage(plain);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        // The paste worked if the source picture has the clipboard image's 8 by 6 size.
        QCOMPARE(WindowProbe(*window).sourceImage()->size(), plain.size());
    } else {
        // Saved as JPEG under the row's .jpg name, then opened through the window.
        QVERIFY(plain.save(path(picture), "JPEG"));
        open(path(picture));
    }
    // Converted in every row, so the page entry has a page to save.
    convertWith(QStringLiteral("01"), 10);

    driver->expect(DialogDriver::reject());
    action(entry)->trigger();

    // The dialog is cancelled, so only its proposed name is checked and nothing is written.
    const DialogDriver::Seen &dialog = driver->log().last();
    QCOMPARE(dialog.className, QStringLiteral("QFileDialog"));
    QCOMPARE(dialog.fileName, proposed);
}

// Within one run, each dialog starts in the folder of the last file opened or saved.
void TestSave::dialogsStartWhereLastFileWas()
{
    QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("pictures")));
    QVERIFY(QDir(folder->path()).mkpath(QStringLiteral("results")));
    const QString pictures = path(QStringLiteral("pictures"));
    const QString results = path(QStringLiteral("results"));
    QImage plain(8, 6, QImage::Format_RGB32);
    plain.fill(Qt::darkGreen);
    QVERIFY(plain.save(pictures + QStringLiteral("/cat.png")));
    // Cancels the dialog of the given entry and returns the canonical folder it started in.
    const auto startedIn = [this](const QString &entry) {
        driver->expect(DialogDriver::reject());
        action(entry)->trigger();
        return QFileInfo(driver->log().last().text).canonicalFilePath();
    };
    const auto canonical = [](const QString &folderPath) {
        return QFileInfo(folderPath).canonicalFilePath();
    };

    // Opening from "pictures" makes both the save and the open dialog start there.
    open(pictures + QStringLiteral("/cat.png"));
    QCOMPARE(startedIn(QStringLiteral("&Save...")), canonical(pictures));
    QCOMPARE(startedIn(QStringLiteral("&Open...")), canonical(pictures));

    // A save that fails leaves the start where it was; one that works moves it.
    driver->expect(DialogDriver::chooseFile(path(QStringLiteral("missing/cat.png"))));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Save..."))->trigger();
    // The save into the missing folder failed, so the open dialog still starts in "pictures".
    QCOMPARE(startedIn(QStringLiteral("&Open...")), canonical(pictures));
    // A page is needed for the HTML save that follows.
    convertWith(QStringLiteral("01"), 10);
    driver->expect(DialogDriver::chooseFile(results + QStringLiteral("/cat.html")));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("Sa&ve HTML..."))->trigger();
    QVERIFY(QFileInfo::exists(results + QStringLiteral("/cat.html")));
    // A successful HTML save moves the start folder of both the open and the picture save dialog
    // to "results".
    QCOMPARE(startedIn(QStringLiteral("&Open...")), canonical(results));
    QCOMPARE(startedIn(QStringLiteral("&Save...")), canonical(results));
    QCOMPARE(driver->unexpected().size(), 0);
}

void TestSave::namesInMessagesAreText_data()
{
    QTest::addColumn<QString>("entry");
    // An empty folderName saves straight into the test folder, after making the folders that the
    // name's slashes imply.
    QTest::addColumn<QString>("folderName"); // "missing" for a folder that is not there
    QTest::addColumn<QString>("title");

    QTest::newRow("picture saved") << "&Save..."
                                   << ""
                                   << "File Saved";
    QTest::newRow("picture not saved") << "&Save..."
                                       << "missing"
                                       << "Unable to save file";
    QTest::newRow("page saved") << "Sa&ve HTML..."
                                << ""
                                << "File Saved";
}

// A file named "<h1><font color=red>x</font></h1>.png" (its slashes making folders of its
// first parts) is named in the message as typed, not as a red heading.
void TestSave::namesInMessagesAreText()
{
    QFETCH(QString, entry);
    QFETCH(QString, folderName);
    QFETCH(QString, title);
    const QString marked = QStringLiteral("<h1><font color=red>x</font></h1>.png");
    // Empty folderName: the marked name itself. "missing": the marked name under a folder that
    // does not exist, so the save fails.
    QString target = path(folderName.isEmpty() ? marked : folderName + QLatin1Char('/') + marked);
    if (folderName.isEmpty())
        QVERIFY(QDir(folder->path()).mkpath(QFileInfo(marked).path()));
    if (entry == QLatin1String("Sa&ve HTML...")) {
        convertWith(QStringLiteral("01"), 10);
        // A page keeps no ".png" suffix, so ".html" is appended, as saveHtmlNames expects for
        // other suffixes.
        target += QStringLiteral(".html");
    }
    driver->expect(DialogDriver::chooseFile(target));
    driver->expect(DialogDriver::press(QMessageBox::Ok));

    action(entry)->trigger();

    // Exactly the file dialog and one message box.
    QCOMPARE(driver->log().size(), 2);
    const DialogDriver::Seen &box = driver->log().last();
    QCOMPARE(box.title, title);
    // The text ends with the name as typed, in native separators, so nothing in it was turned into
    // markup.
    QVERIFY2(box.text.endsWith(shown(target)), qPrintable(box.text));
    QCOMPARE(box.textFormat, Qt::PlainText);
}

void TestSave::saveOverFileInLockedFolder_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");

    QTest::newRow("picture") << "&Save..."
                             << "pic.png";
    QTest::newRow("page") << "Sa&ve HTML..."
                          << "page.html";
}

// A folder that takes no new file, holding a file that may be written: the file is saved over
// in place.
void TestSave::saveOverFileInLockedFolder()
{
#ifdef Q_OS_UNIX
    // Folder permissions do not bind root, so as root the row runs in a child process and its
    // result stands for this one.
    if (geteuid() == 0) {
        rerunAsUnprivilegedUser();
        return;
    }
    QFETCH(QString, entry);
    QFETCH(QString, name);
    // The page entry needs a conversion first.
    if (name.endsWith(QLatin1String(".html")))
        convertWith(QStringLiteral("01"), 20);
    const QString locked = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    const QString target = locked + QLatin1Char('/') + name;
    QVERIFY(TestFiles::writeFile(target, "saved last time"));
    // The owner may list and enter the folder but may not add files to it.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Write permission is given back on every way out, so the test folder can be removed
    // afterwards.
    const auto unlock = qScopeGuard([&locked] {
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });
    // If a new file can still be made here, the folder does not refuse new files for this user,
    // and the test cannot show anything.
    if (TestFiles::writeFile(locked + QStringLiteral("/new"), "x"))
        QSKIP("this user makes files in folders without write permission");

    driver->expect(DialogDriver::chooseFile(target));
    driver->expect(DialogDriver::press(QMessageBox::Yes)); // the dialog's replace question
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(entry)->trigger();

    expectMessage("File Saved", "Successfully saved as " + shown(target));
    // The folder still holds only the one file, so the save wrote in place and left nothing beside
    // it.
    QCOMPARE(entries(locked), QStringList(name));
    const WindowProbe probe(*window);
    // The page is compared byte for byte; the picture is compared pixel by pixel in RGB32.
    if (name.endsWith(QLatin1String(".html")))
        QCOMPARE(contents(target), probe.resultHtml()->toUtf8());
    else
        QCOMPARE(QImage(target, "PNG").convertToFormat(QImage::Format_RGB32),
                 probe.resultImage()->convertToFormat(QImage::Format_RGB32));
#else
    QSKIP("needs folder permissions as on Unix");
#endif
}

// Folder permissions do not bind root, so as root the row runs again as "nobody" (user and
// group 65534), whose test folders are its own in the temporary folder.
void TestSave::rerunAsUnprivilegedUser()
{
    // setpriv is looked up on the search path; without it the row skips.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        QSKIP("running as root, for whom folder permissions do not apply, without setpriv to "
              "run the test as an unprivileged user");
    // "function:tag" is the QTest command-line form that runs a single row, for example
    // "saveOverFileInLockedFolder:picture".
    const QString row =
        QStringLiteral("%1:%2").arg(QString::fromLatin1(QTest::currentTestFunction()),
                                    QString::fromLatin1(QTest::currentDataTag()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Root's own folders are out of that user's reach.
    environment.insert(QStringLiteral("HOME"), QDir::tempPath());
    // XDG_RUNTIME_DIR is dropped too, so the child does not look in that folder of root's.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Merged channels let one read collect the child's test log and any error output for the
    // failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv switches the real and effective user and group ids, clears supplementary groups and
    // runs this same test program with only the row.
    child.start(setpriv,
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), row});
    // The child gets up to two minutes to finish.
    QVERIFY2(child.waitForFinished(120000), qPrintable(child.errorString()));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
    // A skip in the child becomes a skip here, with the child's output as the reason.
    if (output.contains("SKIP   : "))
        QSKIP(output.constData());
    // QTest prints a passing row as, for example, "PASS   :
    // TestSave::saveOverFileInLockedFolder(picture)". This line must appear in the output.
    const QByteArray passed = QByteArray("PASS   : TestSave::") + QTest::currentTestFunction() +
                              '(' + QTest::currentDataTag() + ')';
    QVERIFY2(output.contains(passed), output.constData());
}

// QTEST_MAIN makes main() create the application object and run every test slot. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSave)
#include "tst_save.moc"
