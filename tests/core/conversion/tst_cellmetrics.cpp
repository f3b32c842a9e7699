// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellmetrics.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "corefixtures.h"
#include "picturerenderer.h"

#include <QFontMetrics>
#include <QTest>

class TestCellMetrics : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontIsCourierNewWithoutAntialiasing();
    void screenAndPictureMeasureAlike_data();
    void screenAndPictureMeasureAlike();
    void paintedGlyphsHaveTheMeasuredSize_data();
    void paintedGlyphsHaveTheMeasuredSize();
};

// The shared column and rows are used by the screen-comparison test, one row per point size.
static void addFontSizes()
{
    QTest::addColumn<int>("fontsize");
    for (const int fontsize : {6, 8, 12, 16, 20, 32})
        QTest::addRow("%d pt", fontsize) << fontsize;
}

// A non-empty problem text fails initTestCase, which skips every test after it. Each of those
// tests measures this font.
void TestCellMetrics::initTestCase()
{
    const QString problem = CoreFixtures::cellFontProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestCellMetrics::fontIsCourierNewWithoutAntialiasing()
{
    // The cell font must be Courier New at the requested points, drawn without antialiasing, with
    // default weight and not italic.
    const QFont font = CellMetrics::font(16);
    QCOMPARE(font.family(), QStringLiteral("Courier New"));
    QCOMPARE(font.pointSize(), 16);
    QCOMPARE(font.styleStrategy(), QFont::NoAntialias);
    QCOMPARE(font.weight(), QFont().weight());
    QVERIFY(!font.italic());
    // A missing "fontsize" leaves the choice to Qt, which then uses its default size.
    QVERIFY(CellMetrics::font(0).pointSize() > 0);
    QVERIFY(CellMetrics::measure(0, 96).width() > 0);
}

void TestCellMetrics::screenAndPictureMeasureAlike_data()
{
    addFontSizes();
}

// The window measures text with the screen's metrics; the cell, measured for a picture of the
// screen's resolution, must come out the same.
void TestCellMetrics::screenAndPictureMeasureAlike()
{
    QFETCH(int, fontsize);
    const QFontMetrics screen(CellMetrics::font(fontsize));
    // The cell width must equal the widest single glyph of this probe, and its height must equal
    // the probe's bounding height as a whole. The probe mixes wide characters with ones reaching
    // high and low.
    const QString probe = QStringLiteral("/|WM_^,");
    int width = 0;
    for (const QChar character : probe)
        width = qMax(width, screen.boundingRect(character).width());

    const CellMetrics cell = CellMetrics::measure(fontsize, CellMetrics::screenDpi());
    qInfo("%d pt: cell %d x %d at %d dpi", fontsize, cell.width(), cell.height(), cell.dpi());
    QCOMPARE(cell.width(), width);
    QCOMPARE(cell.height(), screen.boundingRect(probe).height());
}

void TestCellMetrics::paintedGlyphsHaveTheMeasuredSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("144 dpi") << 144;
    QTest::newRow("192 dpi") << 192;
}

// At any resolution, the glyph painted into the picture is as tall as the one measured: the
// picture carries the resolution it was measured for.
void TestCellMetrics::paintedGlyphsHaveTheMeasuredSize()
{
    QFETCH(int, dpi);
    const CellMetrics cell = CellMetrics::measure(12, dpi);
    const CellMetrics atScreen = CellMetrics::measure(12, 96);
    QCOMPARE(cell.dpi(), dpi);
    // A higher resolution needs more pixels for the same 12 pt, so only 96 dpi may match the
    // screen cell's height.
    QVERIFY(dpi == 96 || cell.height() > atScreen.height());

    ConverterSettings settings;
    settings.width = 1;
    settings.background = Qt::black;
    // One column and one row: rows = (h * 1 div w) / (height / width) = 1.
    const int sourceHeight = (cell.height() + cell.width() - 1) / cell.width();
    // For example, a cell 8 wide and 15 tall gives sourceHeight (15 + 7) / 8 = 2, the ceiling of
    // 15 / 8.
    const PicturePlan job = PictureRenderer::plan(
        CoreFixtures::solidPicture(1, sourceHeight, qRgb(255, 255, 255)), settings, cell);
    QCOMPARE(job.rows, 1);
    CharacterSupply supply(QStringLiteral("|"), false, 0);
    const PictureResult result = PictureRenderer().render(job, supply);
    QCOMPARE(result.picture.dotsPerMeterY(), CellMetrics::dotsPerMeter(dpi));
    // The horizontal density converts back to the dpi through 0.0254 m per inch. For example, 144
    // dpi is about 5669 dots per meter, and 5669 × 0.0254 rounds back to 144.
    QCOMPARE(qRound(result.picture.dotsPerMeterX() * 0.0254), dpi);

    const QImage mask =
        CoreFixtures::paintedMask(result.picture, job.cellRect(0, 0), qRgb(0, 0, 0));
    // top starts past the last row and bottom at -1, so any painted pixel moves both. If nothing
    // is painted, the height below comes out negative and the test fails.
    int top = mask.height(), bottom = -1;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (mask.pixel(x, y) != qRgb(0, 0, 0)) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    // A one-pixel image carrying the same density makes QFontMetrics measure at that resolution,
    // matching what the picture was painted at.
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    device.setDotsPerMeterX(CellMetrics::dotsPerMeter(dpi));
    device.setDotsPerMeterY(CellMetrics::dotsPerMeter(dpi));
    const QRect measured = QFontMetrics(cell.font(), &device).boundingRect(QChar('|'));
    QCOMPARE(bottom - top + 1, measured.height());
}

// An application object is created here, which QFont and QFontMetrics need.
QTEST_MAIN(TestCellMetrics)
#include "tst_cellmetrics.moc"
