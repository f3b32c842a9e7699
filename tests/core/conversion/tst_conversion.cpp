// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"
#include "conversion.h"
#include "corefixtures.h"
#include "frameconverter.h"
#include "pagewriter.h"
#include "rowpainter.h"

#include <QTest>

namespace {

// Paints nothing; counts what it is asked to do.
class CountingPainter : public RowPainter
{
public:
    // Keeps a pointer to the caller's counter, so the counter must outlive the painter.
    explicit CountingPainter(int *rows) : rows(rows) {}
    void begin(QImage &, const PicturePlan &) override {}
    // Counts one for each row asked for, whatever the characters and colours are.
    void paintRow(int, const char32_t *, const QRgb *) override { ++*rows; }
    void end() override {}

private:
    int *rows;
};

// Starts from the program's start settings and changes only the character set, the mode and the
// width of 17 characters, so every test uses the same grid.
ConverterSettings settings(const QString &characters, bool random)
{
    ConverterSettings settings = Choices::startSettings();
    settings.characters = characters;
    settings.random = random;
    settings.width = 17;
    return settings;
}

// The 40x60 picture has red rising with x in steps of 6 and green rising with y in steps of 4.
// Blue is 0 or 255 in a checkerboard by the parity of x + y. Neighbouring cells therefore differ,
// and different outputs cannot match by accident.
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

// Checks Conversion and FrameConverter end to end. This covers the order results arrive in, how
// the character supply carries on from one result to the next and from one frame to the next,
// stopping, and a missing picture.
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
    void framesRunOnAsOneSupply_data();
    void framesRunOnAsOneSupply();
};

// A non-empty message from CoreFixtures::cellFontProblem skips every test in this class.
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
    // One run for each result, as the window asks for them.
    Conversion byStages(&picture, settings(QStringLiteral("abc<&"), random), 77);
    // The same Conversion is run three times, for the picture, then the page, then the text. Its
    // characters carry on between runs, so the single run below must carry its state the same way
    // to match.
    const PictureResult expectedPicture = CoreFixtures::run(byStages, Result::Picture).picture;
    const QString expectedPage = CoreFixtures::run(byStages, Result::Page).text(Result::Page).text;
    const TextResult expectedText = CoreFixtures::run(byStages, Result::Text).text(Result::Text);

    Conversion whole(&picture, settings(QStringLiteral("abc<&"), random), 77);
    const CoreFixtures::Collector collector =
        CoreFixtures::run(whole, Result::Picture | Result::Page | Result::Text);
    // One run asking for all three must deliver them in the order picture, page, text.
    QCOMPARE(collector.order, (QList<Result>{Result::Picture, Result::Page, Result::Text}));
    QCOMPARE(collector.picture.error, ConversionError::None);
    QCOMPARE(collector.picture.picture, expectedPicture.picture);
    QCOMPARE(collector.text(Result::Page).text, expectedPage);
    QCOMPARE(collector.text(Result::Text).text, expectedText.text);
    // Without this check, two empty texts would also compare equal.
    QVERIFY(!collector.text(Result::Text).text.isEmpty());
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
    // This conversion paints the picture before the page, so its page continues from wherever the
    // picture left the supply.
    Conversion both(&picture, settings(QStringLiteral("0123456"), random), 5);
    const QString afterPicture =
        CoreFixtures::run(both, Result::Picture | Result::Page).text(Result::Page).text;

    int rowsPainted = 0;
    PictureRenderer counting;
    // The factory makes a new CountingPainter each time it is asked, and every one adds to the
    // same rowsPainted.
    counting.setRowPainter(
        [&] { return std::unique_ptr<RowPainter>(new CountingPainter(&rowsPainted)); });
    Conversion pageOnly(&picture, settings(QStringLiteral("0123456"), random), 5);
    pageOnly.setPictureRenderer(counting);
    // Only the page is asked for and no row is painted, yet the page must equal the one written
    // after the picture. So the supply must be moved on as if the picture had been painted.
    const CoreFixtures::Collector collector = CoreFixtures::run(pageOnly, Result::Page);
    QCOMPARE(collector.order, QList<Result>{Result::Page});
    QCOMPARE(rowsPainted, 0);
    QCOMPARE(collector.text(Result::Page).text, afterPicture);

    // The page from the supply's first character differs.
    const ConverterSettings chosen = settings(QStringLiteral("0123456"), random);
    // The fresh supply has the same set, mode and seed, but it starts at the first character.
    CharacterSupply fresh(chosen.characters, chosen.random, 5);
    QVERIFY2(PageWriter::write(PageWriter::grid(&picture, chosen), chosen, fresh) != afterPicture,
             "the page really continues the picture's supply");
}

void TestConversion::stopEndsTheRun()
{
    const QImage picture = stripes();
    Conversion conversion(&picture, settings(QStringLiteral("01"), false), 1);
    CoreFixtures::Collector collector;
    // Asked before the picture is made: nothing is made or delivered.
    int asked = 0;
    // stop answers true the first time it is asked. The run must ask exactly once, before making
    // anything, and then deliver no result.
    collector.stop = [&] { return ++asked > 0; };
    conversion.run(Result::Picture | Result::Page | Result::Text, collector);
    QVERIFY(collector.order.isEmpty());
    QCOMPARE(asked, 1);
}

void TestConversion::noPicture()
{
    // A null picture pointer is allowed. Each result asked for reports NoImage. The picture is
    // null, the page is still written and ends with an error line, and the text is empty.
    Conversion conversion(nullptr, settings(QStringLiteral("01"), false), 1);
    const CoreFixtures::Collector collector =
        CoreFixtures::run(conversion, Result::Picture | Result::Page | Result::Text);
    QCOMPARE(collector.picture.error, ConversionError::NoImage);
    QVERIFY(collector.picture.picture.isNull());
    QCOMPARE(collector.text(Result::Page).error, ConversionError::NoImage);
    QVERIFY(collector.text(Result::Page)
                .text.endsWith(
                    QLatin1String("ERROR: NO IMAGE DATA</pre>\n</td></tr></table></body></html>")));
    QCOMPARE(collector.text(Result::Text).error, ConversionError::NoImage);
    QVERIFY(collector.text(Result::Text).text.isEmpty());
}

void TestConversion::framesRunOnAsOneSupply_data()
{
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("results");
    // Text is not among these results. Each row asks for several results or just one, so the
    // carry-over is also checked when only the page or only the terminal text is made.
    const int all = int(Result::Picture | Result::Svg | Result::Page | Result::Ansi);
    QTest::newRow("sequence, all") << false << all;
    QTest::newRow("random, all") << true << all;
    QTest::newRow("random, page alone") << true << int(Result::Page);
    QTest::newRow("random, terminal text alone") << true << int(Result::Ansi);
}

// Each frame of an animation goes on with the characters where the frame before left them, its
// effects applied; a frame skipped moves them on as if it had been converted.
void TestConversion::framesRunOnAsOneSupply()
{
    QFETCH(bool, random);
    QFETCH(int, results);
    // QFlag turns the int from the data row back into Results.
    const Results wanted(QFlag{results});
    const ConverterSettings chosen = settings(QStringLiteral("abcdefg<&"), random);
    // The braces set invert on and grayscale off.
    const Choices::Effects effects{true, false};
    QImage first = stripes();
    // The second frame is the first mirrored left to right, so the two frames differ.
    QImage second = stripes().mirrored(true, false);
    FrameConverter frames(chosen, effects, 91);
    CoreFixtures::Collector madeFirst, madeSecond;
    frames.convert(first, wanted, madeFirst);
    frames.convert(second, wanted, madeSecond);
    FrameConverter skipping(chosen, effects, 91);
    // Skipping the first frame must move the supply on as if it had been converted, so the second
    // frame's output is the same either way.
    skipping.skip(first, wanted);
    CoreFixtures::Collector afterSkip;
    skipping.convert(second, wanted, afterSkip);

    // The effects are applied to the frames here, after the FrameConverter calls have used them.
    // Applying them earlier would invert twice, which restores the original picture.
    Choices::applyEffects(first, effects);
    Choices::applyEffects(second, effects);
    Conversion alone(&first, chosen, 91);
    const CoreFixtures::Collector expectedFirst = CoreFixtures::run(alone, wanted);
    Conversion continued(&second, chosen, 91);
    // Hands over the first conversion's characters, so the second one starts where the first one
    // stopped.
    continued.continueCharacters(alone.characters());
    const CoreFixtures::Collector expectedSecond = CoreFixtures::run(continued, wanted);
    // A conversion that starts its supply afresh, used to show that carrying on actually changes
    // the output.
    Conversion fresh(&second, chosen, 91);
    const CoreFixtures::Collector unlike = CoreFixtures::run(fresh, wanted);

    for (const Result result : {Result::Svg, Result::Page, Result::Ansi}) {
        // Results not asked for in this row are skipped.
        if (!wanted.testFlag(result))
            continue;
        QCOMPARE(madeFirst.text(result).text, expectedFirst.text(result).text);
        QCOMPARE(madeSecond.text(result).text, expectedSecond.text(result).text);
        QCOMPARE(afterSkip.text(result).text, expectedSecond.text(result).text);
        QVERIFY(!expectedSecond.text(result).text.isEmpty());
        // The continued frame must differ from a fresh start, or these comparisons would prove
        // nothing about carrying on.
        QVERIFY(expectedSecond.text(result).text != unlike.text(result).text);
    }
    // The picture is compared only in rows that ask for it.
    if (wanted.testFlag(Result::Picture)) {
        QCOMPARE(madeSecond.picture.picture, expectedSecond.picture.picture);
        QCOMPARE(afterSkip.picture.picture, expectedSecond.picture.picture);
        QVERIFY(expectedSecond.picture.picture != unlike.picture.picture);
    }
}

QTEST_MAIN(TestConversion)
#include "tst_conversion.moc"
