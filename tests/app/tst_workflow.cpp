/*
 * Drives the converter's main window the way a user does and checks both what it shows and what it
 * holds. Each test gets a new window and a DialogDriver from init(). Steps queue their answers on
 * the driver before they trigger an action or press a button, since the dialogs those calls open
 * are answered before the calls return; the driver logs every dialog it sees. WindowProbe reads
 * the window's images, texts and conversion settings, and state() gathers these, together with the
 * visible widgets, into a WindowState that verifySame compares field by field. Test pictures are
 * built in memory and written into a temporary folder, where the file dialog can choose them.
 */
#include "dialogdriver.h"
#include "resultpixmap.h"
#include "runeprintconverter.h"
#include "testenvironment.h"
#include "windowprobe.h"

#include <QAction>
#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// The title when no picture size is known; with a picture, " - WxH pixels" is appended, as startUp
// checks.
const QString appTitle = QStringLiteral("RUNEPRINT Converter v1.11");

// A GIF of 3 x 2 pixels with a palette of six colours: red, green, blue on the first row,
// white, black and (10, 20, 30) on the second.
const QByteArray paletteGif = QByteArray::fromHex(
    "47494638396103000200f205000000000a141eff000000ff000000ffffffff00000000000021f90400000000002c"
    "000000000300020000030428430591003b");

// Builds the same six colours as paletteGif in RGB32; pixel i goes to column i % 3 and row i / 3,
// so i = 5 lands at (2, 1) with (10, 20, 30).
QImage paletteReference()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    const QRgb pixels[] = {qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                           qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(10, 20, 30)};
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, pixels[i]);
    return picture;
}

// Encodes into memory through a QBuffer, so a test picture needs no file until writeFile puts it
// in the temporary folder.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A small real JPEG whose frame header is changed to claim the given size. The scan data
// stays that of the small picture, so the decoder fills the rest in gray: a cheap file that
// decodes to a picture of the claimed size.
QByteArray jpegClaiming(int width, int height)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(QColor(10, 120, 200));
    QByteArray bytes = encoded(small, "JPEG");
    // Walks the segments from offset 2, just past the start-of-image marker; at + 9 < size keeps
    // every byte up to the end of the width field inside the array.
    for (int at = 2; at + 9 < bytes.size();) {
        const auto marker = uchar(bytes[at + 1]);
        // 0xc0 marks the baseline start-of-frame segment: after two marker bytes and two length
        // bytes comes one precision byte, so the height sits at at + 5 and the width at at + 7,
        // both big-endian 16-bit, which is why the sizes must stay under 65536.
        if (marker == 0xc0) {
            qToBigEndian<quint16>(quint16(height), bytes.data() + at + 5);
            qToBigEndian<quint16>(quint16(width), bytes.data() + at + 7);
            return bytes;
        }
        // The length field counts itself and the payload but not the marker, so the next segment
        // starts 2 + length bytes on.
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    // Empty when no baseline frame header is found.
    return {};
}

// Scans the log in the order the dialogs appeared and returns the text of the first one of that
// class, or an empty string when there is none.
QString firstDialogText(const QList<DialogDriver::Seen> &log, const QString &className)
{
    for (const DialogDriver::Seen &seen : log) {
        if (seen.className == className)
            return seen.text;
    }
    return {};
}

} // namespace

// The compiled-in resources are registered more than once (at load time and by the test
// environment); these take every registration away and put them back, so that a window can be
// built whose default picture cannot be read.
static int withdrawResources()
{
    int withdrawn = 0;
    // Unregisters until the default picture can no longer be found, at most 8 times, so the loop
    // ends even if the picture stays visible.
    while (QFile::exists(QStringLiteral(":/default.jpg")) && withdrawn < 8) {
        Q_CLEANUP_RESOURCE(runeprint);
        ++withdrawn;
    }
    // The count goes to restoreResources, which registers exactly as many times again.
    return withdrawn;
}

static void restoreResources(int withdrawn)
{
    // Registers once per withdrawal; with 0 it does nothing.
    while (withdrawn-- > 0)
        Q_INIT_RESOURCE(runeprint);
}

// Everything the user can see of the window's pictures and results, and what it holds.
struct WindowState
{
    // An empty optional means the probe had no image at all, which differs from holding a null
    // QImage, as the failed-conversion tests check.
    std::optional<QImage> source, working, result;
    std::optional<QString> html, ascii;
    // What the widgets show: the window title, the result label's text and the text page's plain
    // text.
    QString title, resultText, textPage;
    // Pixmaps are turned into QImage, so snapshots compare pixel by pixel.
    QImage preview, resultPixmap;
    // The index of displayArea's current page: 0 for the pictures and 1 for the text page, as
    // asciiOutputFlipsPage checks.
    int page = 0;
};

class TestWorkflow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test function and every data row, so each one starts from a freshly built
    // window showing the default picture, with a driver whose log is empty.
    void init();
    // Restores the default pixmap maker that resultStates replaces, then destroys the window while
    // the driver still exists, and only then requires that the driver saw no dialog that nobody
    // asked for.
    void cleanup();

    void startUp();
    void resultStates_data();
    void resultStates();

    void openCancelled();
    void openUnreadable_data();
    void openUnreadable();
    void openFormats_data();
    void openFormats();
    void openSameFileTwice();
    void openLargePicture();
    void openAfterConversionKeepsTexts();
    void openWithEffectsOn_data();
    void openWithEffectsOn();

    void convertReplacesResults();
    void settingsWaitForConvert();
    void convertTooWide();
    void abortPictureConversion();

    void invertTwice();
    void grayscaleOnOff();
    void effectOrder_data();
    void effectOrder();
    void asciiOutputFlipsPage();
    void textFontFollowsConversion();

    void customColourStart_data();
    void customColourStart();
    void customColourCancelled();
    void customColourReachesResults();

private:
    // Finds a child by object name and type; yields null when none matches.
    template <typename T> T *widget(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QAction *action(const QString &text) const;
    WindowState state() const;
    void verifySame(const WindowState &before, const WindowState &after) const;
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    void open(const QString &path);
    void openExpectingFailure(const QString &path);
    void convert();
    void convertTooWideExpectingBox();
    void chooseBackground(const QString &text);

    QTemporaryDir folder;
    std::unique_ptr<DialogDriver> driver;
    std::unique_ptr<RuneprintConverter> window;
};

void TestWorkflow::initTestCase()
{
    TestEnvironment::prepare();
    QVERIFY(folder.isValid());
}

void TestWorkflow::init()
{
    driver = std::make_unique<DialogDriver>();
    window = std::make_unique<RuneprintConverter>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestWorkflow::cleanup()
{
    ResultPixmap::setMaker(nullptr);
    window.reset();
    if (driver)
        QVERIFY2(driver->unexpected().isEmpty(), "a dialog opened that the test did not expect");
    driver.reset();
}

// Matches the action's full text, mnemonic ampersand included, and returns the first match, or
// null when there is none.
QAction *TestWorkflow::action(const QString &text) const
{
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (QAction *candidate : actions) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Copies what the probe exposes into a snapshot, so later changes in the window leave it as it is;
// images and texts that are missing stay as empty optionals.
WindowState TestWorkflow::state() const
{
    const WindowProbe probe(*window);
    WindowState seen;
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

// Compares every field. A failed QCOMPARE returns from this helper only, so the calling test goes
// on, though it is already marked failed.
void TestWorkflow::verifySame(const WindowState &before, const WindowState &after) const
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

// Writes into the test's temporary folder; returns an empty path when the file cannot be opened or
// when fewer bytes than given are written.
QString TestWorkflow::writeFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The answer is queued before trigger(), because the file dialog is shown and answered inside that
// call.
void TestWorkflow::open(const QString &path)
{
    driver->expect(DialogDriver::chooseFile(path));
    action(QStringLiteral("&Open..."))->trigger();
}

// Opens a file that cannot be read, expecting the loader's box and leaving every visible and
// held state as it was.
void TestWorkflow::openExpectingFailure(const QString &path)
{
    const WindowState before = state();
    // Queued in the order the dialogs appear: first the file dialog, then the error box.
    driver->expect(DialogDriver::chooseFile(path));
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    action(QStringLiteral("&Open..."))->trigger();

    const QList<DialogDriver::Seen> &log = driver->log();
    // Two entries hold only when no dialog opened earlier in the test, because the log keeps
    // everything seen since init().
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[1].className, QStringLiteral("QMessageBox"));
    QCOMPARE(log[1].title, QStringLiteral("RUNEPRINT Converter"));
    QCOMPARE(log[1].text, QStringLiteral("Unable to load %1.").arg(path));
    // Nothing may change: the images, texts, title, widgets and page are all compared with the
    // earlier snapshot.
    verifySame(before, state());
}

void TestWorkflow::convert()
{
    widget<QPushButton>("convertButton")->click();
}

// Converts a small flat picture 3000 cells wide in the largest font: the runeprint picture
// would be far wider than any picture may be, while the page and the text stay cheap.
void TestWorkflow::convertTooWideExpectingBox()
{
    QImage flat(100, 10, QImage::Format_RGB32);
    flat.fill(qRgb(40, 80, 120));
    open(writeFile(QStringLiteral("flat.png"), encoded(flat, "PNG")));
    widget<QSpinBox>("imagewidthSpinBox")->setValue(3000);
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(5);
    // The error box is expected from convert(); the file choice was queued by open().
    driver->expect(DialogDriver::press(QMessageBox::Ok));
    convert();
}

// Chooses a background entry the way the user does: the entry becomes current and the combo
// box reports it as activated, also when it was current already.
void TestWorkflow::chooseBackground(const QString &text)
{
    // setCurrentIndex does not emit activated, which QComboBox sends only for user choices, so the
    // signal is sent by hand; this also repeats a choice of the entry that is already current,
    // where currentIndexChanged would stay silent.
    auto *combo = widget<QComboBox>("bgcolourComboBox");
    const int index = combo->findText(text);
    // Fails the test when the entry's text is not in the list.
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void TestWorkflow::startUp()
{
    const WindowProbe probe(*window);
    const QImage defaultPicture(QStringLiteral(":/default.jpg"));
    // The sizes below follow from this one: the preview is 175 wide, and 355 * 175 / 500 = 124.25
    // is cut to 124.
    QCOMPARE(defaultPicture.size(), QSize(500, 355));

    QVERIFY(probe.sourceImage());
    QCOMPARE(probe.sourceImage()->format(), QImage::Format_RGB32);
    // The stored source is RGB32, whatever the file's own format.
    QCOMPARE(*probe.sourceImage(), defaultPicture.convertToFormat(QImage::Format_RGB32));
    // With no effect on, the working and result images start as copies of the source.
    QCOMPARE(*probe.workingImage(), *probe.sourceImage());
    QCOMPARE(*probe.resultImage(), *probe.sourceImage());
    // No conversion has run yet, so neither text result exists.
    QVERIFY(!probe.resultHtml());
    QVERIFY(!probe.resultAscii());

    QCOMPARE(widget<QLabel>("originalView")->pixmap().size(), QSize(175, 124));
    const QPixmap shown = widget<QLabel>("resultView")->pixmap();
    // The result label shows the result at full size, unscaled.
    QCOMPARE(shown.size(), QSize(500, 355));
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), *probe.resultImage());
    QCOMPARE(window->windowTitle(), QStringLiteral("RUNEPRINT Converter v1.11 - 500x355 pixels"));
    QCOMPARE(widget<QTextEdit>("textArea")->toPlainText(),
             QStringLiteral("Convert an image to display the runeprint here."));
    QCOMPARE(widget<QStackedWidget>("displayArea")->currentIndex(), 0);
}

void TestWorkflow::resultStates_data()
{
    // Each row reaches the result label without a picture by a different way, with the text the
    // label must show instead.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");

    QTest::newRow("absent: default picture unreadable")
        << "absent"
        << "The converted runeprint will show up here.";
    QTest::newRow("null: failed conversion, then a refresh")
        << "null"
        << "Error: No converted image in memory.";
    QTest::newRow("too large for a pixmap")
        << "too large"
        << "Error: Not enough memory available to display runeprint.\n"
           "Please decrease conversion width.";
}

void TestWorkflow::resultStates()
{
    QFETCH(QString, how);
    QFETCH(QString, text);

    // The old window is destroyed before the resources are withdrawn; the new one then loads its
    // default picture while that picture cannot be found, and reports this in a box.
    if (how == QLatin1String("absent")) {
        window.reset();
        const int withdrawn = withdrawResources();
        driver->expect(DialogDriver::press(QMessageBox::Ok));
        window = std::make_unique<RuneprintConverter>();
        // Registered again right after construction, so that later tests and rows can read the
        // default picture.
        restoreResources(withdrawn);
        QCOMPARE(driver->log().size(), 1);
        QCOMPARE(driver->log()[0].text, QStringLiteral("Unable to load :/default.jpg."));
        const WindowProbe probe(*window);
        // A failed load leaves all three images absent, not null.
        QVERIFY(!probe.sourceImage() && !probe.workingImage() && !probe.resultImage());
        // A failed load refreshes nothing; the next refresh tells what there is.
        action(QStringLiteral("&Invert"))->trigger();
        QVERIFY(!probe.workingImage());
        QVERIFY(widget<QLabel>("originalView")->pixmap().isNull());
    } else if (how == QLatin1String("null")) {
        // A conversion too wide to draw leaves a null result image; Invert then makes the display
        // refresh with it.
        convertTooWideExpectingBox();
        action(QStringLiteral("&Invert"))->trigger();
        const WindowProbe probe(*window);
        QVERIFY(probe.resultImage() && probe.resultImage()->isNull());
    } else {
        const QImage before = *WindowProbe(*window).resultImage();
        // Every result now turns into a null pixmap, which is what happens to a picture too large
        // for one; cleanup() puts the default maker back.
        ResultPixmap::setMaker([](const QImage &) { return QPixmap(); });
        action(QStringLiteral("&Invert"))->trigger();
        // The picture itself stays, so that it can still be saved.
        QCOMPARE(*WindowProbe(*window).resultImage(), before);
    }

    // In every case the label shows only text, and the title loses its size part.
    QCOMPARE(widget<QLabel>("resultView")->text(), text);
    QVERIFY(widget<QLabel>("resultView")->pixmap().isNull());
    QCOMPARE(window->windowTitle(), appTitle);
}

void TestWorkflow::openCancelled()
{
    const WindowState before = state();
    QStringList filters;
    QString selectedFilter;
    // The callback reads the file dialog's filters before rejecting it, since the dialog is gone
    // once trigger() returns.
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
    // trimmed() allows for spaces around the second filter.
    QCOMPARE(filters[1].trimmed(), QStringLiteral("All (*)"));
    // The image filter is the one selected when the dialog opens.
    QCOMPARE(selectedFilter, filters[0]);
    verifySame(before, state());
}

void TestWorkflow::openUnreadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("text named x.png") << "x.png" << QByteArray("not a picture at all\n");
    // Cut inside its headers, before any picture data.
    const QImage photo = QImage(QStringLiteral(":/default.jpg"));
    QTest::newRow("truncated JPEG") << "cut.jpg" << encoded(photo, "JPEG").left(300);
    // A zero-byte file with a picture's extension.
    QTest::newRow("empty file") << "empty.bmp" << QByteArray();
    // 60000 x 60000 pixels would need 13 GiB: refused before that memory is asked for.
    QTest::newRow("decompression bomb") << "bomb.jpg" << jpegClaiming(60000, 60000);
}

void TestWorkflow::openUnreadable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // An empty path means the file could not be written.
    const QString path = writeFile(name, bytes);
    QVERIFY(!path.isEmpty());
    openExpectingFailure(path);
}

void TestWorkflow::openFormats_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");

    const QImage reference = paletteReference();
    // Six colours fit an 8-bit palette exactly, so the indexed PNG must decode to the reference.
    QImage indexed = reference.convertToFormat(QImage::Format_Indexed8);
    QImage transparent = reference.convertToFormat(QImage::Format_ARGB32);
    // Two pixels become fully transparent but keep a colour; the expected picture shows those
    // colours opaque, so loading drops alpha rather than blending with a background.
    transparent.setPixel(1, 0, qRgba(10, 200, 30, 0));
    transparent.setPixel(2, 1, qRgba(250, 128, 4, 0));
    QImage opaqueTransparent = reference;
    opaqueTransparent.setPixel(1, 0, qRgb(10, 200, 30));
    opaqueTransparent.setPixel(2, 1, qRgb(250, 128, 4));

    QTest::newRow("GIF") << "palette.gif" << paletteGif << reference;
    QTest::newRow("8-bit PNG") << "indexed.png" << encoded(indexed, "PNG") << reference;
    QTest::newRow("XPM") << "picture.xpm" << encoded(reference, "XPM") << reference;
    QTest::newRow("BMP") << "picture.bmp" << encoded(reference, "BMP") << reference;
    QTest::newRow("TIFF") << "picture.tiff" << encoded(reference, "TIFF") << reference;
    QTest::newRow("TIFF named .tif") << "picture.tif" << encoded(reference, "TIFF") << reference;
    QTest::newRow("PNG with transparency")
        << "transparent.png" << encoded(transparent, "PNG") << opaqueTransparent;
}

// Loading must give an opaque RGB32 source equal to the expected picture, with the working and
// result images as copies of it.
void TestWorkflow::openFormats()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    const QString path = writeFile(name, bytes);
    QVERIFY(!path.isEmpty());

    open(path);

    const WindowProbe probe(*window);
    // One dialog, the file choice, and no error box.
    QCOMPARE(driver->log().size(), 1);
    QCOMPARE(probe.sourceImage()->format(), QImage::Format_RGB32);
    QCOMPARE(*probe.sourceImage(), expected);
    // Every pixel's alpha must be 255, including the two pixels made transparent in the PNG row.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            QCOMPARE(qAlpha(probe.sourceImage()->pixel(x, y)), 255);
    }
    QCOMPARE(*probe.workingImage(), expected);
    QCOMPARE(*probe.resultImage(), expected);
    QCOMPARE(window->windowTitle(), appTitle + QStringLiteral(" - 3x2 pixels"));
    // The preview is 175 wide, and 2 * 175 / 3 = 116.67 is cut to 116; the result label shows all
    // 3 x 2 pixels.
    QCOMPARE(widget<QLabel>("originalView")->pixmap().size(), QSize(175, 116));
    QCOMPARE(widget<QLabel>("resultView")->pixmap().size(), QSize(3, 2));
}

void TestWorkflow::openSameFileTwice()
{
    const QString path = writeFile(QStringLiteral("twice.png"), encoded(paletteReference(), "PNG"));
    open(path);
    const WindowState once = state();
    // Opening the same file again must change nothing the snapshot covers.
    open(path);
    verifySame(once, state());
    // Two file dialogs and no error box.
    QCOMPARE(driver->log().size(), 2);
}

void TestWorkflow::openLargePicture()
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
    // A square picture gives a square preview of 175 x 175.
    QCOMPARE(widget<QLabel>("originalView")->pixmap().size(), QSize(175, 175));
}

void TestWorkflow::openAfterConversionKeepsTexts()
{
    // Converts the default picture first, so that both text results exist.
    convert();
    const WindowState converted = state();
    QVERIFY(converted.html && converted.ascii);

    const QString path = writeFile(QStringLiteral("next.bmp"), encoded(paletteReference(), "BMP"));
    open(path);

    const WindowState loaded = state();
    // Loading a picture replaces the images but keeps the texts and the text page of the last
    // conversion.
    QCOMPARE(loaded.html, converted.html);
    QCOMPARE(loaded.ascii, converted.ascii);
    QCOMPARE(loaded.textPage, converted.textPage);
    // The result image is the loaded picture until the next conversion.
    QCOMPARE(loaded.result, std::optional<QImage>(paletteReference()));
    QCOMPARE(loaded.title, appTitle + QStringLiteral(" - 3x2 pixels"));
}

void TestWorkflow::openWithEffectsOn_data()
{
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("gray");
    QTest::addColumn<QRgb>("working");

    // For the pixel (10, 20, 30), inversion gives 255 - 10 = 245, then 235 and 225; gray gives (11
    // * 10 + 16 * 20 + 5 * 30) >> 5 = 580 >> 5 = 18.
    QTest::newRow("none") << false << false << qRgb(10, 20, 30);
    QTest::newRow("invert") << true << false << qRgb(245, 235, 225);
    QTest::newRow("grayscale") << false << true << qRgb(18, 18, 18);
    // Inverted first, then made gray: (11 * 245 + 16 * 235 + 5 * 225) >> 5 = 236.
    QTest::newRow("both") << true << true << qRgb(236, 236, 236);
}

// Effects switched on before loading apply to the new picture's working image and preview, while
// the source and result keep the file's colour.
void TestWorkflow::openWithEffectsOn()
{
    QFETCH(bool, invert);
    QFETCH(bool, gray);
    QFETCH(QRgb, working);

    if (invert)
        action(QStringLiteral("&Invert"))->trigger();
    if (gray)
        action(QStringLiteral("&Grayscale"))->trigger();
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    open(writeFile(QStringLiteral("pixel.png"), encoded(picture, "PNG")));

    const WindowProbe probe(*window);
    QCOMPARE(probe.sourceImage()->pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(probe.resultImage()->pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(probe.workingImage()->pixel(0, 0), working);
    // The preview shows the working image.
    QCOMPARE(widget<QLabel>("originalView")->pixmap().toImage().pixel(0, 0), working);
    QCOMPARE(action(QStringLiteral("&Invert"))->isChecked(), invert);
    QCOMPARE(action(QStringLiteral("&Grayscale"))->isChecked(), gray);
}

void TestWorkflow::convertReplacesResults()
{
    // Before any conversion the result is the loaded picture, so a conversion must change it.
    const QImage loaded = *WindowProbe(*window).resultImage();
    convert();
    const WindowState first = state();
    QVERIFY(first.result && first.html && first.ascii);
    QVERIFY(!first.result->isNull());
    QVERIFY(*first.result != loaded);
    QCOMPARE(first.title, appTitle + QStringLiteral(" - %1x%2 pixels")
                                         .arg(first.result->width())
                                         .arg(first.result->height()));
    QCOMPARE(first.resultPixmap.size(), first.result->size());
    QCOMPARE(first.textPage, *first.ascii);
    // The first line of the ASCII text has one character per cell: 130 by default.
    QCOMPARE(first.ascii->section(QLatin1Char('\n'), 0, 0).size(), 130);

    // A narrower width must give a narrower picture, different HTML and 60 characters per line.
    widget<QSpinBox>("imagewidthSpinBox")->setValue(60);
    convert();
    const WindowState second = state();
    QVERIFY(second.result->width() < first.result->width());
    QCOMPARE(second.resultPixmap.size(), second.result->size());
    QVERIFY(*second.html != *first.html);
    QCOMPARE(second.ascii->section(QLatin1Char('\n'), 0, 0).size(), 60);
    QCOMPARE(second.textPage, *second.ascii);
    QCOMPARE(second.title, appTitle + QStringLiteral(" - %1x%2 pixels")
                                          .arg(second.result->width())
                                          .arg(second.result->height()));
}

void TestWorkflow::settingsWaitForConvert()
{
    // Changing the widgets alone must leave the conversion settings as they were; convert() takes
    // the new values over.
    const QMap<QString, QVariant> initial = WindowProbe(*window).conversionSettings();
    widget<QLineEdit>("charactersLine")->setText(QStringLiteral("ab"));
    widget<QRadioButton>("sequenceButton")->setChecked(true);
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(2);
    widget<QSpinBox>("imagewidthSpinBox")->setValue(77);
    chooseBackground(QStringLiteral("Red"));
    QCOMPARE(WindowProbe(*window).conversionSettings(), initial);

    convert();
    const QMap<QString, QVariant> &settings = WindowProbe(*window).conversionSettings();
    QCOMPARE(settings.value(QStringLiteral("characters")).toString(), QStringLiteral("ab"));
    // Choosing the sequence button turns random off.
    QCOMPARE(settings.value(QStringLiteral("random")).toBool(), false);
    // Index 2 of the font size list is 12 points.
    QCOMPARE(settings.value(QStringLiteral("fontsize")).toInt(), 12);
    QCOMPARE(settings.value(QStringLiteral("width")).toInt(), 77);
    QCOMPARE(settings.value(QStringLiteral("background")).value<QColor>(), QColor(255, 0, 0));
    // The new width shows in the text at once: 77 characters in the first line.
    QCOMPARE(WindowProbe(*window).resultAscii()->section(QLatin1Char('\n'), 0, 0).size(), 77);
}

void TestWorkflow::convertTooWide()
{
    convertTooWideExpectingBox();

    // Two dialogs: the file choice from open() and the error box, whose title is checked next.
    QCOMPARE(driver->log().size(), 2);
    QCOMPARE(driver->log()[1].title, QStringLiteral("Unable to convert image"));
    QCOMPARE(widget<QLabel>("resultView")->text(),
             QStringLiteral("Error: Probably ran out of memory, try decreasing \"width\"."));
    QCOMPARE(window->windowTitle(), appTitle);
    const WindowProbe probe(*window);
    // The failed picture is held as a null image, not left absent.
    QVERIFY(probe.resultImage() && probe.resultImage()->isNull());

    // The HTML and text results are still made in full even though the picture failed.
    const QString &html = *probe.resultHtml();
    QVERIFY(html.contains(QLatin1String("<!-- IMAGE ENDS HERE -->")));
    QVERIFY(html.endsWith(QLatin1String("</td></tr></table></body></html>")));
    // SkipEmptyParts drops the empty piece after the final newline, so every remaining line must
    // be 3000 characters long.
    const QStringList lines = probe.resultAscii()->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines)
        QCOMPARE(line.size(), 3000);
    QCOMPARE(widget<QTextEdit>("textArea")->toPlainText(), *probe.resultAscii());
}

void TestWorkflow::abortPictureConversion()
{
    // A flat red picture on black, so that every row of cells shows ink; one character, so
    // that the page and the text do not depend on where the picture stopped.
    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(qRgb(200, 40, 40));
    open(writeFile(QStringLiteral("red.png"), encoded(flat, "PNG")));
    widget<QLineEdit>("charactersLine")->setText(QStringLiteral("X"));
    widget<QSpinBox>("imagewidthSpinBox")->setValue(600);
    // This first conversion runs to the end and gives the reference for the aborted one.
    convert();
    const WindowState complete = state();

    // The progress dialog lets events through once per row after it has appeared; the first
    // chance to cancel it comes then.
    QTimer canceller;
    bool cancelled = false;
    // Checks every progress dialog on each firing but cancels only the one for the picture stage,
    // and only once, as guarded by cancelled.
    connect(&canceller, &QTimer::timeout, this, [&] {
        const QList<QProgressDialog *> dialogs = window->findChildren<QProgressDialog *>();
        for (QProgressDialog *dialog : dialogs) {
            if (dialog->labelText() == QLatin1String("Converting image...") && !cancelled) {
                dialog->cancel();
                cancelled = true;
            }
        }
    });
    // An interval of 0 fires whenever events are processed, including inside the progress dialog's
    // own processing during convert().
    canceller.start(0);
    convert();
    // Stopped right away, so that no later dialog is cancelled.
    canceller.stop();
    QVERIFY(cancelled);

    const WindowState aborted = state();
    // The text and HTML come out the same as in a full run, and the picture keeps its full size;
    // only its drawing stopped early.
    QCOMPARE(aborted.html, complete.html);
    QCOMPARE(aborted.ascii, complete.ascii);
    QCOMPARE(aborted.result->size(), complete.result->size());
    QCOMPARE(aborted.resultPixmap.size(), complete.result->size());

    // The text has one line per row of cells, which gives the height of a cell.
    const int rows = int(complete.ascii->count(QLatin1Char('\n')));
    QVERIFY(rows > 2);
    // The cells are taken to start at y = 1, below a one-pixel border, with another pixel below
    // the last row, hence height - 2.
    const int cellHeight = (complete.result->height() - 2) / rows;
    auto cellRowHasInk = [&](const QImage &picture, int row) {
        // The top-left pixel is border, so its colour is the background.
        const QRgb background = picture.pixel(0, 0);
        for (int y = 1 + row * cellHeight; y < 1 + (row + 1) * cellHeight; ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) != background)
                    return true;
            }
        }
        return false;
    };
    // The full run has ink in its last row; the aborted one has ink in its first row but none in
    // its last.
    QVERIFY(cellRowHasInk(*complete.result, rows - 1));
    QVERIFY(cellRowHasInk(*aborted.result, 0));
    QVERIFY(!cellRowHasInk(*aborted.result, rows - 1));
}

void TestWorkflow::invertTwice()
{
    const WindowState before = state();
    QAction *invert = action(QStringLiteral("&Invert"));
    invert->trigger();
    const WindowState inverted = state();
    QVERIFY(invert->isChecked());
    // The setting follows the action at once, unlike the settings taken from the widgets.
    QVERIFY(WindowProbe(*window).conversionSettings().value(QStringLiteral("invert")).toBool());
    QImage expected = *before.source;
    // InvertRgb flips red, green and blue and leaves alpha as it is.
    expected.invertPixels(QImage::InvertRgb);
    QCOMPARE(*inverted.working, expected);
    QVERIFY(inverted.preview != before.preview);
    QCOMPARE(*inverted.source, *before.source);
    // Only the working image and the preview change; the result and the title wait for a
    // conversion.
    QCOMPARE(*inverted.result, *before.result);
    QCOMPARE(inverted.resultPixmap, before.resultPixmap);
    QCOMPARE(inverted.title, before.title);

    invert->trigger();
    QVERIFY(!invert->isChecked());
    QVERIFY(!WindowProbe(*window).conversionSettings().value(QStringLiteral("invert")).toBool());
    // Turning the effect off again must restore every part of the snapshot.
    verifySame(before, state());
}

void TestWorkflow::grayscaleOnOff()
{
    const WindowState before = state();
    QAction *grayscale = action(QStringLiteral("&Grayscale"));
    grayscale->trigger();
    const QImage gray = *WindowProbe(*window).workingImage();
    QVERIFY(gray != *before.source);
    // Every working pixel must have equal red, green and blue.
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x) {
            const QRgb pixel = gray.pixel(x, y);
            QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
        }
    }
    QVERIFY(WindowProbe(*window).conversionSettings().value(QStringLiteral("grayscale")).toBool());
    QCOMPARE(window->windowTitle(), before.title);
    QCOMPARE(*WindowProbe(*window).resultImage(), *before.result);

    grayscale->trigger();
    // Off again, everything is restored, the preview included.
    verifySame(before, state());
}

void TestWorkflow::effectOrder_data()
{
    QTest::addColumn<QString>("toggles");
    QTest::addColumn<int>("level");

    // I toggles Invert, G toggles Grayscale, on a pixel of red 10, green 20, blue 30.
    QTest::newRow("grayscale") << "G" << 18;
    QTest::newRow("grayscale, then invert") << "GI" << 237;
    QTest::newRow("invert, then grayscale") << "IG" << 236;
    // Grayscale switched off and on again under Invert is rebuilt from the inverted pixel, giving
    // 236, not 237.
    QTest::newRow("grayscale rebuilt under invert") << "GIGG" << 236;
    // With Grayscale off, only the inversion remains: red 245.
    QTest::newRow("grayscale off under invert") << "GIG" << 245;
}

void TestWorkflow::effectOrder()
{
    QFETCH(QString, toggles);
    QFETCH(int, level);

    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    open(writeFile(QStringLiteral("pixel.bmp"), encoded(picture, "BMP")));
    // Toggles apply in the row's order, each character triggering one action.
    for (const QChar toggle : toggles)
        action(toggle == QLatin1Char('I') ? QStringLiteral("&Invert")
                                          : QStringLiteral("&Grayscale"))
            ->trigger();

    const QRgb pixel = WindowProbe(*window).workingImage()->pixel(0, 0);
    QCOMPARE(qRed(pixel), level);
    // A gray level where Grayscale is on; the inverted colour where it is off.
    if (action(QStringLiteral("&Grayscale"))->isChecked())
        QCOMPARE(pixel, qRgb(level, level, level));
    else
        QCOMPARE(pixel, qRgb(245, 235, 225));
}

void TestWorkflow::asciiOutputFlipsPage()
{
    const WindowState before = state();
    QAction *ascii = action(QStringLiteral("&ASCII output"));
    // ASCII output flips to the text page, which before any conversion still shows its placeholder
    // text.
    ascii->trigger();

    WindowState flipped = state();
    QCOMPARE(flipped.page, 1);
    QCOMPARE(flipped.textPage, QStringLiteral("Convert an image to display the runeprint here."));
    QVERIFY(WindowProbe(*window).conversionSettings().value(QStringLiteral("ascii")).toBool());
    // Only the page may differ, so the snapshot's page is set back before the comparison.
    flipped.page = before.page;
    verifySame(before, flipped);

    ascii->trigger();
    QVERIFY(!WindowProbe(*window).conversionSettings().value(QStringLiteral("ascii")).toBool());
    verifySame(before, state());
}

void TestWorkflow::textFontFollowsConversion()
{
    auto *textArea = widget<QTextEdit>("textArea");
    // Choosing 12 points in the list leaves the text area as it is until a conversion.
    widget<QComboBox>("fontsizeComboBox")->setCurrentIndex(2);
    // A refresh without a conversion keeps the size of the last conversion.
    action(QStringLiteral("&Invert"))->trigger();
    // 6 points, the size in use before this test changed the list.
    QCOMPARE(textArea->font().pointSize(), 6);

    convert();
    // After convert(), the text area uses the monospaced family at the converted size.
    QCOMPARE(textArea->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(textArea->font().pointSize(), 12);
}

void TestWorkflow::customColourStart_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("startColour");

    // A step names a background entry to choose; "Custom=#rrggbb" picks that colour in the
    // dialog, "Custom=cancel" cancels it, and "convert" presses "Convert!".
    QTest::newRow("at start-up: the default, not the placeholder") << QStringList() << "#000000";
    QTest::newRow("fixed colour chosen, not converted") << QStringList{"Red"} << "#000000";
    QTest::newRow("fixed colour converted") << QStringList{"Red", "convert"} << "#ff0000";
    QTest::newRow("chosen again after a pick") << QStringList{"Custom=#0c2238"} << "#0c2238";
    QTest::newRow("pick, then a fixed colour converted")
        << QStringList{"Custom=#0c2238", "Blue", "convert"} << "#0000ff";
}

// Runs the steps, then always opens the colour dialog once more and picks #123456; the text logged
// for that last dialog is the colour it started at.
void TestWorkflow::customColourStart()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, startColour);

    int colourDialogs = 0;
    for (const QString &step : steps) {
        if (step == QLatin1String("convert")) {
            convert();
        } else if (step.startsWith(QLatin1String("Custom="))) {
            const QString answer = step.mid(7);
            // A pick or a cancel is queued before the dialog opens inside chooseBackground.
            driver->expect(answer == QLatin1String("cancel")
                               ? DialogDriver::reject()
                               : DialogDriver::pickColour(QColor(answer)));
            chooseBackground(QStringLiteral("Custom..."));
            // Only custom choices open a dialog, so this counts the log entries to expect.
            ++colourDialogs;
        } else {
            chooseBackground(step);
        }
    }
    driver->expect(DialogDriver::pickColour(QColor(QStringLiteral("#123456"))));
    chooseBackground(QStringLiteral("Custom..."));

    const QList<DialogDriver::Seen> &log = driver->log();
    // One entry per custom step plus the final pick; fixed entries and conversions open none.
    QCOMPARE(log.size(), colourDialogs + 1);
    QCOMPARE(log.last().className, QStringLiteral("QColorDialog"));
    QCOMPARE(log.last().text, startColour);
    QCOMPARE(WindowProbe(*window).conversionSettings().value(QStringLiteral("background")),
             QVariant(QColor(QStringLiteral("#123456"))));
    auto *combo = widget<QComboBox>("bgcolourComboBox");
    QCOMPARE(combo->currentText(), QStringLiteral("Custom..."));
    // The picked colour is held as the custom entry's item data.
    QCOMPARE(combo->currentData(), QVariant(QColor(QStringLiteral("#123456"))));
}

void TestWorkflow::customColourCancelled()
{
    // (12, 34, 56) is #0c2238.
    const QColor picked(12, 34, 56);
    driver->expect(DialogDriver::pickColour(picked));
    chooseBackground(QStringLiteral("Custom..."));
    driver->expect(DialogDriver::reject());
    // Both cancels must keep the earlier pick.
    chooseBackground(QStringLiteral("Custom..."));
    driver->expect(DialogDriver::reject());
    chooseBackground(QStringLiteral("Custom..."));

    const QList<DialogDriver::Seen> &log = driver->log();
    QCOMPARE(log.size(), 3);
    // The third dialog still starts at the pick, so the cancels changed nothing.
    QCOMPARE(log[2].text, picked.name());
    QCOMPARE(WindowProbe(*window).conversionSettings().value(QStringLiteral("background")),
             QVariant(picked));
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentData(), QVariant(picked));
}

void TestWorkflow::customColourReachesResults()
{
    const QColor picked(12, 34, 56);
    driver->expect(DialogDriver::pickColour(picked));
    chooseBackground(QStringLiteral("Custom..."));
    convert();

    const WindowProbe probe(*window);
    // The dialog for the pick started at the default black.
    QCOMPARE(firstDialogText(driver->log(), QStringLiteral("QColorDialog")),
             QStringLiteral("#000000"));
    // The border around the cells is pure background.
    QCOMPARE(probe.resultImage()->pixel(0, 0), picked.rgb());
    // The bottom-right corner is border as well.
    QCOMPARE(probe.resultImage()->pixel(probe.resultImage()->width() - 1,
                                        probe.resultImage()->height() - 1),
             picked.rgb());
    // The pick reaches the HTML both as the page background and as the table row's colour, written
    // as #0c2238.
    QVERIFY(probe.resultHtml()->contains(QLatin1String("<body bgcolor=#0c2238 text=white>")));
    QVERIFY(probe.resultHtml()->contains(QLatin1String("<tr bgcolor=\"#0c2238\"><td>")));
    QCOMPARE(widget<QComboBox>("bgcolourComboBox")->currentText(), QStringLiteral("Custom..."));
}

// A full application object is created, since these tests build and show widgets.
QTEST_MAIN(TestWorkflow)
#include "tst_workflow.moc"
