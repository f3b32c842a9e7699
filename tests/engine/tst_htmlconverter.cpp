// SPDX-License-Identifier: GPL-3.0-or-later
#include "convertersettings.h"
#include "corefixtures.h"
#include "dialogdriver.h"
#include "gridrules.h"
#include "htmlconverter.h"
#include "rowpainter.h"
#include "testpages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>

// The window's settings map for these settings.
static QMap<QString, QVariant> conversionSettings(const QString &characters, int width,
                                                  int fontsize = 12, bool random = false,
                                                  const QColor &background = Qt::black)
{
    // The aggregate takes `random` before `fontsize` and `width`, unlike this helper's parameter
    // order; `toMap()` gives the keyed map the converter reads, from which missingSettingsKeys
    // removes the "characters" key.
    return ConverterSettings{characters, random, fontsize, width, background}.toMap();
}

// What a progress dialog of a conversion looked like, and the values it was given.
struct ProgressSeen
{
    QString label;
    QString cancelText;
    int minimum = 0;
    int maximum = 0;
    int minimumDuration = 0;
    Qt::WindowModality modality = Qt::NonModal;
    // Checked for the title and system-menu hints, and for CustomizeWindowHint, which only the
    // page dialog carries.
    Qt::WindowFlags flags;
    QWidget *parent = nullptr;
    // Every value the bar reported, in order; the other fields are captured once, when the first
    // value arrives.
    QList<int> values;
};

// Watches every progress dialog that opens. Its bar exists once the dialog adds its later
// children, so the bar's valueChanged is caught from the first setValue on; `onValue` may
// press "Abort" there, exactly after the row that set that value.
class ProgressWatcher : public QObject
{
public:
    // Runs after each value is recorded, so the callback already finds that value in `seen`; left
    // empty, the watcher only records.
    std::function<void(QProgressDialog *, int value)> onValue;
    // One record per dialog, in the order their bars were first found.
    QList<ProgressSeen> seen;

    // Filtering on the application sees the events of dialogs created deep inside the converter;
    // the destructor removes the filter so later tests are not routed through a destroyed object.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    // Always returns false, so every event still reaches its target.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QProgressDialog *>(watched);
        // A dialog gets ChildAdded several times; the set keeps it to one record and one
        // connection.
        if (event->type() != QEvent::ChildAdded || !dialog || watchedDialogs.contains(dialog))
            return false;
        auto *bar = dialog->findChild<QProgressBar *>();
        // Early children arrive before the bar exists; returning without marking the dialog lets a
        // later ChildAdded try again.
        if (!bar)
            return false;
        watchedDialogs.insert(dialog);
        // A later dialog may be given the memory of one that is gone.
        connect(dialog, &QObject::destroyed, this,
                [this, dialog] { watchedDialogs.remove(dialog); });
        // The lambda keeps an index, not a reference, because later appends may move the list's
        // storage.
        const qsizetype index = seen.size();
        seen.append(ProgressSeen());
        connect(bar, &QProgressBar::valueChanged, this, [this, dialog, index](int value) {
            ProgressSeen &record = seen[index];
            // The dialog's settings are read at the first value, after the converter has
            // configured it and before it is reset or closed.
            if (record.values.isEmpty()) {
                record.label = dialog->labelText();
                const auto *button = dialog->findChild<QPushButton *>();
                record.cancelText = button ? button->text() : QString();
                record.minimum = dialog->minimum();
                record.maximum = dialog->maximum();
                record.minimumDuration = dialog->minimumDuration();
                record.modality = dialog->windowModality();
                record.flags = dialog->windowFlags();
                record.parent = dialog->parentWidget();
            }
            record.values.append(value);
            if (onValue)
                onValue(dialog, value);
        });
        return false;
    }

private:
    // Keyed by address; the `destroyed` connection removes an entry so a new dialog at the same
    // address is watched afresh.
    QSet<QObject *> watchedDialogs;
};

// A painter that paints nothing, for tables of grids too large to draw one glyph at a time.
class NoPainter : public RowPainter
{
public:
    // hostileSizes installs this so that huge grids exercise only sizes, limits and counts, not
    // drawing.
    void begin(QImage &, const PicturePlan &) override {}
    void paintRow(int, const char32_t *, const QRgb *) override {}
    void end() override {}
};

// What a message box showed when it was answered.
struct BoxSeen
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // noPictureIsReported expects each box to have no parent widget.
    bool parentless = false;
};

class TestHtmlConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noPictureIsReported();
    void refusedPictureIsReported_data();
    void refusedPictureIsReported();
    void progressIsShownOncePerRow();
    void abortKeepsTheRowsDone_data();
    void abortKeepsTheRowsDone();
    void sequenceContinuesFromPictureIntoPage();
    void sameSecondSameRandomCharacters();
    void missingSettingsKeys();
    void hostileSizes_data();
    void hostileSizes();

private:
    // Queues a handler that notes the box and presses Ok.
    void expectBox(DialogDriver &driver, QList<BoxSeen> *boxes);
    // Shown top-level widget passed to every conversion; progress dialogs must report it as their
    // parent.
    QWidget window;
};

// Stops the whole run if the cell font is unusable, since every expected size depends on measured
// cell metrics.
void TestHtmlConverter::initTestCase()
{
    const QString problem = CoreFixtures::cellFontProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    window.resize(400, 300);
    window.show();
}

void TestHtmlConverter::expectBox(DialogDriver &driver, QList<BoxSeen> *boxes)
{
    // Handlers are used first-in, one per modal dialog; a dialog that is not a message box is
    // rejected so it cannot block, while a box is recorded and its Ok pressed.
    driver.expect([boxes](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box) {
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        boxes->append(BoxSeen{box->windowTitle(), box->text(), box->standardButtons(), box->icon(),
                              box->parentWidget() == nullptr});
        box->button(QMessageBox::Ok)->click();
    });
}

void TestHtmlConverter::noPictureIsReported()
{
    DialogDriver driver;
    QList<BoxSeen> boxes;
    expectBox(driver, &boxes);
    expectBox(driver, &boxes);
    // A null picture: two of the three conversions are expected to report with a box, while the
    // page reports through its error page.
    HtmlConverter converter(nullptr, conversionSettings(QStringLiteral("ab"), 10));

    QVERIFY(converter.convertToImage(&window).isNull());
    QCOMPARE(
        converter.convertToHtml(&window),
        TestPages::errorPage(QStringLiteral("#000000"), 4, QStringLiteral("ERROR: NO IMAGE DATA")));
    // Binding the returned temporary to a const reference extends its lifetime to the end of the
    // scope.
    const QString &ascii = converter.convertToAscii(&window);
    QVERIFY(ascii.isEmpty());
    // Empty but not null: the text conversion returns an empty string, not QString().
    QVERIFY(!ascii.isNull());

    QCOMPARE(boxes.size(), 2);
    for (const BoxSeen &box : boxes) {
        QCOMPARE(box.title, QStringLiteral("Unable to convert image"));
        QCOMPARE(box.text, QStringLiteral("Unable to convert: no image set!"));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.icon, QMessageBox::Information);
        QVERIFY(box.parentless);
    }
    // Empty means every modal dialog met a queued handler instead of being rejected as unexpected.
    QVERIFY(driver.unexpected().isEmpty());
}

void TestHtmlConverter::refusedPictureIsReported_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<bool>("memory"); // whether the picture's memory can be had
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("pageRows");

    // 3000 columns of a 26-pixel cell: far past the limit. 0.43 * 3000 / 640 * 480 = 967.5
    // rows of page.
    QTest::newRow("too large") << QSize(640, 480) << 3000 << 32 << true
                               << "size too large (>32768 pixels)" << 967;
    // 0.43 * 10 / 64 * 48 = 3.2 rows of page.
    QTest::newRow("no memory") << QSize(64, 48) << 10 << 12 << false << "size too large for memory"
                               << 3;
}

// A picture that cannot be made is reported in a box before any progress shows; the page and
// the text still come in full.
void TestHtmlConverter::refusedPictureIsReported()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(int, fontsize);
    QFETCH(bool, memory);
    QFETCH(QString, reason);
    QFETCH(int, pageRows);

    DialogDriver driver;
    QList<BoxSeen> boxes;
    expectBox(driver, &boxes);
    QImage picture = CoreFixtures::solidPicture(source.width(), source.height(), qRgb(0, 0, 0));
    ProgressWatcher watcher;
    HtmlConverter converter(&picture, conversionSettings(QStringLiteral("ab"), width, fontsize));
    // An allocator that returns a null image makes every picture allocation fail.
    if (!memory) {
        PictureRenderer noMemory;
        noMemory.setAllocator([](const QSize &, QImage::Format) { return QImage(); });
        converter.setPictureRenderer(noMemory);
    }

    QVERIFY(converter.convertToImage(&window).isNull());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Unable to convert image"));
    QCOMPARE(boxes[0].text, QStringLiteral("Unable to convert: %1!").arg(reason));
    // No progress record means the refusal came before any progress value was set.
    QVERIFY(watcher.seen.isEmpty());

    const QString &page = converter.convertToHtml(&window);
    QVERIFY(page.endsWith(TestPages::tail()));
    // The page holds one "</font>\n" per page row plus one more.
    QCOMPARE(page.count(QLatin1String("</font>\n")), pageRows + 1);
    const QString &ascii = converter.convertToAscii(&window);
    const CellMetrics cell = CellMetrics::measure(fontsize, CellMetrics::screenDpi());
    const qint64 lines =
        GridRules::pictureRows(source.width(), source.height(), width, cell.width(), cell.height());
    QVERIFY(lines > 0);
    // The text ignores the picture's refusal: each of its lines is `width` characters plus a
    // newline, so the "too large" row expects lines × 3001 characters.
    QCOMPARE(ascii.size(), lines * (width + 1));
    QVERIFY(driver.unexpected().isEmpty());
}

void TestHtmlConverter::progressIsShownOncePerRow()
{
    DialogDriver driver;
    QImage source = CoreFixtures::solidPicture(100, 100, qRgb(90, 90, 90));
    ProgressWatcher watcher;
    HtmlConverter converter(&source, conversionSettings(QStringLiteral("ab"), 8));
    const QImage picture = converter.convertToImage(&window);
    converter.convertToHtml(&window);
    converter.convertToAscii(&window);

    const CellMetrics cell = CellMetrics::measure(12, CellMetrics::screenDpi());
    const int rows = int(GridRules::pictureRows(100, 100, 8, cell.width(), cell.height()));
    // The picture is 3 pixels wider and 2 taller than its grid of cells.
    QCOMPARE(picture.size(), QSize(8 * cell.width() + 3, rows * cell.height() + 2));
    QCOMPARE(picture.dotsPerMeterX(), CellMetrics::dotsPerMeter(CellMetrics::screenDpi()));
    // Expected values are 0, 8, 16, …, 8 × rows: the start value, then one step of 8 columns per
    // row, rows + 1 values in all.
    QList<int> perRow;
    for (int row = 0; row <= rows; ++row)
        perRow.append(row * 8);

    // One dialog per conversion, in call order: image, page, text.
    QCOMPARE(watcher.seen.size(), 3);
    const QStringList labels = {QStringLiteral("Converting image..."),
                                QStringLiteral("Converting to HTML..."),
                                QStringLiteral("Converting ASCII image...")};
    const Qt::WindowFlags rowFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    for (int i = 0; i < 3; ++i) {
        const ProgressSeen &seen = watcher.seen[i];
        QCOMPARE(seen.label, labels[i]);
        QCOMPARE(seen.cancelText, QStringLiteral("Abort"));
        QCOMPARE(seen.minimum, 0);
        QCOMPARE(seen.minimumDuration, 50);
        QCOMPARE(seen.modality, Qt::WindowModal);
        QCOMPARE(seen.parent, &window);
        QVERIFY(seen.flags.testFlags(rowFlags));
        QCOMPARE(seen.flags.testFlag(Qt::CustomizeWindowHint), i == 1);
    }
    // The image dialog's maximum is columns × rows, matching its last value.
    QCOMPARE(watcher.seen[0].maximum, 8 * rows);
    QCOMPARE(watcher.seen[0].values, perRow);
    QCOMPARE(watcher.seen[2].values, perRow);
    // 0.43 * 8 / 100 * 100 = 3.44 rows; the page only shows that it is done.
    QCOMPARE(watcher.seen[1].maximum, 8 * 3);
    // The page dialog receives only its final value, 8 × 3 = 24.
    QCOMPARE(watcher.seen[1].values, QList<int>{8 * 3});
}

void TestHtmlConverter::abortKeepsTheRowsDone_data()
{
    QTest::addColumn<int>("rowsDone");
    QTest::newRow("after the first row") << 1;
    QTest::newRow("after the third row") << 3;
}

// Abort pressed while the picture and then the text are converted stops each after the row
// being finished; the page between them is built in full.
void TestHtmlConverter::abortKeepsTheRowsDone()
{
    QFETCH(int, rowsDone);
    const int columns = 6;
    DialogDriver driver;
    QImage source = CoreFixtures::solidPicture(60, 100, qRgb(200, 200, 200));
    ProgressWatcher watcher;
    // The value (rowsDone − 1) × columns is reported while row rowsDone is under way, so pressing
    // Abort there lets exactly rowsDone rows finish; with rowsDone 3 the click comes at 12. The
    // maximum check keeps the click off a dialog that has already reached its end, such as the
    // page dialog.
    watcher.onValue = [&](QProgressDialog *dialog, int value) {
        if (value == (rowsDone - 1) * columns && dialog->maximum() > value)
            dialog->findChild<QPushButton *>()->click();
    };
    HtmlConverter converter(&source, conversionSettings(QStringLiteral("W"), columns));
    const QImage picture = converter.convertToImage(&window);
    const QString page = converter.convertToHtml(&window);
    const QString ascii = converter.convertToAscii(&window);

    const CellMetrics cell = CellMetrics::measure(12, CellMetrics::screenDpi());
    const int rows = int(GridRules::pictureRows(60, 100, columns, cell.width(), cell.height()));
    // With no more rows than rowsDone, the abort would change nothing and the test would prove
    // nothing.
    QVERIFY(rows > rowsDone);
    QCOMPARE(picture.size(), QSize(columns * cell.width() + 3, rows * cell.height() + 2));
    for (int row = 0; row < rows; ++row) {
        // Row bands start 2 pixels in and 1 down, inside the frame the extra 3 × 2 pixels make.
        const QRect band(2, 1 + row * cell.height(), columns * cell.width(), cell.height());
        // Painted pixels appear only in the rows finished before the abort.
        QCOMPARE(CoreFixtures::paintedPixels(picture, band, qRgb(0, 0, 0)) > 0, row < rowsDone);
    }
    // Gray 200 is "-".
    QCOMPARE(ascii, QStringLiteral("------\n").repeated(rowsDone));
    // 0.43 * 6 / 60 * 100 = 4.3 rows, all of them.
    QCOMPARE(page.count(QStringLiteral("WWWWWW</font>\n")), 4);
    QVERIFY(page.endsWith(TestPages::tail()));
}

// "01" in sequence: the picture's 3 by 2 cells take six characters, so the page, one row of
// 3, reads "010".
void TestHtmlConverter::sequenceContinuesFromPictureIntoPage()
{
    DialogDriver driver;
    QImage source = CoreFixtures::solidPicture(3, 4, qRgb(0, 0, 0));
    HtmlConverter converter(&source,
                            conversionSettings(QStringLiteral("01"), 3, 12, false, Qt::white));
    const CellMetrics cell = CellMetrics::measure(12, CellMetrics::screenDpi());
    // 3 × 4 pixels at 3 columns give 2 rows, so the picture uses six characters from the sequence.
    QCOMPARE(GridRules::pictureRows(3, 4, 3, cell.width(), cell.height()), 2);
    QCOMPARE(converter.convertToImage(&window).size(),
             QSize(3 * cell.width() + 3, 2 * cell.height() + 2));
    QVERIFY(converter.convertToHtml(&window).contains(
        QLatin1String("<pre><font color=</font><font color=#000000>010</font>\n</pre>")));
}

void TestHtmlConverter::sameSecondSameRandomCharacters()
{
    DialogDriver driver;
    QImage source = CoreFixtures::solidPicture(64, 64, qRgb(0, 0, 0));
    const auto settings =
        conversionSettings(QStringLiteral("abcdefghijklmnop"), 30, 8, true, Qt::white);
    // Retries until both converters are built within one wall-clock second; the comparisons below
    // expect identical output only in that case.
    for (;;) {
        const QTime before = QTime::currentTime();
        HtmlConverter first(&source, settings);
        HtmlConverter second(&source, settings);
        // A change of second between the two constructions would make differing output allowed, so
        // the pair is discarded.
        if (QTime::currentTime().second() != before.second())
            continue; // built in two different seconds: try again
        const QImage firstPicture = first.convertToImage(&window);
        QCOMPARE(second.convertToImage(&window), firstPicture);
        const QString page = first.convertToHtml(&window);
        QCOMPARE(second.convertToHtml(&window), page);
        // The sixteen characters must not appear in the order they were given.
        QVERIFY(!page.contains(QLatin1String("abcdefghijklmnop")));
        break;
    }
}

void TestHtmlConverter::missingSettingsKeys()
{
    DialogDriver driver;
    QImage source = CoreFixtures::solidPicture(64, 64, qRgb(0, 0, 0));
    // With an empty settings map, every value falls back to a default.
    HtmlConverter empty(&source, {});
    const QImage picture = empty.convertToImage(&window);
    // No rows, so the picture is the bare 3 × 2 frame with no black pixels in it.
    QCOMPARE(picture.size(), QSize(3, 2));
    QCOMPARE(CoreFixtures::paintedPixels(picture, picture.rect(), qRgb(0, 0, 0)), 0);
    QCOMPARE(empty.convertToHtml(&window),
             TestPages::errorPage(QStringLiteral("#000000"), 1,
                                  QStringLiteral("ERROR: IMAGE TOO SMALL")));
    QCOMPARE(empty.convertToAscii(&window), QString());

    auto settings = conversionSettings(QString(), 4);
    // Only the characters key is removed; the page then fills its 4 columns with "#".
    settings.remove(QStringLiteral("characters"));
    HtmlConverter noCharacters(&source, settings);
    noCharacters.convertToImage(&window);
    QVERIFY(noCharacters.convertToHtml(&window).contains(
        QLatin1String("<font color=</font><font color=#000000>####</font>\n")));
    // `log()` being empty means no modal dialog opened at all, which is stronger than checking
    // `unexpected()`.
    QVERIFY(driver.log().isEmpty());
}

void TestHtmlConverter::hostileSizes_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fontsize");
    // 3 sources × 2 widths × 6 font sizes give 36 rows.
    for (const QSize source : {QSize(1, 1), QSize(1, 10000), QSize(10000, 1)}) {
        for (const int width : {1, 3000}) {
            for (const int fontsize : {6, 8, 12, 16, 20, 32}) {
                QTest::addRow("%dx%d at %d, %d pt", source.width(), source.height(), width,
                              fontsize)
                    << source << width << fontsize;
            }
        }
    }
}

// Extreme pictures and widths at every font size: each result follows its grid rule, or the
// picture is refused with its message, and nothing breaks.
void TestHtmlConverter::hostileSizes()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(int, fontsize);
    const CellMetrics cell = CellMetrics::measure(fontsize, CellMetrics::screenDpi());
    const qint64 rows =
        GridRules::pictureRows(source.width(), source.height(), width, cell.width(), cell.height());
    // With no rows, the expected picture is the bare 3 × 2 frame, as in missingSettingsKeys.
    const qint64 pictureHeight = rows > 0 ? GridRules::pictureHeight(rows, cell.height()) : 2;
    const qint64 pictureWidth = rows > 0 ? GridRules::pictureWidth(width, cell.width()) : 3;
    const bool refused = !GridRules::withinPictureLimit(pictureWidth, pictureHeight);
    const bool textRefused = !GridRules::withinGridLimit(width, rows);
    // Text is produced only when there are rows and the grid fits its limit.
    const bool textHeld = rows > 0 && !textRefused;
    // Page rows depend on the source and the width alone, not on the font.
    const qint64 pageRows = GridRules::pageRows(source.width(), source.height(), width);
    const bool pageHeld = GridRules::withinGridLimit(width, pageRows);

    DialogDriver driver;
    QList<BoxSeen> boxes;
    // Boxes are queued in the order the refusals happen, picture before text, because handlers are
    // used first-in.
    if (refused)
        expectBox(driver, &boxes);
    if (textRefused)
        expectBox(driver, &boxes);
    QImage picture = CoreFixtures::solidPicture(source.width(), source.height(), qRgb(1, 1, 1));
    HtmlConverter converter(&picture,
                            conversionSettings(QStringLiteral("<>&\"'"), width, fontsize));
    PictureRenderer counting;
    counting.setRowPainter([] { return std::make_unique<NoPainter>(); });
    converter.setPictureRenderer(counting);

    const QImage result = converter.convertToImage(&window);
    if (refused) {
        QVERIFY(result.isNull());
        QCOMPARE(boxes.size(), 1);
        // takeFirst removes the picture's box so a later text box sits at boxes[0].
        QCOMPARE(boxes.takeFirst().text,
                 QStringLiteral("Unable to convert: size too large (>32768 pixels)!"));
    } else {
        QCOMPARE(result.size(), QSize(int(pictureWidth), int(pictureHeight)));
    }

    const QString page = converter.convertToHtml(&window);
    if (pageHeld) {
        QCOMPARE(page.count(QLatin1String("</font>\n")), pageRows + 1);
        // The page goes on from the picture's last character; the double quote is every fifth.
        const qint64 first = refused || rows <= 0 ? 0 : rows * width;
        const qint64 last = first + pageRows * width;
        // This counts positions p in [first, last) with p % 5 == 3, the double quote's place in
        // the cycle. Example: 2 picture rows of width 3 give first 6; 2 page rows give last 12; 13
        // / 5 − 7 / 5 = 2 − 1 = 1, which is position 8 only.
        QCOMPARE(page.count(QLatin1String("&quot;")), (last + 1) / 5 - (first + 1) / 5);
    } else {
        // A page grid over the limit ends with the too-large error instead of rows.
        QVERIFY(page.endsWith(QLatin1String("ERROR: IMAGE TOO LARGE</pre>\n"
                                            "</td></tr></table></body></html>")));
    }

    const QString ascii = converter.convertToAscii(&window);
    if (textRefused) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Unable to convert image"));
        QCOMPARE(boxes[0].text, QStringLiteral("Unable to convert: too many characters (>32768 "
                                               "rows or >16777216 in all)!"));
    }
    // Each held line is `width` characters plus a newline.
    QCOMPARE(ascii.size(), textHeld ? rows * (width + 1) : 0);
    QCOMPARE(ascii.count(QLatin1Char('\n')), textHeld ? rows : 0);
    QVERIFY(driver.unexpected().isEmpty());
}

QTEST_MAIN(TestHtmlConverter)
#include "tst_htmlconverter.moc"
