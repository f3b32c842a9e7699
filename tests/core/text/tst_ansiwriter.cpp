#include "ansiwriter.h"
#include "choices.h"
#include "conversion.h"
#include "corefixtures.h"
#include "testpages.h"

#include <QRegularExpression>
#include <QTest>

using TestPages::Cell;

namespace {

struct Parsed
{
    QList<QList<Cell>> cells;
    QStringList backgrounds; // the ground each row starts with, as #rrggbb
    bool wellFormed = true;
};

QString colourName(const QRegularExpressionMatch &escape)
{
    return QColor(escape.captured(2).toInt(), escape.captured(3).toInt(),
                  escape.captured(4).toInt())
        .name();
}

// Reads the terminal text back as a terminal would: escapes set the colours, every other
// character fills a cell in the current colour.
Parsed parse(const QString &text)
{
    static const QRegularExpression colour(
        QStringLiteral("^\\x1b\\[(38|48);2;(\\d+);(\\d+);(\\d+)m"));
    Parsed parsed;
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.takeLast() != QString()) // every row ends in a line feed
        parsed.wellFormed = false;
    for (QString line : lines) {
        const QRegularExpressionMatch ground = colour.match(line);
        if (!ground.hasMatch() || ground.captured(1) != QLatin1String("48") ||
            !line.endsWith(QLatin1String("\x1b[0m"))) {
            parsed.wellFormed = false;
            return parsed;
        }
        parsed.backgrounds << colourName(ground);
        line = line.mid(ground.capturedLength()).chopped(4);
        QList<Cell> row;
        QString current;
        while (!line.isEmpty()) {
            const QRegularExpressionMatch pen = colour.match(line);
            if (pen.hasMatch() && pen.captured(1) == QLatin1String("38")) {
                current = colourName(pen);
                line = line.mid(pen.capturedLength());
                continue;
            }
            const qsizetype length = line.at(0).isHighSurrogate() ? 2 : 1;
            row.append(Cell{current, char32_t(line.left(length).toUcs4().value(0))});
            line = line.mid(length);
        }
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

} // namespace

class TestAnsiWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsThePagesCells_data();
    void showsThePagesCells();
    void runsGetOneEscape();
    void charactersStandAsTheyAre();
    void noCellsNoText_data();
    void noCellsNoText();
};

void TestAnsiWriter::initTestCase()
{
    const QString problem = CoreFixtures::cellFontProblem();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
}

void TestAnsiWriter::showsThePagesCells_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("sequence, with the picture") << "0123456" << false << true;
    QTest::newRow("sequence, without it") << "0123456" << false << false;
    QTest::newRow("random, with the picture") << "abcdefg" << true << true;
    QTest::newRow("random, without it") << "abcdefg" << true << false;
}

// In one run with the page and alone, the terminal text shows the page's very cells: the
// same grid, characters and colours, every row on the background.
void TestAnsiWriter::showsThePagesCells()
{
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(bool, withPicture);
    const QImage picture = patches();

    Conversion both(&picture, settings(characters, random, 23), 91);
    const CoreFixtures::Collector withPage =
        CoreFixtures::run(both, Result::Picture | Result::Page | Result::Ansi);
    const TextResult page = withPage.text(Result::Page);
    const TextResult ansiWithPage = withPage.text(Result::Ansi);

    Conversion alone(&picture, settings(characters, random, 23), 91);
    const TextResult ansiAlone =
        CoreFixtures::run(alone, withPicture ? Result::Picture | Result::Ansi : Result::Ansi)
            .text(Result::Ansi);

    const QList<QList<Cell>> expected = TestPages::cells(page.text);
    QVERIFY(!expected.isEmpty());
    for (const TextResult *ansi : {&ansiWithPage, &ansiAlone}) {
        QCOMPARE(ansi->error, ConversionError::None);
        const Parsed parsed = parse(ansi->text);
        QVERIFY(parsed.wellFormed);
        QCOMPARE(parsed.cells, expected);
        QCOMPARE(parsed.backgrounds, QStringList(expected.size(), QStringLiteral("#0c2238")));
    }
}

// A run of equal colour gets one escape, as the page gives it one font element.
void TestAnsiWriter::runsGetOneEscape()
{
    const QImage picture = patches();
    Conversion conversion(&picture, settings(QStringLiteral("x"), false, 40), 1);
    const CoreFixtures::Collector made = CoreFixtures::run(conversion, Result::Page | Result::Ansi);
    const QString page = made.text(Result::Page).text;
    const QString ansi = made.text(Result::Ansi).text;
    QCOMPARE(ansi.count(QLatin1String("\x1b[38;2;")),
             page.count(QLatin1String("</font><font color=")));
    QCOMPARE(ansi.count(QLatin1String("\x1b[48;2;12;34;56m")), ansi.count(QLatin1Char('\n')));
}

void TestAnsiWriter::charactersStandAsTheyAre()
{
    const QString characters = QString::fromUtf8("<&\"\xC3\xA9\xF0\x9F\x98\x80");
    const QImage picture = CoreFixtures::solidPicture(30, 30, qRgb(200, 100, 0));
    CharacterSupply supply(characters, false, 0);
    const ConverterSettings chosen = settings(characters, false, 10);
    const QString ansi =
        AnsiWriter::write(PageWriter::grid(&picture, chosen), chosen.background, supply);
    const QString row = QStringLiteral("\x1b[48;2;12;34;56m\x1b[38;2;200;100;0m") + characters +
                        characters + QStringLiteral("\x1b[0m\n");
    QVERIFY2(ansi.startsWith(row), qPrintable(ansi.left(80)));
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
    const ConverterSettings chosen = settings(QStringLiteral("ab"), false, width);
    const PageGrid grid = PageWriter::grid(source.isValid() ? &picture : nullptr, chosen);
    const QString ansi = AnsiWriter::write(grid, chosen.background, supply);
    QVERIFY(ansi.isEmpty());
    QCOMPARE(int(grid.error), error);
    QCOMPARE(supply.position(), 0);
}

QTEST_MAIN(TestAnsiWriter)
#include "tst_ansiwriter.moc"
