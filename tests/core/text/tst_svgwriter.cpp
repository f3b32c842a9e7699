// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"
#include "charactersupply.h"
#include "choices.h"
#include "corefixtures.h"
#include "gridrules.h"
#include "picturerenderer.h"
#include "svgwriter.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

#include <cmath>

namespace {

// Colour patches of the size of a few cells, so that a cell out of place shows.
QImage patches()
{
    QImage picture(90, 60, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x / 10) * 28, (y / 12) * 50, ((x + y) / 20) % 2 * 240));
    }
    return picture;
}

PicturePlan planFor(const QImage &picture, const QString &characters, int width, int fontsize,
                    const QColor &background)
{
    ConverterSettings settings = Choices::startSettings();
    settings.characters = characters;
    settings.width = width;
    settings.fontsize = fontsize;
    settings.background = background;
    return PictureRenderer::plan(picture, settings,
                                 CellMetrics::measure(fontsize, CellMetrics::screenDpi()));
}

struct Read
{
    QString error;
    QSize size;
    QStringList rows;           // the text of each row
    QList<QList<double>> lefts; // the x of each character of each row
};

// The rows as a renderer places them: each character at the next x of the innermost element
// that gives x positions, one x per character (an emoji's two UTF-16 units share one).
Read read(const QString &svg)
{
    Read found;
    QXmlStreamReader xml(svg);
    struct Positions
    {
        QList<double> xs; // empty for an element that gives none
        qsizetype used = 0;
    };
    QList<Positions> open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!open.isEmpty())
                open.removeLast();
            continue;
        }
        if (token == QXmlStreamReader::Characters && !open.isEmpty()) {
            for (const char32_t character : CellCharacters::split(xml.text().toString())) {
                auto giver = std::find_if(open.rbegin(), open.rend(),
                                          [](const Positions &p) { return !p.xs.isEmpty(); });
                found.rows.last() += CellCharacters::toString(character);
                found.lefts.last().append(giver != open.rend() && giver->used < giver->xs.size()
                                              ? giver->xs[giver->used++]
                                              : qQNaN());
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("svg")) {
            found.size = QSize(xml.attributes().value(QLatin1String("width")).toInt(),
                               xml.attributes().value(QLatin1String("height")).toInt());
        } else if (name == QLatin1String("text") || !open.isEmpty()) {
            if (name == QLatin1String("text")) {
                found.rows.append(QString());
                found.lefts.append(QList<double>());
            }
            Positions positions;
            const QString xs = xml.attributes().value(QLatin1String("x")).toString();
            for (const QString &x : xs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                positions.xs.append(x.toDouble());
            open.append(positions);
        }
    }
    if (xml.hasError())
        found.error = xml.errorString();
    return found;
}

// What the characters of a cell add to its background: how much ink, of which colour, and
// where its middle lies. Glyph outlines differ between renderers (the picture's are not
// antialiased), so the amount may differ; the colour and the place may not.
struct Ink
{
    double amount = 0;     // mean distance from the background per pixel
    double colour[3] = {}; // the ink's direction from the background, of length 1
    double middle = 0;     // x of the ink's centre of mass
};

Ink inkIn(const QImage &picture, const QRect &cell, QRgb background)
{
    Ink ink;
    double sums[3] = {};
    double weight = 0, weightedX = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const double d[3] = {double(qRed(pixel) - qRed(background)),
                                 double(qGreen(pixel) - qGreen(background)),
                                 double(qBlue(pixel) - qBlue(background))};
            const double distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (int channel = 0; channel < 3; ++channel)
                sums[channel] += d[channel];
            weight += distance;
            weightedX += distance * x;
        }
    }
    const double length = std::sqrt(sums[0] * sums[0] + sums[1] * sums[1] + sums[2] * sums[2]);
    ink.amount = weight / (double(cell.width()) * cell.height());
    for (int channel = 0; channel < 3; ++channel)
        ink.colour[channel] = length > 0 ? sums[channel] / length : 0;
    ink.middle = weight > 0 ? weightedX / weight : cell.center().x();
    return ink;
}

} // namespace

class TestSvgWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsThePicturesCells_data();
    void holdsThePicturesCells();
    void drawnLikeThePicture_data();
    void drawnLikeThePicture();
    void invisibleCharactersKeepTheirCells_data();
    void invisibleCharactersKeepTheirCells();
    void noiseTakesAFewElementsPerRow();
    void elementsStayUnderTheLimit_data();
    void elementsStayUnderTheLimit();

private:
    // The SVG drawn by rsvg-convert at its own size; a null picture when it could not be.
    static QImage drawn(const QString &svg);
    // The SVG drawn by `renderer`, rsvg-convert or chromium (headless, in a window of `size`).
    static QImage drawnBy(const QString &renderer, const QString &svg, const QSize &size);
};

void TestSvgWriter::initTestCase()
{
    const QString problem = CoreFixtures::cellFontProblem();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
}

void TestSvgWriter::holdsThePicturesCells_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::newRow("digits in sequence") << "01" << false;
    QTest::newRow("XML's own characters, random") << "<&>\"'" << true;
    QTest::newRow("non-ASCII and an emoji")
        << QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80z") << false;
    QTest::newRow("characters XML cannot hold") << QString(QChar(0x01)) + QChar(0xd800) << false;
    QTest::newRow("tab, CR and LF") << "a\r\nb\t\r" << false;
    QTest::newRow("zero-width, bidi and marks")
        << QString::fromUtf8("A\xE2\x80\x8D"     // zero-width joiner
                             "B\xE2\x80\x8B"     // zero-width space
                             "\xE2\x80\xAE"      // right-to-left override
                             "C\xE2\x81\xA6"     // left-to-right isolate
                             "\xCC\x81"          // combining acute
                             "\xD7\x90\xD7\x91") // alef, bet
        << false;
}

// Well-formed, the picture's size, and in each row the characters the picture takes, each
// centred on its cell.
void TestSvgWriter::holdsThePicturesCells()
{
    QFETCH(QString, characters);
    QFETCH(bool, random);
    const QImage picture = patches();
    const PicturePlan job = planFor(picture, characters, 13, 12, Qt::black);
    QCOMPARE(job.error, ConversionError::None);
    CharacterSupply supply(characters, random, 7);
    CharacterSupply expectedSupply(characters, random, 7);

    const Read svg = read(SvgWriter::write(job, supply));
    QCOMPARE(svg.error, QString());
    QCOMPARE(svg.size, job.size);
    QCOMPARE(svg.rows.size(), job.rows);
    // A mark is set on a space of its own, as a terminal shows a lone mark.
    const auto onSpace = [](char32_t character) {
        const QChar::Category category = QChar::category(character);
        return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
    };
    for (int row = 0; row < job.rows; ++row) {
        QString expected;
        for (int column = 0; column < job.columns; ++column) {
            const char32_t character = expectedSupply.next();
            const bool xmlCanHold =
                character == U'\t' || character == U'\r' || character == U'\n' ||
                (character >= 0x20 && (character < 0xd800 || character > 0xdfff));
            if (onSpace(character))
                expected += QLatin1Char(' ');
            expected += CellCharacters::toString(xmlCanHold ? character : char32_t(0xfffd));
        }
        QCOMPARE(svg.rows[row], expected);
    }
    QCOMPARE(supply.next(), expectedSupply.next());
    // Every character has its own x (a mark the x of its space), and a character stands at the
    // same place in every cell it fills, in every row.
    CharacterSupply placedSupply(characters, random, 7);
    QHash<char32_t, double> offsets;
    for (int row = 0; row < job.rows; ++row) {
        QList<char32_t> placed(job.columns);
        placedSupply.take(placed.data(), job.columns);
        qsizetype at = 0;
        for (int column = 0; column < job.columns; ++column) {
            const QString where = QStringLiteral("row %1, column %2").arg(row).arg(column);
            QVERIFY2(at < svg.lefts[row].size(), qPrintable(where));
            const double offset = svg.lefts[row][at++] - job.cellRect(column, row).left();
            QVERIFY2(!qIsNaN(offset), qPrintable(where));
            if (onSpace(placed[column]))
                QCOMPARE(svg.lefts[row][at++] - job.cellRect(column, row).left(), offset);
            QCOMPARE(offsets.value(placed[column], offset), offset);
            offsets.insert(placed[column], offset);
        }
        QCOMPARE(at, svg.lefts[row].size());
    }
    QVERIFY(svg.lefts[0][0] >= 0);
}

void TestSvgWriter::drawnLikeThePicture_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<QColor>("background");
    // librsvg takes only the first x of a piece, Chromium every one.
    for (const char *renderer : {"rsvg-convert", "chromium"}) {
        QTest::addRow("%s, smallest, black", renderer) << renderer << 24 << 6 << QColor(Qt::black);
        QTest::addRow("%s, medium, white", renderer) << renderer << 24 << 12 << QColor(Qt::white);
        QTest::addRow("%s, enormous, custom", renderer)
            << renderer << 24 << 32 << QColor(30, 90, 160);
        // Rounded advances add up along a row.
        QTest::addRow("%s, 150 characters, medium", renderer)
            << renderer << 150 << 12 << QColor(Qt::black);
    }
}

// Drawn by an SVG renderer at the picture's size, every cell holds ink of the colour the
// picture gives it, around the same middle.
void TestSvgWriter::drawnLikeThePicture()
{
    QFETCH(QString, renderer);
    QFETCH(int, width);
    QFETCH(int, fontsize);
    QFETCH(QColor, background);
    const QImage source = patches();
    // Glyphs that stay inside their cells: an SVG renderer does not clip a glyph to its cell.
    const QString characters = QStringLiteral("o+=:x");
    const PicturePlan job = planFor(source, characters, width, fontsize, background);
    CharacterSupply pictureSupply(characters, false, 0);
    CharacterSupply svgSupply(characters, false, 0);
    const QImage painted = PictureRenderer().render(job, pictureSupply).picture;

    const QImage drawn = drawnBy(renderer, SvgWriter::write(job, svgSupply), job.size);
    QCOMPARE(drawn.size(), painted.size());

    const QRgb ground = background.rgb();
    for (int row = 0; row < job.rows; ++row) {
        for (int column = 0; column < job.columns; ++column) {
            const QRect cell = job.cellRect(column, row);
            const Ink expected = inkIn(painted, cell, ground);
            const Ink actual = inkIn(drawn, cell, ground);
            const QString where = QStringLiteral("cell %1, %2").arg(column).arg(row);
            // A cell without ink (a character on its own colour) has none in either.
            if (expected.amount < 4) {
                QVERIFY2(actual.amount < 16, qPrintable(where));
                continue;
            }
            QVERIFY2(actual.amount > expected.amount / 4 && actual.amount < expected.amount * 4,
                     qPrintable(where));
            // Ink too faint to tell its colour (a dark character on black) need only be there.
            if (expected.amount < 12)
                continue;
            for (int channel = 0; channel < 3; ++channel)
                QVERIFY2(qAbs(actual.colour[channel] - expected.colour[channel]) < 0.2,
                         qPrintable(where));
            QVERIFY2(qAbs(actual.middle - expected.middle) < 1.5, qPrintable(where));
        }
    }
}

QImage TestSvgWriter::drawn(const QString &svg)
{
    return drawnBy(QStringLiteral("rsvg-convert"), svg, QSize());
}

QImage TestSvgWriter::drawnBy(const QString &renderer, const QString &svg, const QSize &size)
{
    const QString program = QStandardPaths::findExecutable(renderer);
    if (program.isEmpty())
        qFatal("%s is missing; scripts/common.sh installs it", qPrintable(renderer));
    QTemporaryDir folder;
    QFile svgFile(folder.filePath(QStringLiteral("drawn.svg")));
    if (!svgFile.open(QIODevice::WriteOnly))
        return {};
    svgFile.write(svg.toUtf8());
    svgFile.close();
    const QString drawnPath = folder.filePath(QStringLiteral("drawn.png"));
    QStringList arguments{svgFile.fileName(), QStringLiteral("-o"), drawnPath};
    if (renderer == QLatin1String("chromium")) {
        // One device pixel per pixel, in a window no smaller than the browser keeps its pages
        // (a smaller one squeezes the page), the SVG at its top left.
        arguments = QStringList{QStringLiteral("--headless"),
                                QStringLiteral("--no-sandbox"),
                                QStringLiteral("--disable-gpu"),
                                QStringLiteral("--hide-scrollbars"),
                                QStringLiteral("--force-device-scale-factor=1"),
                                QStringLiteral("--user-data-dir=") +
                                    folder.filePath(QStringLiteral("profile")),
                                QStringLiteral("--window-size=%1,%2")
                                    .arg(std::max(size.width(), 800))
                                    .arg(std::max(size.height(), 600)),
                                QStringLiteral("--screenshot=") + drawnPath,
                                QUrl::fromLocalFile(svgFile.fileName()).toString()};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    const QImage picture = QImage(drawnPath).convertToFormat(QImage::Format_ARGB32);
    return size.isValid() ? picture.copy(QRect(QPoint(0, 0), size)) : picture;
}

void TestSvgWriter::invisibleCharactersKeepTheirCells_data()
{
    QTest::addColumn<QString>("invisible");
    QTest::newRow("zero-width joiner") << QString(QChar(0x200d));
    QTest::newRow("zero-width space") << QString(QChar(0x200b));
    QTest::newRow("right-to-left override") << QString(QChar(0x202e));
    QTest::newRow("left-to-right isolate") << QString(QChar(0x2066));
    QTest::newRow("pop directional formatting") << QString(QChar(0x202c));
    QTest::newRow("right-to-left mark") << QString(QChar(0x200f));
    QTest::newRow("word joiner") << QString(QChar(0x2060));
    QTest::newRow("CR LF") << QStringLiteral("\r\n");
    QTest::newRow("tab") << QStringLiteral("\t");
}

// Two Ms, then characters that draw nothing, over and over: drawn, every M has its ink in the
// middle of its own cell and the other cells stay empty, however the renderer shapes and orders
// text.
void TestSvgWriter::invisibleCharactersKeepTheirCells()
{
    QFETCH(QString, invisible);
    const QString characters = QStringLiteral("MM") + invisible;
    QImage white(120, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    const PicturePlan job = planFor(white, characters, 16, 12, Qt::black);
    QVERIFY(job.rows >= 1);
    CharacterSupply supply(characters, false, 0);
    const QImage picture = drawn(SvgWriter::write(job, supply));
    QCOMPARE(picture.size(), job.size);

    const QList<char32_t> sequence = CellCharacters::split(characters);
    for (int row = 0; row < job.rows; ++row) {
        for (int column = 0; column < job.columns; ++column) {
            const qsizetype index = (qsizetype(row) * job.columns + column) % sequence.size();
            const QRect cell = job.cellRect(column, row);
            const Ink ink = inkIn(picture, cell, qRgb(0, 0, 0));
            const QString where = QStringLiteral("cell %1, %2").arg(column).arg(row);
            if (sequence[index] == U'M') {
                QVERIFY2(ink.amount > 10, qPrintable(where));
                QVERIFY2(qAbs(ink.middle - (cell.left() + cell.width() / 2.0)) < 1.5,
                         qPrintable(where));
            } else {
                QVERIFY2(ink.amount < 2, qPrintable(where));
            }
        }
    }
}

// Noise, where no two neighbouring cells share a colour, on a wide grid: a few elements per row
// whatever the colours (renderers refuse SVGs of a million elements), and drawn, every cell
// still holds its character in its own colour, to the end of the row.
void TestSvgWriter::noiseTakesAFewElementsPerRow()
{
    QImage noise(300, 40, QImage::Format_RGB32);
    quint32 state = 23;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, state >> 8 | 0xff000000u);
        }
    }
    const PicturePlan job = planFor(noise, QStringLiteral("M"), 300, 6, Qt::black);
    QVERIFY(job.rows >= 3);
    CharacterSupply supply(QStringLiteral("M"), false, 0);
    const QString svg = SvgWriter::write(job, supply);

    int elements = 0;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The text, its pattern and picture, and a piece for every 48 characters.
    QVERIFY2(elements <= (3 + (job.columns + 47) / 48) * job.rows + 8,
             qPrintable(QString::number(elements)));

    const QImage picture = drawn(svg);
    QCOMPARE(picture.size(), job.size);
    const QImage grid = GridRules::pixelWords(job.grid);
    for (const int row : {0, job.rows - 1}) {
        for (int column = 0; column < job.columns; ++column) {
            const QRect cell = job.cellRect(column, row);
            const Ink ink = inkIn(picture, cell, qRgb(0, 0, 0));
            const QString where = QStringLiteral("cell %1, %2").arg(column).arg(row);
            const QRgb colour = grid.pixel(column, row);
            const double length = std::hypot(qRed(colour), qGreen(colour), qBlue(colour));
            if (length < 120)
                continue; // too dark to tell on black
            QVERIFY2(qAbs(ink.middle - (cell.left() + cell.width() / 2.0)) < 1.5,
                     qPrintable(where));
            const double expected[3] = {qRed(colour) / length, qGreen(colour) / length,
                                        qBlue(colour) / length};
            for (int channel = 0; channel < 3; ++channel)
                QVERIFY2(qAbs(ink.colour[channel] - expected[channel]) < 0.2, qPrintable(where));
        }
    }
}

void TestSvgWriter::elementsStayUnderTheLimit_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("fewPerRow"); // the text, its pattern, a piece per 48 characters
    // Each set on a space, the marks share their row's one piece.
    QTest::newRow("combining marks only") << QString::fromUtf8("\xCC\x81\xCC\x82") << true;
    // Characters that stand alone, in a piece each, would give a million elements.
    QTest::newRow("zero-width spaces only") << QString(QChar(0x200b)) << false;
    QTest::newRow("a character from a fallback font") << QString(QChar(0x6f22)) << false;
    QTest::newRow("mixed") << QString::fromUtf8("M\xE2\x80\x8B\xCC\x81") << false;
}

// At 3000 characters and over 300 rows of noise, whatever the characters, the SVG stays under
// the 1,000,000 elements that librsvg loads, and every character keeps its own x.
void TestSvgWriter::elementsStayUnderTheLimit()
{
    QFETCH(QString, characters);
    QFETCH(bool, fewPerRow);
    QImage noise(300, 60, QImage::Format_RGB32);
    quint32 state = 5;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, state >> 8 | 0xff000000u);
        }
    }
    const PicturePlan job = planFor(noise, characters, 3000, 6, Qt::black);
    QCOMPARE(job.error, ConversionError::None);
    QVERIFY2(job.cellCount() > 1000000, qPrintable(QString::number(job.cellCount())));
    CharacterSupply supply(characters, false, 0);
    const QString svg = SvgWriter::write(job, supply);

    int elements = 0;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY2(elements < 900000, qPrintable(QString::number(elements)));
    if (fewPerRow)
        QVERIFY2(elements <= (3 + (job.columns + 47) / 48) * job.rows + 8,
                 qPrintable(QString::number(elements)));

    const Read read = ::read(svg);
    QCOMPARE(read.rows.size(), job.rows);
    for (int row : {0, job.rows - 1}) {
        QVERIFY(!read.lefts[row].isEmpty());
        QVERIFY(std::none_of(read.lefts[row].begin(), read.lefts[row].end(),
                             [](double x) { return qIsNaN(x); }));
        QVERIFY(read.lefts[row].size() >= job.columns);
    }
}

QTEST_MAIN(TestSvgWriter)
#include "tst_svgwriter.moc"
