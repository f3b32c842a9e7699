// SPDX-License-Identifier: GPL-3.0-or-later
#include "displaywidth.h"

#include <QTest>

class TestDisplayWidth : public QObject
{
    Q_OBJECT

private slots:
    void of_data();
    void of();
    void widest_data();
    void widest();
};

void TestDisplayWidth::of_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<int>("columns");

    QTest::newRow("letter") << uint('A') << 1;
    QTest::newRow("Latin-1 letter") << 0xe9u << 1;
    QTest::newRow("Greek") << 0x3a9u << 1;
    QTest::newRow("box drawing") << 0x2588u << 1;
    QTest::newRow("Han") << 0x6f22u << 2;
    QTest::newRow("Hiragana") << 0x3042u << 2;
    QTest::newRow("Hangul syllable") << 0xac00u << 2;
    // A Hangul vowel that combines into a syllable takes no column of its own.
    QTest::newRow("Hangul medial vowel") << 0x1161u << 0;
    QTest::newRow("fullwidth A") << 0xff21u << 2;
    QTest::newRow("halfwidth katakana") << 0xff76u << 1;
    QTest::newRow("emoji") << 0x1f600u << 2;
    // Without a variation selector the heart is shown as text, one column wide.
    QTest::newRow("heavy black heart, text style") << 0x2764u << 1;
    QTest::newRow("CJK extension B") << 0x20000u << 2;
    QTest::newRow("combining acute") << 0x301u << 0;
    QTest::newRow("enclosing circle") << 0x20ddu << 0;
    QTest::newRow("zero width space") << 0x200bu << 0;
    QTest::newRow("zero width joiner") << 0x200du << 0;
    QTest::newRow("variation selector") << 0xfe0fu << 0;
}

void TestDisplayWidth::of()
{
    QFETCH(uint, character);
    QFETCH(int, columns);
    QCOMPARE(DisplayWidth::of(char32_t(character)), columns);
}

void TestDisplayWidth::widest_data()
{
    QTest::addColumn<QList<char32_t>>("characters");
    QTest::addColumn<int>("columns");

    QTest::newRow("ASCII") << QList<char32_t>{'0', '1'} << 1;
    QTest::newRow("mix with Han") << QList<char32_t>{'a', 0x6f22} << 2;
    // Even when every character has width 0, at least one column is expected, so each cell still
    // moves the cursor.
    QTest::newRow("marks alone take a column") << QList<char32_t>{0x301, 0x302} << 1;
    // An empty list also expects 1, the same answer as plain ASCII.
    QTest::newRow("none") << QList<char32_t>{} << 1;
}

void TestDisplayWidth::widest()
{
    QFETCH(QList<char32_t>, characters);
    QFETCH(int, columns);
    QCOMPARE(DisplayWidth::widest(characters), columns);
}

// QTEST_APPLESS_MAIN creates no application object; width lookup needs none.
QTEST_APPLESS_MAIN(TestDisplayWidth)
#include "tst_displaywidth.moc"
