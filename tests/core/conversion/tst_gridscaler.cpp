// SPDX-License-Identifier: GPL-3.0-or-later
#include "gridrules.h"
#include "gridscaler.h"

#include <QTest>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The largest picture below, 24 x 2097170: 201 MB.
constexpr size_t LargestPicture = size_t(24) * 2097170;

// A picture in the loader's format, Format_RGB32. Pictures of more than 4 Mi pixels share one
// block of memory, as faulting in fresh memory takes longer here than scaling it; only one of
// them may be in use at a time. Pictures are made, never stored.
QImage testPicture(QSize size)
{
    const size_t pixels = size_t(size.width()) * size_t(size.height());
    if (pixels <= (size_t(1) << 22))
        return QImage(size, QImage::Format_RGB32);
    static std::vector<QRgb> memory;
    if (memory.size() < pixels)
        memory = std::vector<QRgb>(std::max(pixels, LargestPicture));
    return QImage(reinterpret_cast<uchar *>(memory.data()), size.width(), size.height(),
                  qsizetype(size.width()) * 4, QImage::Format_RGB32);
}

QImage solidPicture(QSize size, QRgb colour)
{
    QImage picture = testPicture(size);
    picture.fill(colour);
    return picture;
}

// The first colour on the first half of the long side, the second on the rest.
QImage halvesPicture(QSize size, QRgb first, QRgb second)
{
    QImage picture = solidPicture(size, second);
    if (size.height() >= size.width()) {
        for (int y = 0; y < size.height() / 2; ++y)
            std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), size.width(), first);
    } else {
        for (int y = 0; y < size.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), size.width() / 2, first);
    }
    return picture;
}

// Lines of the long side in the two colours by turns.
QImage stripedPicture(QSize size, QRgb first, QRgb second)
{
    QImage picture = testPicture(size);
    const bool tall = size.height() >= size.width();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = (tall ? y : x) % 2 == 0 ? first : second;
    }
    return picture;
}

// Every pixel a different-looking colour, so that any two ways of averaging tell apart.
QImage noisePicture(QSize size)
{
    QImage picture = testPicture(size);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            quint32 hash = quint32(x) * 0x9e3779b1u ^ quint32(y) * 0x85ebca77u;
            hash ^= hash >> 15;
            hash *= 0x2c1b3c6du;
            line[x] = 0xff000000u | (hash ^ (hash >> 12));
        }
    }
    return picture;
}

QImage pictureOf(QSize size, const QList<QRgb> &pixels)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int i = 0; i < pixels.size(); ++i)
        picture.setPixel(i % size.width(), i / size.width(), pixels[i]);
    return picture;
}

QList<QRgb> pixelsOf(const QImage &image)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.append(image.pixel(x, y));
    return pixels;
}

qint64 cellsOtherThan(const QImage &grid, QRgb colour)
{
    const QImage words = GridRules::pixelWords(grid);
    qint64 others = 0;
    for (int y = 0; y < words.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(words.constScanLine(y));
        others += std::count_if(line, line + words.width(),
                                [colour](QRgb word) { return word != colour; });
    }
    return others;
}

bool between(QRgb word, QRgb first, QRgb second)
{
    const auto within = [](int value, int a, int b) {
        return value >= std::min(a, b) && value <= std::max(a, b);
    };
    return within(qRed(word), qRed(first), qRed(second)) &&
           within(qGreen(word), qGreen(first), qGreen(second)) &&
           within(qBlue(word), qBlue(first), qBlue(second));
}

// Cells of a grid of halvesPicture(source, first, second) that do not show what lies under
// them: the first colour where the cell and its neighbours cover only the first half, the second
// where only the second, either or a blend of the two elsewhere. Qt places its cells to within a
// line (16.16 fixed point), so the neighbours of the cell across the middle may blend too.
qint64 misplacedCells(const QImage &grid, QSize source, QRgb first, QRgb second)
{
    const QImage words = GridRules::pixelWords(grid);
    const bool tall = source.height() >= source.width();
    const qint64 sourceLength = tall ? source.height() : source.width();
    const qint64 cells = tall ? words.height() : words.width();
    // On a scale of sourceLength * cells units a cell is sourceLength long and a pixel cells.
    const qint64 half = sourceLength / 2 * cells;
    qint64 misplaced = 0;
    for (int y = 0; y < words.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(words.constScanLine(y));
        for (int x = 0; x < words.width(); ++x) {
            const qint64 cell = tall ? y : x;
            const bool allFirst = (cell + 2) * sourceLength <= half;
            const bool allSecond = (cell - 1) * sourceLength >= half;
            const QRgb word = line[x];
            const bool right = allFirst    ? word == first
                               : allSecond ? word == second
                                           : between(word, first, second);
            misplaced += !right;
        }
    }
    return misplaced;
}

// Cells of a grid of stripedPicture(source, first, second), shrunk along the stripes, that are
// not the stripes' average: a cell over L lines holds at most one line more of one colour than
// of the other, so it lies within |first - second| / 2L of the middle; twice that is allowed,
// as Qt's cells may take a line less. With colours well inside 0..255, even a cell over one
// line must stay clear of both ends.
qint64 cellsOffTheAverage(const QImage &grid, QSize source, QRgb first, QRgb second)
{
    const QImage words = GridRules::pixelWords(grid);
    const bool tall = source.height() >= source.width();
    const double lines =
        tall ? double(source.height()) / words.height() : double(source.width()) / words.width();
    const auto off = [lines](int value, int a, int b) {
        return std::abs(value - (a + b) / 2.0) > std::abs(a - b) / lines + 1;
    };
    qint64 others = 0;
    for (int y = 0; y < words.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(words.constScanLine(y));
        others += std::count_if(line, line + words.width(), [&](QRgb word) {
            return off(qRed(word), qRed(first), qRed(second)) ||
                   off(qGreen(word), qGreen(first), qGreen(second)) ||
                   off(qBlue(word), qBlue(first), qBlue(second));
        });
    }
    return others;
}

} // namespace

class TestGridScaler : public QObject
{
    Q_OBJECT

private slots:
    void qtScalesSafely_data();
    void qtScalesSafely();
    void scaleGridGivesTheOnlyColour_data();
    void scaleGridGivesTheOnlyColour();
    void scaleGridKeepsHalvesInTheirCells_data();
    void scaleGridKeepsHalvesInTheirCells();
    void scaleGridAveragesStripes_data();
    void scaleGridAveragesStripes();
    void scaleGridKeepsQtPixelsBelowTheEdge_data();
    void scaleGridKeepsQtPixelsBelowTheEdge();
    void averagedWeighsEachPixelByItsShare_data();
    void averagedWeighsEachPixelByItsShare();
    void averagedKeepsOneColour_data();
    void averagedKeepsOneColour();
    void averagedWeighsColourByOpacity();
    void nearestTakesQtPixels_data();
    void nearestTakesQtPixels();
    void ownScalersReadAnyFormat_data();
    void ownScalersReadAnyFormat();
};

void TestGridScaler::qtScalesSafely_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<Qt::TransformationMode>("mode");
    QTest::addColumn<bool>("safe");

    const auto smooth = Qt::SmoothTransformation;
    const auto fast = Qt::FastTransformation;
    // Shrinking an axis is safe while target * 2^14 + source - 1 fits an int.
    QTest::newRow("page of 24 x 2097170 at -w 7")
        << QSize(24, 2097170) << QSize(7, 263020) << smooth << false;
    QTest::newRow("page of 100 x 2097152 at -w 130")
        << QSize(100, 2097152) << QSize(130, 1172307) << smooth << false;
    QTest::newRow("page of 24 x 1044590 at -w 7")
        << QSize(24, 1044590) << QSize(7, 131008) << smooth << true;
    QTest::newRow("page of 24 x 1044591 at -w 7")
        << QSize(24, 1044591) << QSize(7, 131009) << smooth << false;
    QTest::newRow("page of 100 x 234450 at -w 130")
        << QSize(100, 234450) << QSize(130, 131057) << smooth << true;
    QTest::newRow("page of 100 x 234451 at -w 130")
        << QSize(100, 234451) << QSize(130, 131058) << smooth << false;
    QTest::newRow("2^21 columns to the last safe column count")
        << QSize(2097152, 24) << QSize(130944, 7) << smooth << true;
    QTest::newRow("2^21 columns to one column more")
        << QSize(2097152, 24) << QSize(130945, 7) << smooth << false;
    QTest::newRow("131065 rows to one row fewer")
        << QSize(1, 131065) << QSize(1, 131064) << smooth << true;
    QTest::newRow("131066 rows to one row fewer: the shortest side that fails")
        << QSize(1, 131066) << QSize(1, 131065) << smooth << false;
    QTest::newRow("2^28 rows to 114688 rows: exactly INT_MAX")
        << QSize(1, 268435456) << QSize(1, 114688) << smooth << true;
    QTest::newRow("2^28 rows to 114689 rows")
        << QSize(1, 268435456) << QSize(1, 114689) << smooth << false;
    QTest::newRow("growing takes another path")
        << QSize(24, 1000) << QSize(7, 9000000) << smooth << true;
    QTest::newRow("ordinary page") << QSize(640, 480) << QSize(150, 48) << smooth << true;
    // The painter behind the fast scaler stops at 2^23 - 1 pixels a side.
    QTest::newRow("fast, page sizes that fail smoothly")
        << QSize(24, 2097170) << QSize(7, 263020) << fast << true;
    QTest::newRow("fast, 2^23 - 1 rows") << QSize(1, 9000000) << QSize(1, 8388607) << fast << true;
    QTest::newRow("fast, 2^23 rows") << QSize(1, 9000000) << QSize(1, 8388608) << fast << false;
    QTest::newRow("fast, growing to 2^23 rows")
        << QSize(1, 1000) << QSize(1, 8388608) << fast << false;
    QTest::newRow("fast, 2^23 columns") << QSize(1000, 1) << QSize(8388608, 1) << fast << false;
}

void TestGridScaler::qtScalesSafely()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(Qt::TransformationMode, mode);
    QFETCH(bool, safe);
    QCOMPARE(GridScaler::qtScalesSafely(source, target, mode), safe);
}

static void addGridColumns()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<Qt::TransformationMode>("mode");
}

// The smallest grids on both sides of the edge where Qt's smooth scaler stops giving the
// picture, and one where the weight of a line wraps to 0 (Qt then reads until it faults).
static void addSmoothEdgeGrids()
{
    const auto smooth = Qt::SmoothTransformation;
    QTest::newRow("3 x 131065 to 2 x 131064: the last safe size")
        << QSize(3, 131065) << 2 << qint64(131064) << smooth;
    QTest::newRow("3 x 131066 to 2 x 131065: the first unsafe size")
        << QSize(3, 131066) << 2 << qint64(131065) << smooth;
    QTest::newRow("131066 x 3 to 131065 x 2: the same across")
        << QSize(131066, 3) << 131065 << qint64(2) << smooth;
    QTest::newRow("3 x 262145 to 2 x 262144: a line weighs 0")
        << QSize(3, 262145) << 2 << qint64(262144) << smooth;
}

static void addReportedPage()
{
    QTest::newRow("page of 24 x 2097170 at -w 7")
        << QSize(24, 2097170) << 7 << GridRules::pageRows(24, 2097170, 7)
        << Qt::SmoothTransformation;
}

// Grids past the edge of the painter behind Qt's nearest-pixel scaler.
static void addFastEdgeGrids()
{
    const auto fast = Qt::FastTransformation;
    QTest::newRow("fast, 9000000 rows to 2^23")
        << QSize(1, 9000000) << 1 << qint64(8388608) << fast;
    QTest::newRow("fast, 1000 rows grown to 9000000")
        << QSize(1, 1000) << 1 << qint64(9000000) << fast;
    QTest::newRow("fast, 9000000 columns to 2^23")
        << QSize(9000000, 1) << 8388608 << qint64(1) << fast;
}

void TestGridScaler::scaleGridGivesTheOnlyColour_data()
{
    addGridColumns();
    addSmoothEdgeGrids();
    addFastEdgeGrids();
    // The sizes first reported: Qt read past the picture (the last ~300 rows of this page held
    // 203 colours of a one-colour picture) or faulted.
    QTest::newRow("page of 24 x 2097152 at -w 7")
        << QSize(24, 2097152) << 7 << GridRules::pageRows(24, 2097152, 7)
        << Qt::SmoothTransformation;
    addReportedPage();
    // The rows of 100 x 2097152 at -w 130, grown across as there, in a tenth of the memory.
    QTest::newRow("page of 10 x 2097152 at -w 13")
        << QSize(10, 2097152) << 13 << GridRules::pageRows(10, 2097152, 13)
        << Qt::SmoothTransformation;
    QTest::newRow("2097170 x 24 to 263020 x 7")
        << QSize(2097170, 24) << 263020 << qint64(7) << Qt::SmoothTransformation;
}

void TestGridScaler::scaleGridGivesTheOnlyColour()
{
    QFETCH(QSize, source);
    QFETCH(int, columns);
    QFETCH(qint64, rows);
    QFETCH(Qt::TransformationMode, mode);
    const QRgb colour = qRgb(201, 38, 117);
    const QImage grid = GridRules::scaleGrid(solidPicture(source, colour), columns, rows, mode);
    QCOMPARE(grid.size(), QSize(columns, int(rows)));
    QCOMPARE(cellsOtherThan(grid, colour), qint64(0));
}

void TestGridScaler::scaleGridKeepsHalvesInTheirCells_data()
{
    addGridColumns();
    addSmoothEdgeGrids();
    addReportedPage();
    addFastEdgeGrids();
}

void TestGridScaler::scaleGridKeepsHalvesInTheirCells()
{
    QFETCH(QSize, source);
    QFETCH(int, columns);
    QFETCH(qint64, rows);
    QFETCH(Qt::TransformationMode, mode);
    const QRgb first = qRgb(230, 40, 10);
    const QRgb second = qRgb(10, 90, 240);
    const QImage grid =
        GridRules::scaleGrid(halvesPicture(source, first, second), columns, rows, mode);
    QCOMPARE(grid.size(), QSize(columns, int(rows)));
    QCOMPARE(misplacedCells(grid, source, first, second), qint64(0));
}

void TestGridScaler::scaleGridAveragesStripes_data()
{
    addGridColumns();
    addSmoothEdgeGrids();
    addReportedPage();
    // Pages just past the edge, where Qt stays inside the picture but weighs two lines of each
    // cell only, one of them negatively.
    QTest::newRow("page of 24 x 1044591 at -w 7: the first unsafe height")
        << QSize(24, 1044591) << 7 << GridRules::pageRows(24, 1044591, 7)
        << Qt::SmoothTransformation;
    QTest::newRow("page of 100 x 234451 at -w 130: the first unsafe height")
        << QSize(100, 234451) << 130 << GridRules::pageRows(100, 234451, 130)
        << Qt::SmoothTransformation;
}

void TestGridScaler::scaleGridAveragesStripes()
{
    QFETCH(QSize, source);
    QFETCH(int, columns);
    QFETCH(qint64, rows);
    QFETCH(Qt::TransformationMode, mode);
    const QRgb first = qRgb(100, 140, 60);
    const QRgb second = qRgb(140, 100, 110);
    const QImage grid =
        GridRules::scaleGrid(stripedPicture(source, first, second), columns, rows, mode);
    QCOMPARE(grid.size(), QSize(columns, int(rows)));
    QCOMPARE(cellsOffTheAverage(grid, source, first, second), qint64(0));
}

void TestGridScaler::scaleGridKeepsQtPixelsBelowTheEdge_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<Qt::TransformationMode>("mode");

    const auto smooth = Qt::SmoothTransformation;
    const auto fast = Qt::FastTransformation;
    QTest::newRow("page of 100 x 234450 at -w 130: the last safe height")
        << QSize(100, 234450) << QSize(130, int(GridRules::pageRows(100, 234450, 130))) << smooth;
    QTest::newRow("3 x 131065 to 2 x 131064") << QSize(3, 131065) << QSize(2, 131064) << smooth;
    QTest::newRow("131065 x 3 to 131064 x 2") << QSize(131065, 3) << QSize(131064, 2) << smooth;
    QTest::newRow("page of 640 x 480 at -w 150") << QSize(640, 480) << QSize(150, 48) << smooth;
    QTest::newRow("fast, picture grid of 24 x 2097170 at -w 7")
        << QSize(24, 2097170) << QSize(7, int(GridRules::pictureRows(24, 2097170, 7, 7, 12)))
        << fast;
    QTest::newRow("fast, picture grid of 640 x 480 at -w 150")
        << QSize(640, 480) << QSize(150, 67) << fast;
    // The fast scaling copies the pixels Qt's own scaler picks; these reach far from 1:1.
    QTest::newRow("fast, grown three times: 1000 x 1000 at -w 3000")
        << QSize(1000, 1000) << QSize(3000, 2000) << fast;
    QTest::newRow("fast, primes grown") << QSize(997, 613) << QSize(2999, 1201) << fast;
    QTest::newRow("fast, shrunk thirty times") << QSize(4000, 3000) << QSize(130, 58) << fast;
    QTest::newRow("fast, one pixel to many") << QSize(1, 1) << QSize(3000, 7) << fast;
    QTest::newRow("fast, a line to three") << QSize(5000, 1) << QSize(3, 1) << fast;
}

void TestGridScaler::scaleGridKeepsQtPixelsBelowTheEdge()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    QFETCH(Qt::TransformationMode, mode);
    const QImage picture = noisePicture(source);
    const QImage grid = GridRules::scaleGrid(picture, target.width(), target.height(), mode);
    QVERIFY(grid == picture.scaled(target, Qt::IgnoreAspectRatio, mode));
}

void TestGridScaler::averagedWeighsEachPixelByItsShare_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QList<QRgb>>("pixels");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QList<QRgb>>("cells");

    QTest::newRow("two pixels a cell")
        << QSize(4, 1)
        << QList<QRgb>{qRgb(0, 10, 200), qRgb(100, 30, 0), qRgb(200, 0, 50), qRgb(40, 255, 51)}
        << QSize(2, 1) << QList<QRgb>{qRgb(50, 20, 100), qRgb(120, 128, 51)};
    // The middle pixel lies half in each cell: (0 * 2 + 90) / 3 and (90 + 180 * 2) / 3.
    QTest::newRow("a pixel split across")
        << QSize(3, 1) << QList<QRgb>{qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(180, 180, 180)}
        << QSize(2, 1) << QList<QRgb>{qRgb(30, 30, 30), qRgb(150, 150, 150)};
    QTest::newRow("a pixel split down")
        << QSize(1, 3) << QList<QRgb>{qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(180, 180, 180)}
        << QSize(1, 2) << QList<QRgb>{qRgb(30, 30, 30), qRgb(150, 150, 150)};
    // (0 * 2 + 60 + 30 * 2 + 90) / 6 and (60 + 120 * 2 + 90 + 150 * 2) / 6
    QTest::newRow("both ways at once")
        << QSize(3, 2) << QList<QRgb>{qRgb(0, 0, 0),    qRgb(60, 60, 60), qRgb(120, 120, 120),
                                      qRgb(30, 30, 30), qRgb(90, 90, 90), qRgb(150, 150, 150)}
        << QSize(2, 1) << QList<QRgb>{qRgb(35, 35, 35), qRgb(115, 115, 115)};
    // The middle cell covers a third of each pixel: 127.5, rounded up.
    QTest::newRow("grown across") << QSize(2, 1) << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 0, 0)}
                                  << QSize(3, 1)
                                  << QList<QRgb>{qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(255, 0, 0)};
    // Columns 127.5 and 255 down; the middle cell is (127.5 + 255) / 2 = 191.25.
    QTest::newRow("grown across, shrunk down")
        << QSize(2, 2)
        << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255)}
        << QSize(3, 1)
        << QList<QRgb>{qRgb(128, 128, 128), qRgb(191, 191, 191), qRgb(255, 255, 255)};
}

void TestGridScaler::averagedWeighsEachPixelByItsShare()
{
    QFETCH(QSize, source);
    QFETCH(QList<QRgb>, pixels);
    QFETCH(QSize, target);
    QFETCH(QList<QRgb>, cells);
    const QImage grid = GridScaler::averaged(pictureOf(source, pixels), target);
    QCOMPARE(grid.format(), QImage::Format_RGB32);
    QCOMPARE(grid.size(), target);
    QCOMPARE(pixelsOf(grid), cells);
}

void TestGridScaler::averagedKeepsOneColour_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");

    QTest::newRow("7 x 5 to 3 x 2") << QSize(7, 5) << QSize(3, 2);
    QTest::newRow("5 x 7 to 11 x 13") << QSize(5, 7) << QSize(11, 13);
    QTest::newRow("1000 x 3 to 7 x 997") << QSize(1000, 3) << QSize(7, 997);
    QTest::newRow("1 x 1 to 3 x 2") << QSize(1, 1) << QSize(3, 2);
}

void TestGridScaler::averagedKeepsOneColour()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    const QRgb colour = qRgb(13, 254, 77);
    const QImage grid = GridScaler::averaged(solidPicture(source, colour), target);
    QCOMPARE(grid.size(), target);
    QCOMPARE(cellsOtherThan(grid, colour), qint64(0));
}

void TestGridScaler::averagedWeighsColourByOpacity()
{
    // A transparent pixel adds no colour: half of opaque red is red at half opacity.
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 255, 0, 0));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 255));
    const QImage grid = GridScaler::averaged(picture, QSize(1, 1));
    QCOMPARE(grid.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(grid.pixelColor(0, 0), QColor(255, 0, 0, 128));
}

void TestGridScaler::nearestTakesQtPixels_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");

    QTest::newRow("2 x 2 to 1 x 1: centre between pixels") << QSize(2, 2) << QSize(1, 1);
    QTest::newRow("2 x 1 to 3 x 5") << QSize(2, 1) << QSize(3, 5);
    QTest::newRow("5 x 3 to 3 x 7") << QSize(5, 3) << QSize(3, 7);
    QTest::newRow("60 x 17 to 17 x 60") << QSize(60, 17) << QSize(17, 60);
    QTest::newRow("640 x 480 to 150 x 67") << QSize(640, 480) << QSize(150, 67);
}

void TestGridScaler::nearestTakesQtPixels()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    const QImage picture = noisePicture(source);
    QVERIFY(GridScaler::nearest(picture, target) ==
            picture.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void TestGridScaler::ownScalersReadAnyFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QImage::Format>("working");

    QTest::newRow("Grayscale8") << QImage::Format_Grayscale8 << QImage::Format_RGB32;
    QTest::newRow("Indexed8") << QImage::Format_Indexed8 << QImage::Format_RGB32;
    QTest::newRow("RGB888") << QImage::Format_RGB888 << QImage::Format_RGB32;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32 << QImage::Format_ARGB32_Premultiplied;
}

void TestGridScaler::ownScalersReadAnyFormat()
{
    QFETCH(QImage::Format, format);
    QFETCH(QImage::Format, working);
    // Three bands of lines are converted, the last one short.
    const QImage picture = noisePicture(QSize(509, 5000)).convertToFormat(format);
    const QImage inWorkingFormat = picture.convertToFormat(working);
    const QSize target(7, 1001);
    QVERIFY(GridScaler::averaged(picture, target) == GridScaler::averaged(inWorkingFormat, target));
    QVERIFY(GridScaler::nearest(picture, target) == GridScaler::nearest(inWorkingFormat, target));
}

QTEST_GUILESS_MAIN(TestGridScaler)
#include "tst_gridscaler.moc"
