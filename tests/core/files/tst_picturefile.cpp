#include "picturefile.h"
#include "testfiles.h"
#include "testpictures.h"

#include <QTemporaryDir>
#include <QTest>

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void bytesReadAsTheirFile_data();
    void bytesReadAsTheirFile();
};

void TestPictureFile::bytesReadAsTheirFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected"); // null: no picture
    QTest::addColumn<QString>("reason");

    QImage gradient(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 60, y * 100, 7));
    QTest::newRow("PNG") << TestPictures::encoded(gradient, "PNG") << gradient << QString();
    QTest::newRow("GIF with a palette")
        << TestPictures::paletteGif() << TestPictures::paletteReference() << QString();
    QTest::newRow("text") << QByteArray("shopping list") << QImage() << "Unsupported image format";
    QTest::newRow("claims gigapixels")
        << TestPictures::jpegClaiming(60000, 60000) << QImage()
        << "the picture is 60000 x 60000 pixels, more than the 1024 MiB a picture may take once "
           "opened";
}

// The file's name tells the reader nothing here, so both ways must come to the same picture
// or the same reason.
void TestPictureFile::bytesReadAsTheirFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    QFETCH(QString, reason);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fileName = folder.filePath(QStringLiteral("picture"));
    QVERIFY(TestFiles::writeFile(fileName, bytes));

    QString fileProblem;
    QString dataProblem;
    const QImage fromFile = PictureFile::read(fileName, &fileProblem);
    const QImage fromData = PictureFile::fromData(bytes, &dataProblem);

    QCOMPARE(fromData.isNull(), expected.isNull());
    QCOMPARE(fromFile.isNull(), expected.isNull());
    QCOMPARE(dataProblem, reason);
    QCOMPARE(fileProblem, reason);
    if (!expected.isNull()) {
        QCOMPARE(fromData.convertToFormat(QImage::Format_RGB32), expected);
        QCOMPARE(fromFile.convertToFormat(QImage::Format_RGB32), expected);
    }
}

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
