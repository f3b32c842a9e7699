// SPDX-License-Identifier: GPL-3.0-or-later
#include "displayrules.h"

#include <QTest>

// The preview size and window title rules of the window's display.
class TestDisplayRules : public QObject
{
    Q_OBJECT

private slots:
    void previewSize_data();
    void previewSize();
    void windowTitle_data();
    void windowTitle();
};

void TestDisplayRules::previewSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("preview");

    // 2000 * 500 / 355 is far wider than 175, so the width is fixed and 124.25 truncates.
    QTest::newRow("default picture") << QSize(500, 355) << QSize(175, 124);
    QTest::newRow("wide, height truncated") << QSize(100, 50) << QSize(175, 87);
    QTest::newRow("tall, height fixed") << QSize(10, 1000) << QSize(20, 2000);
    QTest::newRow("small square enlarged") << QSize(3, 3) << QSize(175, 175);
    // Exactly the box's aspect ratio: the full-height width equals 175 and is taken as is.
    QTest::newRow("box ratio") << QSize(7, 80) << QSize(175, 2000);
    // One pixel wider than that ratio allows tips over to the fixed width.
    QTest::newRow("just past box ratio") << QSize(176, 2000) << QSize(175, 1988);
    QTest::newRow("thread, width kept at one") << QSize(1, 100000) << QSize(1, 2000);
    QTest::newRow("line, height kept at one") << QSize(100000, 1) << QSize(175, 1);
    // The products exceed 32 bits; the rule must not overflow.
    QTest::newRow("huge") << QSize(2000000000, 1500000000) << QSize(175, 131);
    QTest::newRow("empty") << QSize(0, 0) << QSize();
}

void TestDisplayRules::previewSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, preview);
    QCOMPARE(DisplayRules::previewSize(picture), preview);
}

void TestDisplayRules::windowTitle_data()
{
    QTest::addColumn<std::optional<QSize>>("resultSize");
    QTest::addColumn<QString>("title");

    QTest::newRow("picture on show")
        << std::optional<QSize>(QSize(500, 355)) << "RUNEPRINT Converter v2.5 - 500x355 pixels";
    QTest::newRow("large runeprint") << std::optional<QSize>(QSize(32768, 1201))
                                     << "RUNEPRINT Converter v2.5 - 32768x1201 pixels";
    QTest::newRow("nothing on show") << std::optional<QSize>() << "RUNEPRINT Converter v2.5";
}

void TestDisplayRules::windowTitle()
{
    QFETCH(std::optional<QSize>, resultSize);
    QFETCH(QString, title);
    QCOMPARE(DisplayRules::windowTitle(QStringLiteral("RUNEPRINT Converter"), QStringLiteral("2.5"),
                                       resultSize),
             title);
}

QTEST_APPLESS_MAIN(TestDisplayRules)
#include "tst_displayrules.moc"
