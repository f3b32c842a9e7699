// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"
#include "corefixtures.h"
#include "glyphmasks.h"
#include "stamprowpainter.h"

#include <QTest>
#include <QTextLayout>

// The families that draw `text` in the cell font, in order.
static QStringList drawingFamilies(const QString &text)
{
    // A single line with no width set takes the whole text. Each glyph run then reports the family
    // of the raw font that shapes it, giving one entry per run.
    QTextLayout layout(text, CellMetrics::font(12));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families.append(run.rawFont().familyName());
    return families;
}

class TestGlyphMasks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void masksAreWhatDrawTextLeaves_data();
    void masksAreWhatDrawTextLeaves();
    void colourGlyphsHaveNoMask_data();
    void colourGlyphsHaveNoMask();
};

void TestGlyphMasks::initTestCase()
{
    // An empty text means the cell font is usable. A failure here ends the whole test case before
    // any row runs.
    const QString problem = CoreFixtures::cellFontProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestGlyphMasks::masksAreWhatDrawTextLeaves_data()
{
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("fallback"); // drawn by a font other than the cell font
    // Each of the three character sets is tried at 6, 12 and 32 points, giving nine rows.
    for (const int fontsize : {6, 12, 32}) {
        QTest::addRow("%dpt ASCII", fontsize) << fontsize << QStringLiteral("W@_|#%<&") << false;
        QTest::addRow("%dpt Latin-1 and box drawing", fontsize)
            << fontsize
            << QString::fromUtf8("\xC3\xA9\xC3\x85\xC3\x9F\xE2\x96\x88\xE2\x96\x93\xE2\x94\xBC")
            << false;
        QTest::addRow("%dpt CJK from a fallback font", fontsize)
            << fontsize << QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97") << true;
    }
}

// Characters of the cell font and of monochrome fallback fonts all get exact masks, so they
// are stamped, never drawn with text; each mask holds the pixels that drawText sets.
void TestGlyphMasks::masksAreWhatDrawTextLeaves()
{
    QFETCH(int, fontsize);
    QFETCH(QString, characters);
    QFETCH(bool, fallback);
    // A fallback row is only meaningful if the layout draws these characters with some font other
    // than Liberation Mono.
    if (fallback)
        QVERIFY2(!drawingFamilies(characters).contains(QLatin1String("Liberation Mono")),
                 "no font draws these characters; install fonts-droid-fallback");
    const CellMetrics cell = CellMetrics::measure(fontsize, 96);
    // The masks are built against a black background pixel.
    GlyphMasks masks(cell, StampRowPainter::backgroundPixel(Qt::black));
    for (const char32_t character : CellCharacters::split(characters)) {
        const quint32 *mask = masks.mask(character);
        QVERIFY2(mask, qPrintable(CellCharacters::toString(character)));
        const QImage drawn = CoreFixtures::glyphMask(cell, character);
        int inked = 0;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                // A mask word is either all ones for ink or zero for none. The next check rejects
                // any value in between, and the comparison ties each inked word to a white pixel
                // in the drawText reference.
                const bool set = mask[y * cell.width() + x] == ~0u;
                QCOMPARE(set, drawn.pixel(x, y) == qRgb(255, 255, 255));
                QVERIFY(set || mask[y * cell.width() + x] == 0);
                inked += set ? 1 : 0;
            }
        }
        // At least one pixel must be inked, so an empty mask of a glyph that drew nothing cannot
        // pass.
        QVERIFY2(inked > 0, qPrintable(CellCharacters::toString(character)));
    }
}

void TestGlyphMasks::colourGlyphsHaveNoMask_data()
{
    QTest::addColumn<uint>("character");
    QTest::newRow("watch") << 0x231au;
    QTest::newRow("check mark") << 0x2705u;
    QTest::newRow("star") << 0x2b50u;
    // The last row's code point needs a surrogate pair in UTF-16.
    QTest::newRow("party popper, outside the BMP") << 0x1f389u;
}

// A glyph in its own colours does not follow the pen: it has no exact mask and is drawn with
// drawText.
void TestGlyphMasks::colourGlyphsHaveNoMask()
{
    QFETCH(uint, character);
    // The row is only meaningful if the colour emoji font actually draws the character.
    QVERIFY2(drawingFamilies(CellCharacters::toString(character))
                 .contains(QLatin1String("Noto Color Emoji")),
             "the colour emoji font is missing; install fonts-noto-color-emoji");
    // Both backgrounds are tried, so the missing mask cannot come from one background pixel.
    for (const QColor &background : {QColor(Qt::black), QColor(Qt::white)}) {
        GlyphMasks masks(CellMetrics::measure(12, 96),
                         StampRowPainter::backgroundPixel(background));
        QVERIFY(!masks.mask(character));
        // Asked a second time, the answer must still be null.
        QVERIFY(!masks.mask(character));
        // 'A' still gets a mask, so the nulls above come from the glyph itself and not from a
        // broken GlyphMasks.
        QVERIFY(masks.mask(U'A'));
    }
}

QTEST_MAIN(TestGlyphMasks)
#include "tst_glyphmasks.moc"
