// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefile.h"
#include "testpictures.h"
#include "windowfixture.h"
#include "windowprobe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QtEndian>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace TestPictures;

// Opening pictures: the dialog, formats, unreadable files, large pictures, the effects on a
// new picture, and the other ways in: dropped files and the command line.
class TestOpenPicture : public WindowFixture
{
    Q_OBJECT

private slots:
    // Tests the ways a picture reaches the window: File > Open through a file dialog, files
    // dropped on its widgets, and a path on the command line. A DialogDriver is told in advance
    // how to answer each dialog that opens and logs each one it sees, with its class, title, texts
    // and text formats; tests read that log to count dialogs and check their wording. Most tests
    // take a State snapshot before acting and compare it with verifySame afterwards, so a refused
    // or failed open must leave the window exactly as it was. Drops and the command line are
    // checked against a second window that opened the same file through the menu.
    void openCancelled();
    void openUnreadable_data();
    void openUnreadable();
    void openFormats_data();
    void openFormats();
    void openSameFileTwice();
    void openLargePicture();
    void openHopelesslyWidePicture();
    void openAfterConversionKeepsTexts();
    void openWithEffectsOn_data();
    void openWithEffectsOn();
    void otherWaysOpenAsTheMenuDoes_data();
    void otherWaysOpenAsTheMenuDoes();
    void otherWaysReportUnreadableFiles_data();
    void otherWaysReportUnreadableFiles();
    void dragsOfNoLocalFileRefused_data();
    void dragsOfNoLocalFileRefused();
    void commandLineWithoutPictureKeepsBuiltIn();

private:
    // Queues two answers, the path for the file dialog and Ok for the message box, and checks that
    // both opened in that order.
    void openExpectingFailure(const QString &path);
    // Opens the files in the way a _data row names: "drop on <widget>" drops them there,
    // "command line" starts a new window with the first.
    void openOtherWay(const QString &way, const QStringList &paths);
    // Drags the data onto the middle of the named widget and drops it there, sending each event
    // to the widget under that point; whether the drag was accepted when it entered.
    bool dragAndDrop(const char *widgetName, const QMimeData &data);
};

// The caller owns the returned object; openOtherWay holds it in a unique_ptr. Each path becomes a
// local-file URL, in the order given.
static QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    // File managers give the names as text as well, which text fields would take.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

// Opens a file that cannot be read, expecting the loader's box with the reader's reason and
// leaving every visible and held state as it was.
void TestOpenPicture::openExpectingFailure(const QString &path)
{
    const State before = state();
    // Answers are queued in the order the dialogs open: the file dialog first, then the box.
    driver->expect(DialogDriver::chooseFile(path));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Open..."))->trigger();

    const QList<DialogDriver::Seen> &log = driver->log();
    // Index 0 is the file dialog, index 1 the box.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[1].className, QStringLiteral("QMessageBox"));
    QCOMPARE(log[1].title, QStringLiteral("RUNEPRINT Converter"));
    QCOMPARE(log[1].text, QStringLiteral("Unable to load %1.").arg(path));
    QString reason;
    // Reading the file again gives the reason the box must show word for word; a null picture with
    // an empty reason would fail here.
    QVERIFY(PictureFile::read(path, &reason).isNull());
    QVERIFY(!reason.isEmpty());
    QCOMPARE(log[1].informativeText, reason);
    // A name is shown as it is, never read as markup.
    QCOMPARE(log[1].textFormat, Qt::PlainText);
    QCOMPARE(log[1].informativeFormat, Qt::PlainText);
    verifySame(before, state());
}

void TestOpenPicture::openCancelled()
{
    const State before = state();
    QStringList filters;
    QString selectedFilter;
    // The handler records the filters while the file dialog is still open, then rejects it as the
    // plain reject answer does.
    driver->expect([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (files) {
            filters = files->nameFilters();
            selectedFilter = files->selectedNameFilter();
        }
        DialogDriver::reject()(dialog);
    });
    action(QStringLiteral("&Open..."))->trigger();

    QCOMPARE(driver->log().size(), 1);
    QCOMPARE(driver->log()[0].className, QStringLiteral("QFileDialog"));
    QCOMPARE(driver->log()[0].title, QStringLiteral("Open Image File"));
    // A .tif file is offered under "All (*)" only.
    QCOMPARE(filters.size(), 2);
    QCOMPARE(filters[0], QStringLiteral("Images (*.bmp *.gif *.jpg *.jpeg *.png *.tiff *.xpm)"));
    QCOMPARE(filters[1].trimmed(), QStringLiteral("All (*)"));
    // The Images filter, not "All (*)", is the one selected when the dialog opens.
    QCOMPARE(selectedFilter, filters[0]);
    verifySame(before, state());
}

void TestOpenPicture::openUnreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("text named x.png") << "x.png" << QByteArray("not a picture at all\n");
    // Cut inside its headers, before any picture data.
    const QImage photo = QImage(QStringLiteral(":/default.jpg"));
    // Only the first 300 bytes of an encoded JPEG of the built-in picture are kept.
    QTest::newRow("truncated JPEG") << "cut.jpg" << encoded(photo, "JPEG").left(300);
    QTest::newRow("empty file") << "empty.bmp" << QByteArray();
    // Its slashes make folders of the name's first parts.
    QTest::newRow("name full of markup")
        << "<h1><font color=red>x</font></h1>.png" << QByteArray("not a picture at all\n");
    // 60000 x 60000 pixels would need 13 GiB: refused before that memory is asked for.
    QTest::newRow("decompression bomb") << "bomb.jpg" << jpegClaiming(60000, 60000);
}

void TestOpenPicture::openUnreadable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // For a plain name the parent path is "." and mkpath succeeds without creating anything.
    QVERIFY(QDir(folder->path()).mkpath(QFileInfo(name).path()));
    const QString path = writeFile(name, bytes);
    QVERIFY(!path.isEmpty());
    openExpectingFailure(path);
}

void TestOpenPicture::openFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    const QImage reference = paletteReference();
    // The palette version checks that an 8-bit PNG is still read as the same colours.
    QImage indexed = reference.convertToFormat(QImage::Format_Indexed8);
    QImage transparent = reference.convertToFormat(QImage::Format_ARGB32);
    // Two pixels get alpha 0; the expected picture keeps their colours fully opaque, so the loader
    // must drop alpha rather than blend it away.
    transparent.setPixel(1, 0, qRgba(10, 200, 30, 0));
    transparent.setPixel(2, 1, qRgba(250, 128, 4, 0));
    QImage opaqueTransparent = reference;
    opaqueTransparent.setPixel(1, 0, qRgb(10, 200, 30));
    opaqueTransparent.setPixel(2, 1, qRgb(250, 128, 4));

    QTest::newRow("GIF") << "palette.gif" << paletteGif() << reference;
    QTest::newRow("8-bit PNG") << "indexed.png" << encoded(indexed, "PNG") << reference;
    QTest::newRow("XPM") << "picture.xpm" << encoded(reference, "XPM") << reference;
    QTest::newRow("BMP") << "picture.bmp" << encoded(reference, "BMP") << reference;
    QTest::newRow("TIFF") << "picture.tiff" << encoded(reference, "TIFF") << reference;
    QTest::newRow("TIFF named .tif") << "picture.tif" << encoded(reference, "TIFF") << reference;
    QTest::newRow("PNG with transparency")
        << "transparent.png" << encoded(transparent, "PNG") << opaqueTransparent;
}

void TestOpenPicture::openFormats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const QString path = writeFile(name, bytes);
    QVERIFY(!path.isEmpty());

    open(path);

    const WindowProbe probe(*window);
    // Only the file dialog opened; a readable file shows no box.
    QCOMPARE(driver->log().size(), 1);
    QCOMPARE(probe.sourceImage()->format(), QImage::Format_RGB32);
    QCOMPARE(*probe.sourceImage(), expected);
    // Every pixel must be opaque in RGB32, whatever the file's alpha was.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            QCOMPARE(qAlpha(probe.sourceImage()->pixel(x, y)), 255);
    }
    QCOMPARE(*probe.workingImage(), expected);
    QCOMPARE(*probe.resultImage(), expected);
    QCOMPARE(window->windowTitle(), appTitle + QStringLiteral(" - 3x2 pixels"));
    // A 3x2 picture is wide, so the preview width is fixed at 175 and 175 * 2 / 3 = 116.67
    // truncates to 116.
    QCOMPARE(widget<QLabel>("originalView")->pixmap().size(), QSize(175, 116));
    QCOMPARE(widget<QLabel>("resultView")->pixmap().size(), QSize(3, 2));
}

void TestOpenPicture::openSameFileTwice()
{
    const QString path = writeFile(QStringLiteral("twice.png"), encoded(paletteReference(), "PNG"));
    open(path);
    const State once = state();
    // Opening the same file a second time must change nothing; both file dialogs appear in the
    // log.
    open(path);
    verifySame(once, state());
    QCOMPARE(driver->log().size(), 2);
}

void TestOpenPicture::openLargePicture()
{
    // 100 megapixels take 381 MiB once decoded, more than Qt lets a reader allocate by
    // default; a photograph of that size must still open.
    const QString path = writeFile(QStringLiteral("large.jpg"), jpegClaiming(10000, 10000));
    QVERIFY(!path.isEmpty());
    open(path);

    const WindowProbe probe(*window);
    QCOMPARE(driver->log().size(), 1);
    QCOMPARE(probe.sourceImage()->size(), QSize(10000, 10000));
    QCOMPARE(probe.sourceImage()->format(), QImage::Format_RGB32);
    QCOMPARE(window->windowTitle(), appTitle + QStringLiteral(" - 10000x10000 pixels"));
    // A square picture gives a square preview of the fixed width.
    QCOMPARE(widget<QLabel>("originalView")->pixmap().size(), QSize(175, 175));
}

// 16777215 x 8 pixels in an RLE8 BMP of 1.2 KB gives no row of characters at any width: the
// window refuses it from its header, with that reason, instead of taking seconds and 670 MB
// to decode it.
void TestOpenPicture::openHopelesslyWidePicture()
{
    // A 14-byte file header, a 40-byte info header and a 256-entry palette of 4 bytes each, all
    // zero until filled below.
    QByteArray bytes(14 + 40 + 1024, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The file size counts the two end bytes appended below; the pixel data starts right after the
    // palette, at offset 1078.
    qToLittleEndian<quint32>(quint32(bytes.size() + 2), bytes.data() + 2);
    qToLittleEndian<quint32>(quint32(bytes.size()), bytes.data() + 10);
    // Info header: its size, width 16777215, height 8, one plane, 8 bits per pixel, compression, 2
    // bytes of picture data and 256 palette colours.
    qToLittleEndian<quint32>(40, bytes.data() + 14);
    qToLittleEndian<qint32>(16777215, bytes.data() + 18);
    qToLittleEndian<qint32>(8, bytes.data() + 22);
    qToLittleEndian<quint16>(1, bytes.data() + 26);
    qToLittleEndian<quint16>(8, bytes.data() + 28);
    qToLittleEndian<quint32>(1, bytes.data() + 30); // RLE8
    qToLittleEndian<quint32>(2, bytes.data() + 34);
    qToLittleEndian<quint32>(256, bytes.data() + 46);
    bytes.append("\x00\x01", 2); // end of the picture
    const QString path = writeFile(QStringLiteral("wide.bmp"), bytes);
    QVERIFY(!path.isEmpty());

    const State before = state();
    driver->expect(DialogDriver::chooseFile(path));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Open..."))->trigger();
    const QList<DialogDriver::Seen> &log = driver->log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[1].text, QStringLiteral("Unable to load %1.").arg(path));
    // The reason gives the picture's size and the 3000 width limit it was measured against.
    QCOMPARE(log[1].informativeText,
             QStringLiteral("the picture is 16777215 x 8 pixels, too wide for its height to give "
                            "a row of characters at any width up to 3000"));
    verifySame(before, state());
}

void TestOpenPicture::openAfterConversionKeepsTexts()
{
    convert();
    const State converted = state();
    // A conversion leaves both the HTML and the ASCII text in memory.
    QVERIFY(converted.html && converted.ascii);

    const QString path = writeFile(QStringLiteral("next.bmp"), encoded(paletteReference(), "BMP"));
    open(path);

    const State loaded = state();
    // The texts of the last conversion stay, while the result becomes the newly opened picture and
    // the title its size.
    QCOMPARE(loaded.html, converted.html);
    QCOMPARE(loaded.ascii, converted.ascii);
    QCOMPARE(loaded.textPage, converted.textPage);
    QCOMPARE(loaded.result, std::optional<QImage>(paletteReference()));
    QCOMPARE(loaded.title, appTitle + QStringLiteral(" - 3x2 pixels"));
}

void TestOpenPicture::openWithEffectsOn_data()
{
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("gray");
    QTest::addColumn<QRgb>("working");

    QTest::newRow("none") << false << false << qRgb(10, 20, 30);
    // Inverting (10, 20, 30) gives 255 minus each channel.
    QTest::newRow("invert") << true << false << qRgb(245, 235, 225);
    // (11 * 10 + 16 * 20 + 5 * 30) >> 5 = 580 >> 5 = 18.
    QTest::newRow("grayscale") << false << true << qRgb(18, 18, 18);
    // Inverted first, then made gray: (11 * 245 + 16 * 235 + 5 * 225) >> 5 = 236.
    QTest::newRow("both") << true << true << qRgb(236, 236, 236);
}

void TestOpenPicture::openWithEffectsOn()
{
    QFETCH(bool, invert);
    QFETCH(bool, gray);
    QFETCH(QRgb, working);

    // Effects are switched on before any picture is opened, so the test shows they apply to the
    // new picture.
    if (invert)
        action(QStringLiteral("&Invert"))->trigger();
    if (gray)
        action(QStringLiteral("&Grayscale"))->trigger();
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    open(writeFile(QStringLiteral("pixel.png"), encoded(picture, "PNG")));

    const WindowProbe probe(*window);
    // Source and result keep the file's pixel; only the working picture and the preview carry the
    // effects.
    QCOMPARE(probe.sourceImage()->pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(probe.resultImage()->pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(probe.workingImage()->pixel(0, 0), working);
    QCOMPARE(widget<QLabel>("originalView")->pixmap().toImage().pixel(0, 0), working);
    QCOMPARE(action(QStringLiteral("&Invert"))->isChecked(), invert);
    QCOMPARE(action(QStringLiteral("&Grayscale"))->isChecked(), gray);
}

bool TestOpenPicture::dragAndDrop(const char *widgetName, const QMimeData &data)
{
    const QWidget *named = widget<QWidget>(widgetName);
    // The centre of the named widget is mapped into window coordinates and back into the deepest
    // child found there, so the events reach the widget a real drag would hit.
    const QPoint point = named->mapTo(window.get(), named->rect().center());
    QWidget *under = window->childAt(point);
    if (!under)
        qFatal("nothing under the middle of %s", widgetName);
    const QPoint at = under->mapFrom(window.get(), point);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    // Enter and drop start unaccepted, so only the receiving widget's own accept counts.
    enter.setAccepted(false);
    QApplication::sendEvent(under, &enter);
    // A refused enter ends the drag before any move or drop, as a real drag would.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(under, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(under, &drop);
    return move.isAccepted() && drop.isAccepted();
}

void TestOpenPicture::openOtherWay(const QString &way, const QStringList &paths)
{
    if (way == QLatin1String("command line")) {
        // Only the program name and the first path are passed; startWindow builds the window from
        // these arguments.
        startWindow({QStringLiteral("runeprint"), paths.first()});
        return;
    }
    const std::unique_ptr<QMimeData> data(filesData(paths));
    // The third word of "drop on <widget>" is the widget's object name.
    const QByteArray target = way.section(QLatin1Char(' '), 2).toLatin1();
    // On failure the message names the widget that refused the drag.
    QVERIFY2(dragAndDrop(target.constData(), *data), target.constData());
}

void TestOpenPicture::otherWaysOpenAsTheMenuDoes_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("invert"); // switched on before the picture comes
    QTest::addColumn<int>("files");

    QTest::newRow("dropped on the result") << "drop on resultView" << true << 1;
    QTest::newRow("dropped on the preview") << "drop on originalView" << true << 1;
    // Fields that take dropped text take no file.
    QTest::newRow("dropped on the characters field") << "drop on charactersLine" << true << 1;
    QTest::newRow("dropped on the button") << "drop on convertButton" << false << 1;
    QTest::newRow("three dropped: the first") << "drop on resultView" << false << 3;
    QTest::newRow("named on the command line") << "command line" << false << 1;
}

// The same picture, preview, result and title as File > Open gives, with the effects that are
// on, and nothing asked or said.
void TestOpenPicture::otherWaysOpenAsTheMenuDoes()
{
    QFETCH(QString, way);
    QFETCH(bool, invert);
    QFETCH(int, files);

    QStringList paths;
    for (int i = 0; i < files; ++i) {
        // Each file differs in width (4 + i) and red value, so the title and pixels show that the
        // first file, and only it, was opened.
        QImage picture(4 + i, 3, QImage::Format_RGB32);
        picture.fill(qRgb(10 + i, 20, 30));
        paths.append(writeFile(QStringLiteral("picture%1.png").arg(i), encoded(picture, "PNG")));
    }
    // The menu's result, in a window of its own.
    if (invert)
        action(QStringLiteral("&Invert"))->trigger();
    // The reference result comes from the menu; buildWindow then replaces the window with a fresh
    // one, which gets Invert switched on again so that both start alike.
    open(paths.first());
    const State opened = state();
    buildWindow();
    showWindow();
    if (invert)
        action(QStringLiteral("&Invert"))->trigger();
    // Kept so a drop on the text field can be shown not to have inserted the paths' text.
    const QString characters = widget<QLineEdit>("charactersLine")->text();

    openOtherWay(way, paths);
    // QTRY_COMPARE keeps processing events until the title matches, so an open that completes
    // later is still seen.
    QTRY_COMPARE(window->windowTitle(), opened.title);

    verifySame(opened, state());
    QCOMPARE(widget<QLineEdit>("charactersLine")->text(), characters);
    // The one logged dialog is the reference window's file dialog; the drop or command line opened
    // none.
    QCOMPARE(driver->log().size(), 1); // the menu's file dialog
}

void TestOpenPicture::otherWaysReportUnreadableFiles_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("fifo"); // a named pipe nobody writes to, which would never open

    QTest::newRow("dropped on the result") << "drop on resultView" << false;
    QTest::newRow("dropped on the ASCII page") << "drop on textArea" << false;
    QTest::newRow("named on the command line") << "command line" << false;
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO dropped on the result") << "drop on resultView" << true;
    QTest::newRow("FIFO named on the command line") << "command line" << true;
#endif
}

// The menu's box, over the picture that was there; for the command line the built-in one.
void TestOpenPicture::otherWaysReportUnreadableFiles()
{
    QFETCH(QString, way);
    QFETCH(bool, fifo);
    // A text file the picture reader cannot read.
    QString path = writeFile(QStringLiteral("notes.txt"), "not a picture at all\n");
#ifdef Q_OS_UNIX
    if (fifo) {
        // The FIFO is made beside the text file; mkfifo returns 0 on success.
        path = QFileInfo(path).absolutePath() + QStringLiteral("/fifo");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
#else
    Q_UNUSED(fifo);
#endif
    // The ASCII row switches to the text page first so the drop lands on textArea.
    if (way.contains(QLatin1String("ASCII")))
        action(QStringLiteral("&ASCII output"))->trigger();
    const State before = state();

    // Only the box is expected; no file dialog opens for a drop or a command-line path.
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    openOtherWay(way, {path});
    QTRY_COMPARE(driver->log().size(), 1);

    const DialogDriver::Seen &box = driver->log().first();
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    QCOMPARE(box.title, QStringLiteral("RUNEPRINT Converter"));
    QCOMPARE(box.text, QStringLiteral("Unable to load %1.").arg(path));
    // A FIFO gets this fixed reason; for a regular file the reader's own reason is taken instead.
    QString reason = QStringLiteral("not a picture file but a named pipe (FIFO)");
    if (!fifo)
        PictureFile::read(path, &reason);
    QCOMPARE(box.informativeText, reason);
    // A command line builds a new window, so only its visibility is checked; a drop must leave the
    // old state as it was.
    if (way == QLatin1String("command line"))
        QVERIFY(window->isVisible());
    else
        verifySame(before, state());
    // In every row the source stays the built-in picture.
    QCOMPARE(*WindowProbe(*window).sourceImage(),
             QImage(QStringLiteral(":/default.jpg")).convertToFormat(QImage::Format_RGB32));
}

void TestOpenPicture::dragsOfNoLocalFileRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");

    const QUrl web(QStringLiteral("https://example.org/picture.png"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"));
    // In the rows with URLs the text is empty and set on none; in the text row no URL is set.
    QTest::newRow("web address on the result") << "resultView" << QList<QUrl>{web} << "";
    // A web address first refuses the drag even though a local file follows.
    QTest::newRow("web address first, then a file") << "resultView" << QList<QUrl>{web, file} << "";
    QTest::newRow("text on the result") << "resultView" << QList<QUrl>() << "/tmp/picture.png";
    QTest::newRow("web address on the button") << "convertButton" << QList<QUrl>{web} << "";
}

void TestOpenPicture::dragsOfNoLocalFileRefused()
{
    QFETCH(QString, target);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);

    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    const State before = state();
    QVERIFY(!dragAndDrop(target.toLatin1().constData(), data));
    // A short wait lets any queued handling of the drop run before the state is compared.
    QTest::qWait(20);
    verifySame(before, state());
    QVERIFY(driver->log().isEmpty());
}

void TestOpenPicture::commandLineWithoutPictureKeepsBuiltIn()
{
    const State built = state();
    // Starting with only the program name keeps the built-in picture and opens no dialog.
    startWindow({QStringLiteral("runeprint")});
    verifySame(built, state());
    QVERIFY(driver->log().isEmpty());
}

QTEST_MAIN(TestOpenPicture)
#include "tst_openpicture.moc"
