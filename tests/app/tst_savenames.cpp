#include "choices.h"
#include "savenames.h"

#include <QTest>

// How the save commands complete the name the user typed.
class TestSaveNames : public QObject
{
    Q_OBJECT

private slots:
    void pictureNames_data();
    void pictureNames();
    void htmlNames_data();
    void htmlNames();
    void pictureFiltersAgreeWithTheFormats();
};

static const QString bmpFilter = QStringLiteral("BMP (*.bmp)");
static const QString jpgFilter = QStringLiteral("JPG (*.jpg *.jpeg)");
static const QString pngFilter = QStringLiteral("PNG (*.png)");
static const QString allFilter = QStringLiteral("All (*)");

void TestSaveNames::pictureNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare, BMP") << "/tmp/pic" << bmpFilter << "/tmp/pic.bmp";
    QTest::newRow("bare, JPG") << "/tmp/pic" << jpgFilter << "/tmp/pic.jpg";
    QTest::newRow("bare, PNG") << "/tmp/pic" << pngFilter << "/tmp/pic.png";
    QTest::newRow("bare, All") << "/tmp/pic" << allFilter << "/tmp/pic.all";
    QTest::newRow(".PNG kept") << "/tmp/PIC.PNG" << bmpFilter << "/tmp/PIC.PNG";
    QTest::newRow(".Jpeg kept") << "/tmp/pic.Jpeg" << pngFilter << "/tmp/pic.Jpeg";
    QTest::newRow(".jpg kept whatever the filter") << "/tmp/pic.jpg" << bmpFilter << "/tmp/pic.jpg";
    QTest::newRow(".bmp kept under All") << "/tmp/pic.bmp" << allFilter << "/tmp/pic.bmp";
    QTest::newRow(".gif is no picture suffix") << "/tmp/pic.gif" << pngFilter << "/tmp/pic.gif.png";
    QTest::newRow("dot inside the folder name")
        << "/tmp/a.png/pic" << jpgFilter << "/tmp/a.png/pic.jpg";
    QTest::newRow("suffix only as part of a word") << "/tmp/mypng" << bmpFilter << "/tmp/mypng.bmp";
}

void TestSaveNames::pictureNames()
{
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(SaveNames::completePictureName(name, filter), expected);
}

void TestSaveNames::htmlNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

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
    QTest::newRow(".htmlx is no page suffix") << "/tmp/page.htmlx"
                                              << "/tmp/page.htmlx.html";
}

void TestSaveNames::htmlNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(SaveNames::completeHtmlName(name), expected);
}

// The dialog's filter texts are fixed words; the formats they name are the ones the picture is
// saved in, in the same order, with the same suffixes.
void TestSaveNames::pictureFiltersAgreeWithTheFormats()
{
    QStringList expected;
    for (const Choices::PictureFormat &format : Choices::pictureFormats) {
        QStringList patterns;
        for (const char *suffix : format.suffixes) {
            if (suffix)
                patterns << QStringLiteral("*.") + QLatin1String(suffix);
        }
        expected << QStringLiteral("%1 (%2)").arg(QLatin1String(format.dialogName),
                                                  patterns.join(QLatin1Char(' ')));
    }
    expected << QStringLiteral("All (*)");
    QCOMPARE(SaveNames::pictureFilters().split(QStringLiteral(";;")), expected);
}

QTEST_APPLESS_MAIN(TestSaveNames)
#include "tst_savenames.moc"
