// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansiwriter.h"
#include "cellcharacters.h"
#include "charactersupply.h"
#include "choices.h"
#include "conversion.h"
#include "corefixtures.h"
#include "displaywidth.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(ColourDepth)

namespace {

// One cell as a terminal shows it: the colour it was given (#rrggbb, or empty for none) and
// the text in its columns.
struct Cell
{
    QString colour;
    QString text;

    bool operator==(const Cell &other) const
    {
        return colour == other.colour && text == other.text;
    }
};

struct Parsed
{
    QList<QList<Cell>> cells;
    QStringList backgrounds; // the ground each row starts with
    bool wellFormed = true;
};

// The colour an escape sets, read back as a terminal reads it: 24-bit, an index of the
// palette of 256, or one of the 16 standard colours.
QString colourOf(const QRegularExpressionMatch &escape, bool *background)
{
    const QStringList parts = escape.captured(1).split(QLatin1Char(';'));
    const int first = parts[0].toInt();
    *background = first == 48 || (first >= 40 && first <= 47) || first >= 100;
    if (parts.size() == 5 && parts[1] == QLatin1String("2"))
        return QColor(parts[2].toInt(), parts[3].toInt(), parts[4].toInt()).name();
    if (parts.size() == 3 && parts[1] == QLatin1String("5"))
        return QColor::fromRgb(TerminalColours::paletteColour256(parts[2].toInt())).name();
    if (parts.size() == 1) {
        const int code = first % 10 + (first >= 90 ? 8 : 0);
        return QColor::fromRgb(TerminalColours::paletteColour16(code)).name();
    }
    return QStringLiteral("?");
}

// Reads the terminal text back: escapes set the colours, the rest fills cells of
// `cellColumns` columns each in the current colour.
Parsed parse(const QString &text, int cellColumns)
{
    static const QRegularExpression escape(QStringLiteral("^\\x1b\\[([0-9;]*)m"));
    Parsed parsed;
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.takeLast() != QString()) // every row ends in a line feed
        parsed.wellFormed = false;
    for (QString line : lines) {
        QList<Cell> row;
        QString colour;
        QString ground;
        Cell cell;
        int filled = 0;
        bool reset = false;
        while (!line.isEmpty()) {
            const QRegularExpressionMatch match = escape.match(line);
            if (match.hasMatch()) {
                line = line.mid(match.capturedLength());
                if (match.captured(1) == QLatin1String("0")) {
                    reset = true;
                    continue;
                }
                bool background = false;
                const QString name = colourOf(match, &background);
                if (background)
                    ground = name;
                else
                    colour = name;
                if (reset || (background && !row.isEmpty()))
                    parsed.wellFormed = false;
                continue;
            }
            const qsizetype length = line.at(0).isHighSurrogate() ? 2 : 1;
            const QString character = line.left(length);
            line = line.mid(length);
            const int width = DisplayWidth::of(character.toUcs4().value(0));
            // A mark belongs to the character before it, in the cell just filled.
            if (width == 0 && filled == 0 && !row.isEmpty()) {
                row.last().text += character;
                continue;
            }
            if (filled == 0)
                cell.colour = colour;
            cell.text += character;
            filled += width;
            if (filled == cellColumns) {
                row.append(cell);
                cell = Cell();
                filled = 0;
            } else if (filled > cellColumns) {
                parsed.wellFormed = false;
            }
        }
        if (filled != 0 || reset != !ground.isEmpty())
            parsed.wellFormed = false;
        parsed.backgrounds << ground;
        parsed.cells.append(row);
    }
    return parsed;
}

QImage patches()
{
    QImage picture(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x / 15) * 80, (y / 10) * 60, x < 30 ? 200 : 20));
    }
    return picture;
}

ConverterSettings settings(const QString &characters, bool random, int width)
{
    ConverterSettings settings = Choices::startSettings();
    settings.characters = characters;
    settings.random = random;
    settings.width = width;
    settings.background = QColor(12, 34, 56);
    return settings;
}

QString terminalText(const QImage &picture, const ConverterSettings &chosen,
                     const AnsiWriter::Style &style, Results wanted = Result::Ansi,
                     quint32 seed = 7)
{
    Conversion conversion(&picture, chosen, seed);
    conversion.setTerminalStyle(style);
    const TextResult made = CoreFixtures::run(conversion, wanted).text(Result::Ansi);
    return made.error == ConversionError::None ? made.text : QStringLiteral("error");
}

// The colour a terminal shows for `colour` at `depth`.
QString shown(ColourDepth depth, QRgb colour)
{
    switch (depth) {
    case ColourDepth::Full:
        return QColor::fromRgb(colour).name();
    case ColourDepth::Colours256:
        return QColor::fromRgb(
                   TerminalColours::paletteColour256(TerminalColours::palette256(colour)))
            .name();
    case ColourDepth::Colours16:
        return QColor::fromRgb(TerminalColours::paletteColour16(TerminalColours::palette16(colour)))
            .name();
    case ColourDepth::None:
        break;
    }
    return QString();
}

} // namespace

class TestAnsiWriter : public QObject
{
    Q_OBJECT

private slots:
    void coloursAtEachDepth_data();
    void coloursAtEachDepth();
    void rowsFollowTheCellShape_data();
    void rowsFollowTheCellShape();
    void charactersOfItsOwn_data();
    void charactersOfItsOwn();
    void wideCharacters_data();
    void wideCharacters();
    void runsGetOneEscape_data();
    void runsGetOneEscape();
    void noCellsNoText_data();
    void noCellsNoText();
};

void TestAnsiWriter::coloursAtEachDepth_data()
{
    QTest::addColumn<ColourDepth>("depth");
    QTest::newRow("full") << ColourDepth::Full;
    QTest::newRow("256") << ColourDepth::Colours256;
    QTest::newRow("16") << ColourDepth::Colours16;
    QTest::newRow("none") << ColourDepth::None;
}

// Read back as a terminal reads it, every cell shows the grid's colour at the depth asked for,
// every row the background at that depth; with no colours there is no escape at all.
void TestAnsiWriter::coloursAtEachDepth()
{
    QFETCH(ColourDepth, depth);
    const QImage picture = patches();
    const ConverterSettings chosen = settings(QStringLiteral("x"), false, 12);
    const QString text = terminalText(picture, chosen, {depth, 0.5});
    const PageGrid grid = AnsiWriter::grid(&picture, 12, 1, 0.5);
    QCOMPARE(grid.error, ConversionError::None);

    const Parsed parsed = parse(text, 1);
    QVERIFY(parsed.wellFormed);
    QCOMPARE(parsed.cells.size(), grid.words.height());
    QCOMPARE(parsed.backgrounds, QStringList(grid.words.height(), shown(depth, qRgb(12, 34, 56))));
    for (int row = 0; row < grid.words.height(); ++row) {
        QList<Cell> expected;
        for (int column = 0; column < grid.words.width(); ++column)
            expected << Cell{shown(depth, grid.words.pixel(column, row)), QStringLiteral("x")};
        QCOMPARE(parsed.cells[row], expected);
    }
    QCOMPARE(text.contains(QLatin1Char('\x1b')), depth != ColourDepth::None);
}

void TestAnsiWriter::rowsFollowTheCellShape_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("rows");
    QTest::newRow("1:2") << 0.5 << 10;
    QTest::newRow("6x13") << 6.0 / 13 << 9;
    QTest::newRow("square cells") << 1.0 << 20;
}

// A picture twice as wide as high, 40 cells wide, keeps its shape in cells of each shape.
void TestAnsiWriter::rowsFollowTheCellShape()
{
    QFETCH(double, ratio);
    QFETCH(int, rows);
    const QImage picture = CoreFixtures::solidPicture(200, 100, qRgb(1, 2, 3));
    const QString text = terminalText(picture, settings(QStringLiteral("ab"), false, 40),
                                      {ColourDepth::None, ratio});
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), rows);
    QCOMPARE(lines.first(), QStringLiteral("ab").repeated(20));
}

void TestAnsiWriter::charactersOfItsOwn_data()
{
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("others"); // the other results made in the same run
    QTest::newRow("sequence, alone") << false << 0;
    QTest::newRow("sequence, after the picture and the page")
        << false << int(Result::Picture | Result::Page);
    QTest::newRow("random, alone") << true << 0;
    QTest::newRow("random, after the page") << true << int(Result::Page);
}

// The terminal text draws from a supply of its own, seeded as the conversion is: the same text
// whatever else is made, and in sequence it starts at the first character.
void TestAnsiWriter::charactersOfItsOwn()
{
    QFETCH(bool, random);
    QFETCH(int, others);
    const QString characters = QStringLiteral("0123456");
    const QImage picture = patches();
    const ConverterSettings chosen = settings(characters, random, 23);
    const AnsiWriter::Style style{ColourDepth::None, 0.5};
    const QString alone = terminalText(picture, chosen, style);
    const QString withOthers = terminalText(picture, chosen, style, Results(others) | Result::Ansi);
    QCOMPARE(withOthers, alone);

    CharacterSupply supply(characters, random, 7);
    QString expected;
    const int rows = int(TerminalGrid::rows(picture.width(), picture.height(), 23, 1, 0.5));
    for (int cell = 0; cell < 23 * rows; ++cell)
        expected += CellCharacters::toString(supply.next()) +
                    (cell % 23 == 22 ? QStringLiteral("\n") : QString());
    QCOMPARE(alone, expected);
    QVERIFY(alone != terminalText(picture, chosen, style, Result::Ansi, 8) || !random);
}

void TestAnsiWriter::wideCharacters_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<int>("cellColumns");
    QTest::addColumn<QString>("firstCells"); // the first row's first four cells

    const QString han = QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97"); // 漢字
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");       // 😀
    const QString acute = QString(QChar(0x301));
    QTest::newRow("CJK") << han << 2 << han + han;
    QTest::newRow("emoji and a letter") << emoji + "a" << 2 << emoji + "a " + emoji + "a ";
    QTest::newRow("CJK and letters")
        << "a" + han.left(1) << 2 << "a " + han.left(1) + "a " + han.left(1);
    QTest::newRow("combining mark on a space") << "e" + acute << 1 << "e " + acute + "e " + acute;
    QTest::newRow("marks alone") << acute << 1 << (" " + acute).repeated(4);
    QTest::newRow("mark among wide ones")
        << han.left(1) + acute << 2
        << han.left(1) + " " + acute + " " + han.left(1) + " " + acute + " ";
}

// Each cell is as wide as the widest character in use, so every row takes the same columns
// and the picture keeps its proportions; the rows count the wider cells too.
void TestAnsiWriter::wideCharacters()
{
    QFETCH(QString, characters);
    QFETCH(int, cellColumns);
    QFETCH(QString, firstCells);
    const QImage picture = CoreFixtures::solidPicture(100, 100, qRgb(200, 100, 0));
    const QString text =
        terminalText(picture, settings(characters, false, 10), {ColourDepth::Full, 0.5});
    const Parsed parsed = parse(text, cellColumns);
    QVERIFY(parsed.wellFormed);
    QCOMPARE(parsed.cells.size(), 5 * cellColumns);
    for (const QList<Cell> &row : parsed.cells)
        QCOMPARE(row.size(), 10);
    QString first;
    for (int cell = 0; cell < 4; ++cell)
        first += parsed.cells[0][cell].text;
    QCOMPARE(first, firstCells);
}

void TestAnsiWriter::runsGetOneEscape_data()
{
    QTest::addColumn<ColourDepth>("depth");
    QTest::addColumn<QRgb>("left");
    QTest::addColumn<QRgb>("right");
    QTest::addColumn<int>("escapes"); // colour escapes per row, the background's left out
    QTest::newRow("full, two colours")
        << ColourDepth::Full << qRgb(200, 0, 0) << qRgb(201, 0, 0) << 2;
    QTest::newRow("256, both one palette colour")
        << ColourDepth::Colours256 << qRgb(200, 0, 0) << qRgb(201, 0, 0) << 1;
    QTest::newRow("16, both one colour")
        << ColourDepth::Colours16 << qRgb(200, 0, 0) << qRgb(150, 10, 10) << 1;
    QTest::newRow("16, two colours")
        << ColourDepth::Colours16 << qRgb(200, 0, 0) << qRgb(0, 0, 200) << 2;
}

// A run of cells that the depth shows alike gets one escape.
void TestAnsiWriter::runsGetOneEscape()
{
    QFETCH(ColourDepth, depth);
    QFETCH(QRgb, left);
    QFETCH(QRgb, right);
    QFETCH(int, escapes);
    QImage grid(20, 3, QImage::Format_RGB32);
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x)
            grid.setPixel(x, y, x < 10 ? left : right);
    }
    CharacterSupply supply(QStringLiteral("x"), false, 0);
    const QString text = AnsiWriter::write({grid, ConversionError::None}, Qt::black, supply, depth);
    QCOMPARE(text.count(QLatin1Char('\x1b')), 3 * (escapes + 2)); // with the ground and the reset
}

void TestAnsiWriter::noCellsNoText_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("error");
    QTest::newRow("no picture") << QSize() << 10 << int(ConversionError::NoImage);
    QTest::newRow("width 0") << QSize(10, 10) << 0 << int(ConversionError::EmptyGrid);
    QTest::newRow("past the limit")
        << QSize(1, 100) << 3000 << int(ConversionError::TooManyCharacters);
}

void TestAnsiWriter::noCellsNoText()
{
    QFETCH(QSize, source);
    QFETCH(int, width);
    QFETCH(int, error);
    const QImage picture = source.isValid()
                               ? CoreFixtures::solidPicture(source.width(), source.height(), 0)
                               : QImage();
    CharacterSupply supply(QStringLiteral("ab"), false, 0);
    const PageGrid grid = AnsiWriter::grid(source.isValid() ? &picture : nullptr, width, 1, 0.5);
    const QString ansi = AnsiWriter::write(grid, Qt::black, supply, ColourDepth::Full);
    QVERIFY(ansi.isEmpty());
    QCOMPARE(int(grid.error), error);
    QCOMPARE(supply.position(), 0);
}

QTEST_MAIN(TestAnsiWriter)
#include "tst_ansiwriter.moc"
