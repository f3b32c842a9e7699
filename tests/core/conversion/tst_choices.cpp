// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices.h"

#include <QTest>

// Checks that Choices applies its colour effects in a fixed order, and how it picks an image
// format from a file name.
class TestChoices : public QObject
{
    Q_OBJECT

private slots:
    void effectsInvertThenGray_data();
    void effectsInvertThenGray();
    void pictureFormatOf_data();
    void pictureFormatOf();
};

// The start pixel is (10, 20, 30), and inverting gives (245, 235, 225). Every grey value fits a
// truncated (11r + 16g + 5b) / 32. For the plain pixel this is 580 / 32 = 18. For the inverted
// pixel it is 7580 / 32 = 236. Greying first and then inverting would give 255 - 18 = 237.
void TestChoices::effectsInvertThenGray_data()
{
    QTest::addColumn<bool>("invert");
    QTest::addColumn<bool>("grayscale");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("none") << false << false << qRgb(10, 20, 30);
    QTest::newRow("invert") << true << false << qRgb(245, 235, 225);
    QTest::newRow("gray") << false << true << qRgb(18, 18, 18);
    // Inverted first, then gray: 236, where gray then inverted would give 237.
    QTest::newRow("both") << true << true << qRgb(236, 236, 236);
}

void TestChoices::effectsInvertThenGray()
{
    QFETCH(bool, invert);
    QFETCH(bool, grayscale);
    QFETCH(QRgb, expected);
    // One pixel is enough, since each effect works on each pixel separately.
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // The braces fill Choices::Effects in the order invert, then grayscale.
    Choices::applyEffects(picture, {invert, grayscale});
    QCOMPARE(picture.pixel(0, 0), expected);
}

// The format comes from the suffix after the last dot in the file name, ignoring case, and "jpeg"
// becomes "jpg". Only png, jpg and bmp give a format. Names with no suffix, with another suffix,
// or "-" give an empty result.
void TestChoices::pictureFormatOf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "out.png" << QByteArray("png");
    QTest::newRow("upper case") << "OUT.PNG" << QByteArray("png");
    QTest::newRow("jpg") << "photo.jpg" << QByteArray("jpg");
    QTest::newRow("jpg in a folder with a dot") << "dir.v2/out.jpg" << QByteArray("jpg");
    QTest::newRow("jpeg") << "photo.Jpeg" << QByteArray("jpg");
    QTest::newRow("bmp") << "a.b.bmp" << QByteArray("bmp");
    // The dot is in the folder name and the file itself has no suffix, so no format is found.
    QTest::newRow("folder with a suffix") << "prints.png/out" << QByteArray();
    QTest::newRow("no suffix") << "png" << QByteArray();
    QTest::newRow("a format the program does not save") << "out.tiff" << QByteArray();
    QTest::newRow("gif has no writer") << "out.gif" << QByteArray();
    QTest::newRow("standard output") << "-" << QByteArray();
    QTest::newRow("the save dialog's All") << "out.all" << QByteArray();
}

void TestChoices::pictureFormatOf()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    // An empty QByteArray stands for no format the program can save.
    QCOMPARE(Choices::pictureFormatOf(name), format);
}

QTEST_GUILESS_MAIN(TestChoices)
#include "tst_choices.moc"
