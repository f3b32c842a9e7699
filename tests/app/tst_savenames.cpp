// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"
#include "savenames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// How the save commands complete the name the user typed.
class TestSaveNames : public QObject
{
    Q_OBJECT

private slots:
    // Each slot ending in _data fills a table of rows; QTest then runs the slot of the same name
    // without that ending once for each row.
    void pictureNames_data();
    void pictureNames();
    void htmlNames_data();
    void htmlNames();
    void pictureFiltersAgreeWithTheFormats();
    void proposedName_data();
    void proposedName();
    void dialogStart_data();
    void dialogStart();
};

// The filter texts as the save dialog passes them. The rows expect the added suffix to follow the
// filter: BMP gives .bmp, JPG gives .jpg (the first of its two patterns), PNG gives .png, and All
// gives .all.
static const QString bmpFilter = QStringLiteral("BMP (*.bmp)");
static const QString jpgFilter = QStringLiteral("JPG (*.jpg *.jpeg)");
static const QString pngFilter = QStringLiteral("PNG (*.png)");
static const QString allFilter = QStringLiteral("All (*)");

void TestSaveNames::pictureNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    // A name with no suffix gets the suffix that the chosen filter stands for.
    QTest::newRow("bare, BMP") << "/tmp/pic" << bmpFilter << "/tmp/pic.bmp";
    QTest::newRow("bare, JPG") << "/tmp/pic" << jpgFilter << "/tmp/pic.jpg";
    QTest::newRow("bare, PNG") << "/tmp/pic" << pngFilter << "/tmp/pic.png";
    QTest::newRow("bare, All") << "/tmp/pic" << allFilter << "/tmp/pic.all";
    // A suffix already on the name is kept if it is any picture suffix, in any letter case, even
    // one the filter does not name: .PNG stays under the BMP filter.
    QTest::newRow(".PNG kept") << "/tmp/PIC.PNG" << bmpFilter << "/tmp/PIC.PNG";
    QTest::newRow(".Jpeg kept") << "/tmp/pic.Jpeg" << pngFilter << "/tmp/pic.Jpeg";
    QTest::newRow(".jpg kept whatever the filter") << "/tmp/pic.jpg" << bmpFilter << "/tmp/pic.jpg";
    QTest::newRow(".bmp kept under All") << "/tmp/pic.bmp" << allFilter << "/tmp/pic.bmp";
    // An unknown suffix is not replaced. The filter's suffix is added after it.
    QTest::newRow(".gif is no picture suffix") << "/tmp/pic.gif" << pngFilter << "/tmp/pic.gif.png";
    // Only the last path component is looked at. A picture suffix on a folder does not count, and
    // neither do suffix letters with no dot before them.
    QTest::newRow("dot inside the folder name")
        << "/tmp/a.png/pic" << jpgFilter << "/tmp/a.png/pic.jpg";
    QTest::newRow("suffix only as part of a word") << "/tmp/mypng" << bmpFilter << "/tmp/mypng.bmp";
}

void TestSaveNames::pictureNames()
{
    // QFETCH reads the current row's column by name, with the type given to addColumn.
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(SaveNames::completePictureName(name, filter), expected);
}

void TestSaveNames::htmlNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Pages get .html. A name already ending in .html or .htm, in any letter case, is kept as it
    // is.
    QTest::newRow("bare") << "/tmp/page"
                          << "/tmp/page.html";
    QTest::newRow(".html kept") << "/tmp/page.html"
                                << "/tmp/page.html";
    QTest::newRow(".HTM kept") << "/tmp/page.HTM"
                               << "/tmp/page.HTM";
    QTest::newRow(".Html kept") << "/tmp/page.Html"
                                << "/tmp/page.Html";
    // .txt and .htmlx are not page suffixes, so .html is added after them. The whole suffix must
    // match, not just its start.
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
    // Builds the expected filter list from the format table. Each format gives its dialog name and
    // its suffixes as *.suffix patterns joined by spaces, which is how the row for jpg and jpeg
    // gives "JPG (*.jpg *.jpeg)".
    QStringList expected;
    for (const Choices::PictureFormat &format : Choices::pictureFormats) {
        QStringList patterns;
        for (const char *suffix : format.suffixes) {
            // Null entries in the suffix array are skipped, so a format may have fewer suffixes
            // than the array has places.
            if (suffix)
                patterns << QStringLiteral("*.") + QLatin1String(suffix);
        }
        expected << QStringLiteral("%1 (%2)").arg(QLatin1String(format.dialogName),
                                                  patterns.join(QLatin1Char(' ')));
    }
    // The catch-all filter comes after every format.
    expected << QStringLiteral("All (*)");
    // pictureFilters returns one string with ";;" between the filters, the separator Qt file
    // dialogs use. Splitting it compares the filters one by one and in order.
    QCOMPARE(SaveNames::pictureFilters().split(QStringLiteral(";;")), expected);
}

void TestSaveNames::proposedName_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("proposed");

    // Only the picture's file name is kept. Its last suffix is dropped and the given one is added:
    // "/pics/cat.2024.tiff" with ".png" gives "cat.2024.png".
    QTest::newRow("picture, PNG") << "/pics/cat.jpg"
                                  << ".png"
                                  << "cat.png";
    QTest::newRow("page") << "/pics/cat.jpg"
                          << ".html"
                          << "cat.html";
    QTest::newRow("only the last suffix goes") << "/pics/cat.2024.tiff"
                                               << ".png"
                                               << "cat.2024.png";
    QTest::newRow("no suffix") << "/pics/cat"
                               << ".png"
                               << "cat.png";
    // A dot in a folder name is not taken as a suffix, and a relative path is handled the same
    // way.
    QTest::newRow("dot in the folder name") << "/pics.old/cat"
                                            << ".html"
                                            << "cat.html";
    QTest::newRow("relative") << "cat.gif"
                              << ".png"
                              << "cat.png";
    // With no picture, nothing is proposed, whatever the suffix.
    QTest::newRow("no file: nothing proposed") << ""
                                               << ".png"
                                               << "";
}

void TestSaveNames::proposedName()
{
    QFETCH(QString, picture);
    QFETCH(QString, suffix);
    QFETCH(QString, proposed);
    QCOMPARE(SaveNames::proposedName(picture, suffix), proposed);
}

void TestSaveNames::dialogStart_data()
{
    QTest::addColumn<QString>("last");      // "" or "elsewhere"
    QTest::addColumn<QString>("documents"); // "Documents" (exists), "Missing" or ""
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("start"); // "HOME" stands for the home folder

    // The last folder used wins when one is known. If not, the documents folder is used when it
    // exists on disk, and otherwise the home folder. A proposed name is added to whichever folder
    // is chosen.
    QTest::newRow("documents") << ""
                               << "Documents"
                               << ""
                               << "Documents";
    QTest::newRow("documents, with a name") << ""
                                            << "Documents"
                                            << "cat.png"
                                            << "Documents/cat.png";
    // "Missing" names a folder that is never created, so it counts as absent, just like an empty
    // value.
    QTest::newRow("no documents folder: home, no name") << ""
                                                        << "Missing"
                                                        << ""
                                                        << "HOME";
    QTest::newRow("no documents folder, with a name") << ""
                                                      << "Missing"
                                                      << "cat.png"
                                                      << "HOME/cat.png";
    QTest::newRow("none known: home") << ""
                                      << ""
                                      << ""
                                      << "HOME";
    // The last folder is used even though "elsewhere" is never created, so this choice does not
    // check that the folder exists.
    QTest::newRow("last folder first") << "elsewhere"
                                       << "Documents"
                                       << ""
                                       << "elsewhere";
    QTest::newRow("last folder, with a name") << "elsewhere"
                                              << "Missing"
                                              << "cat.html"
                                              << "elsewhere/cat.html";
}

void TestSaveNames::dialogStart()
{
    QFETCH(QString, last);
    QFETCH(QString, documents);
    QFETCH(QString, proposed);
    QFETCH(QString, start);
    // Each row gets a new temporary folder. Documents is the only real folder in it, so "Missing"
    // and "elsewhere" never exist.
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("Documents")));
    // Turns a relative row value into a path inside the temporary folder. An empty value stays
    // empty, so it still means "not known".
    const auto inBase = [&base](const QString &name) {
        return name.isEmpty() ? name : base.filePath(name);
    };
    // "HOME" at the start of the expected value is replaced by the real home path and the rest is
    // kept: "HOME/cat.png" becomes the home path followed by "/cat.png".
    const QString expected =
        start.startsWith(QLatin1String("HOME")) ? QDir::homePath() + start.mid(4) : inBase(start);
    QCOMPARE(SaveNames::dialogStart(inBase(last), inBase(documents), proposed), expected);
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestSaveNames)
#include "tst_savenames.moc"
