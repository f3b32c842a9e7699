// SPDX-License-Identifier: GPL-3.0-or-later
#include "pnglayout.h"

#include <QTest>

class TestPngLayout : public QObject
{
    Q_OBJECT

private slots:
    void cutsBands_data();
    void cutsBands();
};

void TestPngLayout::cutsBands_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("withAlpha");
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<int>("bandLines");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("dictionaryLines");
    // Bands of about 2 MiB of filtered lines, at least one line, at most the picture; the
    // dictionary is the 32 KiB before a band, in whole lines.
    QTest::newRow("1 x 1") << 1 << 1 << false << 4 << 1 << 1 << 8192;
    QTest::newRow("runeprint at width 3000") << 18003 << 18002 << false << 54010 << 38 << 474 << 1;
    QTest::newRow("runeprint at width 1000, translucent")
        << 6003 << 5996 << true << 24013 << 87 << 69 << 2;
    QTest::newRow("smaller than a band") << 100 << 10 << true << 401 << 10 << 1 << 82;
    QTest::newRow("a line longer than a band") << 1000000 << 3 << true << 4000001 << 1 << 3 << 1;
}

void TestPngLayout::cutsBands()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, withAlpha);
    const PngLayout layout = PngLayout::of(width, height, withAlpha);
    QTEST(int(layout.lineBytes()), "lineBytes");
    QTEST(layout.bandLines, "bandLines");
    QTEST(layout.bands(), "bands");
    QTEST(layout.dictionaryLines, "dictionaryLines");
}

QTEST_GUILESS_MAIN(TestPngLayout)
#include "tst_pnglayout.moc"
