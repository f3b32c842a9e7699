/*
 * Checks Conversion, which turns a picture, settings and a seed into a painted picture, an HTML
 * page and plain text. It does this either stage by stage through makePicture, makePage and
 * makeText, or all at once through run, which hands each result to a ConversionSink in that order.
 * The stages draw characters from one seeded supply, so a page made after the picture continues
 * where the picture stopped, and run keeps that order even when it skips painting. CountingPainter
 * stands in for the real painter and only counts rows, while Collector records what run delivers
 * and answers its stop question.
 */
#include "choices.h"
#include "conversion.h"
#include "corefixtures.h"
#include "rowpainter.h"

#include <QTest>

namespace {

// Paints nothing; counts what it is asked to do.
class CountingPainter : public RowPainter
{
public:
    // The count lives with the caller because the renderer owns the painter through the unique_ptr
    // the factory returns.
    explicit CountingPainter(int *rows) : rows(rows) {}
    void begin(QImage &, const PictureJob &) override {}
    void paintRow(int, const char32_t *, const QRgb *) override { ++*rows; }
    void end() override {}

private:
    int *rows;
};

// Keeps what the conversion delivers, in order.
class Collector : public ConversionSink
{
public:
    QList<ConversionStage> order;
    PictureResult picture;
    TextResult page;
    TextResult text;
    std::function<bool()> stop;

    // With no stop function set, the run is never asked to stop.
    bool stopRequested() override { return stop && stop(); }
    void takePicture(PictureResult &&result) override
    {
        order << ConversionStage::Picture;
        picture = std::move(result);
    }
    void takePage(TextResult &&result) override
    {
        order << ConversionStage::Page;
        page = std::move(result);
    }
    void takeText(TextResult &&result) override
    {
        order << ConversionStage::Text;
        text = std::move(result);
    }
};

// The width is fixed at 17 columns so every conversion in a test has the same small size.
ConverterSettings settings(const QString &characters, bool random)
{
    ConverterSettings settings = Choices::startSettings();
    settings.characters = characters;
    settings.random = random;
    settings.width = 17;
    return settings;
}

// Red rises across the picture (x * 6, up to 234) and green rises down it (y * 4, up to 236). Blue
// alternates between 0 and 255 like a chessboard, so neighbouring pixels always differ.
QImage stripes()
{
    QImage picture(40, 60, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x * 6, y * 4, (x + y) % 2 ? 255 : 0);
    }
    return picture;
}

} // namespace

class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runMatchesTheStagesInOrder_data();
    void runMatchesTheStagesInOrder();
    void pageAloneContinuesWithoutPainting_data();
    void pageAloneContinuesWithoutPainting();
    void stopEndsTheRun();
    void noPicture();
    void effectsInvertThenGray_data();
    void effectsInvertThenGray();
};

void TestConversion::initTestCase()
{
    const QString problem = CoreFixtures::cellFontProblem();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
}

void TestConversion::runMatchesTheStagesInOrder_data()
{
    QTest::addColumn<bool>("random");
    QTest::newRow("sequence") << false;
    QTest::newRow("random") << true;
}

void TestConversion::runMatchesTheStagesInOrder()
{
    QFETCH(bool, random);
    const QImage picture = stripes();
    // Both conversions get the same characters, order and seed 77, so their supplies run alike.
    // The "<" and "&" characters force the page to escape markup.
    Conversion byStages(&picture, settings(QStringLiteral("abc<&"), random), 77);
    // The stages are made in run's order because each one continues the shared supply.
    const PictureResult expectedPicture = byStages.makePicture();
    const QString expectedPage = byStages.makePage().text;
    const TextResult expectedText = byStages.makeText();

    Conversion whole(&picture, settings(QStringLiteral("abc<&"), random), 77);
    Collector collector;
    // Empty braces ask for every stage.
    whole.run({}, collector);
    QCOMPARE(collector.order,
             (QList<ConversionStage>{ConversionStage::Picture, ConversionStage::Page,
                                     ConversionStage::Text}));
    QCOMPARE(collector.picture.error, ConversionError::None);
    QCOMPARE(collector.picture.picture, expectedPicture.picture);
    QCOMPARE(collector.page.text, expectedPage);
    QCOMPARE(collector.text.text, expectedText.text);
    // This rules out two empty texts matching each other trivially.
    QVERIFY(!collector.text.text.isEmpty());
}

void TestConversion::pageAloneContinuesWithoutPainting_data()
{
    QTest::addColumn<bool>("random");
    QTest::newRow("sequence") << false;
    QTest::newRow("random") << true;
}

void TestConversion::pageAloneContinuesWithoutPainting()
{
    QFETCH(bool, random);
    const QImage picture = stripes();
    Conversion both(&picture, settings(QStringLiteral("0123456"), random), 5);
    // The picture is made first, so this page is the one that continues the picture's supply.
    both.makePicture();
    const QString afterPicture = both.makePage().text;

    int rowsPainted = 0;
    PictureRenderer counting;
    counting.setRowPainter(
        [&] { return std::unique_ptr<RowPainter>(new CountingPainter(&rowsPainted)); });
    Conversion pageOnly(&picture, settings(QStringLiteral("0123456"), random), 5);
    pageOnly.setPictureRenderer(counting);
    Collector collector;
    // The flags ask for the page alone. It must still equal the page made after a picture, with no
    // row painted.
    pageOnly.run({false, true, false}, collector);
    QCOMPARE(collector.order, QList<ConversionStage>{ConversionStage::Page});
    QCOMPARE(rowsPainted, 0);
    QCOMPARE(collector.page.text, afterPicture);

    Conversion fresh(&picture, settings(QStringLiteral("0123456"), random), 5);
    QVERIFY2(fresh.makePage().text != afterPicture,
             "the page really continues the picture's supply");
}

void TestConversion::stopEndsTheRun()
{
    const QImage picture = stripes();
    Conversion conversion(&picture, settings(QStringLiteral("01"), false), 1);
    Collector collector;
    // Asked after the picture is made: nothing is delivered, nothing more is made.
    int asked = 0;
    // Returns true on the first question, so the run stops there.
    collector.stop = [&] { return ++asked > 0; };
    conversion.run({}, collector);
    QVERIFY(collector.order.isEmpty());
    // A single question shows that run asks once and delivers nothing after a yes.
    QCOMPARE(asked, 1);
}

void TestConversion::noPicture()
{
    // With no picture, every stage is still delivered, each carrying NoImage: a null picture, an
    // error page and empty text.
    Conversion conversion(nullptr, settings(QStringLiteral("01"), false), 1);
    Collector collector;
    conversion.run({}, collector);
    QCOMPARE(collector.picture.error, ConversionError::NoImage);
    QVERIFY(collector.picture.picture.isNull());
    QCOMPARE(collector.page.error, ConversionError::NoImage);
    QVERIFY(collector.page.text.endsWith(
        QLatin1String("ERROR: NO IMAGE DATA</pre>\n</td></tr></table></body></html>")));
    QCOMPARE(collector.text.error, ConversionError::NoImage);
    QVERIFY(collector.text.text.isEmpty());
}

void TestConversion::effectsInvertThenGray_data()
{
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("grayscale");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("none") << false << false << qRgb(10, 20, 30);
    QTest::newRow("invert") << true << false << qRgb(245, 235, 225);
    // The expected greys match qGray's weights, (11r + 16g + 5b) / 32. For (10, 20, 30) that gives
    // 580 / 32, which truncates to 18. For the inverted (245, 235, 225) it gives 7580 / 32, which
    // truncates to 236.
    QTest::newRow("gray") << false << true << qRgb(18, 18, 18);
    // Inverted first, then gray: 236, where gray then inverted would give 237.
    QTest::newRow("both") << true << true << qRgb(236, 236, 236);
}

void TestConversion::effectsInvertThenGray()
{
    QFETCH(bool, invert);
    QFETCH(bool, grayscale);
    QFETCH(QRgb, expected);
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    Choices::applyEffects(picture, invert, grayscale);
    QCOMPARE(picture.pixel(0, 0), expected);
}

QTEST_MAIN(TestConversion)
#include "tst_conversion.moc"
