/*
 * Checks, row by row, how saved file names get their suffix and how a picture is tested against
 * and placed on the printable page area. Each _data slot declares columns and rows, and QtTest
 * runs the slot of the same name once per row, fetching that row's values and comparing one call
 * of SaveNames or PrintPlacement with the expected value. The tests run without an application
 * object, so the functions under test must work without one.
 */
#include "printplacement.h"
#include "savenames.h"

#include <QTest>

// The name and geometry rules behind saving and printing.
class TestOutputRules : public QObject
{
    Q_OBJECT

private slots:
    void pictureNames_data();
    void pictureNames();
    void htmlNames_data();
    void htmlNames();
    void exceedsPage_data();
    void exceedsPage();
    void placement_data();
    void placement();
};

// These have the shape of file-dialog filters, a name followed by patterns in brackets, and
// pictureNames passes one as the chosen filter.
static const QString bmpFilter = QStringLiteral("BMP (*.bmp)");
static const QString jpgFilter = QStringLiteral("JPG (*.jpg *.jpeg)");
static const QString pngFilter = QStringLiteral("PNG (*.png)");
static const QString allFilter = QStringLiteral("All (*)");

void TestOutputRules::pictureNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    // A name with no suffix takes its suffix from the chosen filter: the JPG filter yields .jpg,
    // its first pattern, not .jpeg.
    QTest::newRow("bare, BMP") << "/tmp/pic" << bmpFilter << "/tmp/pic.bmp";
    QTest::newRow("bare, JPG") << "/tmp/pic" << jpgFilter << "/tmp/pic.jpg";
    QTest::newRow("bare, PNG") << "/tmp/pic" << pngFilter << "/tmp/pic.png";
    // Under the All filter the expected suffix is .all, in lower case.
    QTest::newRow("bare, All") << "/tmp/pic" << allFilter << "/tmp/pic.all";
    // A picture suffix already present stays as typed, in any case, and the filter is then
    // ignored.
    QTest::newRow(".PNG kept") << "/tmp/PIC.PNG" << bmpFilter << "/tmp/PIC.PNG";
    QTest::newRow(".Jpeg kept") << "/tmp/pic.Jpeg" << pngFilter << "/tmp/pic.Jpeg";
    QTest::newRow(".jpg kept whatever the filter") << "/tmp/pic.jpg" << bmpFilter << "/tmp/pic.jpg";
    QTest::newRow(".bmp kept under All") << "/tmp/pic.bmp" << allFilter << "/tmp/pic.bmp";
    // Any other suffix counts as part of the name, so the filter's suffix goes after it.
    QTest::newRow(".gif is no picture suffix") << "/tmp/pic.gif" << pngFilter << "/tmp/pic.gif.png";
    // Only the last path component is looked at: a picture suffix on a folder does not count.
    QTest::newRow("dot inside the folder name")
        << "/tmp/a.png/pic" << jpgFilter << "/tmp/a.png/pic.jpg";
    // The letters must follow a dot to be a suffix; png at the end of a word is just part of the
    // name.
    QTest::newRow("suffix only as part of a word") << "/tmp/mypng" << bmpFilter << "/tmp/mypng.bmp";
}

void TestOutputRules::pictureNames()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(SaveNames::completePictureName(name, filter), expected);
}

void TestOutputRules::htmlNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // A name without .html or .htm gets .html appended.
    QTest::newRow("bare") << "/tmp/page"
                          << "/tmp/page.html";
    QTest::newRow(".html kept") << "/tmp/page.html"
                                << "/tmp/page.html";
    QTest::newRow(".HTM kept") << "/tmp/page.HTM"
                               << "/tmp/page.HTM";
    QTest::newRow(".Html kept") << "/tmp/page.Html"
                                << "/tmp/page.Html";
    QTest::newRow(".txt gets .html after it") << "/tmp/page.txt"
                                              << "/tmp/page.txt.html";
    // The suffix must match as a whole, so .htmlx is not taken for .html and keeps its x before
    // the added suffix.
    QTest::newRow(".htmlx is no page suffix") << "/tmp/page.htmlx"
                                              << "/tmp/page.htmlx.html";
}

void TestOutputRules::htmlNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(SaveNames::completeHtmlName(name), expected);
}

void TestOutputRules::exceedsPage_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("exceeds");

    // Page area 1000 x 1400.
    QTest::newRow("smaller") << QSize(500, 300) << false;
    // Equal to the page in a dimension is not exceeding it; only a strictly larger width or height
    // is.
    QTest::newRow("as large as the page") << QSize(1000, 1400) << false;
    QTest::newRow("as wide, less high") << QSize(1000, 250) << false;
    QTest::newRow("one pixel too wide") << QSize(1001, 10) << true;
    QTest::newRow("one pixel too high") << QSize(10, 1401) << true;
    QTest::newRow("both") << QSize(2000, 3000) << true;
}

void TestOutputRules::exceedsPage()
{
    QFETCH(QSize, picture);
    QFETCH(bool, exceeds);
    // The page area is fixed at 1000 x 1400 here, so the rows vary only the picture.
    QCOMPARE(PrintPlacement::exceedsPage(picture, QSize(1000, 1400)), exceeds);
}

void TestOutputRules::placement_data()
{
    // In every row the viewport starts at the page area's top-left, and origin is where the
    // picture's top-left lands relative to that corner.
    QTest::addColumn<QRect>("page");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("scaleDown");
    QTest::addColumn<QRect>("viewport");
    QTest::addColumn<QPoint>("origin");

    const QRect page(0, 0, 1000, 1400);
    // Scaling down keeps the aspect ratio: 2000 x 500 shrinks by 1000 / 2000 = 0.5 to 1000 x 250,
    // and a scaled picture's origin is 0, 0.
    QTest::newRow("wide, scaled: full width at the top-left")
        << page << QSize(2000, 500) << true << QRect(0, 0, 1000, 250) << QPoint(0, 0);
    // At full size the viewport is the picture's own size and the origin centres it: (1000 - 2000)
    // / 2 = -500 across, (1400 - 500) / 2 = 450 down.
    QTest::newRow("wide, full size: centred, 500 cut off each side")
        << page << QSize(2000, 500) << false << QRect(0, 0, 2000, 500) << QPoint(-500, 450);
    // Here height limits the factor to 1400 / 3000, so the width is 500 * 1400 / 3000 = 233.3,
    // truncated rather than rounded to 233.
    QTest::newRow("tall, scaled: width truncated")
        << page << QSize(500, 3000) << true << QRect(0, 0, 233, 1400) << QPoint(0, 0);
    QTest::newRow("fits: centred at one pixel per pixel")
        << page << QSize(400, 300) << false << QRect(0, 0, 400, 300) << QPoint(300, 550);
    // Printable areas rarely start at the paper's corner.
    QTest::newRow("page area offset, centred")
        << QRect(50, 60, 1000, 1400) << QSize(400, 300) << false << QRect(50, 60, 400, 300)
        << QPoint(300, 550);
    // An offset page area moves only the viewport; the origin stays relative to the area.
    QTest::newRow("page area offset, scaled") << QRect(50, 60, 1000, 1400) << QSize(2000, 500)
                                              << true << QRect(50, 60, 1000, 250) << QPoint(0, 0);
    // (11 - 3) / 2 = 4 across and (11 - 4) / 2 = 3.5 down, truncated to 3, each axis on its own.
    QTest::newRow("odd sizes: halves truncated separately")
        << QRect(0, 0, 11, 11) << QSize(3, 4) << false << QRect(0, 0, 3, 4) << QPoint(4, 3);
}

void TestOutputRules::placement()
{
    QFETCH(QRect, page);
    QFETCH(QSize, picture);
    QFETCH(bool, scaleDown);
    QFETCH(QRect, viewport);
    QFETCH(QPoint, origin);

    const PrintPlacement placement = PrintPlacement::place(page, picture, scaleDown);
    QCOMPARE(placement.viewport, viewport);
    QCOMPARE(placement.origin, origin);
}

QTEST_APPLESS_MAIN(TestOutputRules)
#include "tst_outputrules.moc"
