// SPDX-License-Identifier: GPL-3.0-or-later
#include "characterrules.h"

#include <QTest>

// Checks CharacterRules on single code points, on finding the first refused one in a string, on
// removing refused ones from a string, and on the name written for a code point.
class TestCharacterRules : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void firstRefused_data();
    void firstRefused();
    void withoutRefused_data();
    void withoutRefused();
    void codeName();
};

// Each refused range is paired with the neighbour just outside it that must pass. 0x1f is refused
// but 0x20 passes, 0x9f is refused but 0xa0 passes, 0x202e is refused but 0x202f passes, and
// 0x2069 is refused but 0x206a passes. Invisible format characters such as the zero-width joiner
// and the right-to-left mark are not refused.
void TestCharacterRules::refused_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<bool>("refused");
    QTest::newRow("NUL") << 0x00u << true;
    QTest::newRow("tab") << 0x09u << true;
    QTest::newRow("line feed") << 0x0au << true;
    QTest::newRow("carriage return") << 0x0du << true;
    QTest::newRow("escape") << 0x1bu << true;
    QTest::newRow("unit separator") << 0x1fu << true;
    QTest::newRow("space") << 0x20u << false;
    QTest::newRow("tilde") << 0x7eu << false;
    QTest::newRow("DEL") << 0x7fu << true;
    QTest::newRow("first C1") << 0x80u << true;
    QTest::newRow("NEL") << 0x85u << true;
    QTest::newRow("CSI, C1") << 0x9bu << true;
    QTest::newRow("last C1") << 0x9fu << true;
    QTest::newRow("no-break space") << 0xa0u << false;
    QTest::newRow("e acute") << 0xe9u << false;
    QTest::newRow("zero-width joiner draws nothing but is no control") << 0x200du << false;
    QTest::newRow("right-to-left mark") << 0x200fu << false;
    QTest::newRow("LRE") << 0x202au << true;
    QTest::newRow("RLO") << 0x202eu << true;
    QTest::newRow("narrow no-break space") << 0x202fu << false;
    QTest::newRow("word joiner") << 0x2060u << false;
    QTest::newRow("LRI") << 0x2066u << true;
    QTest::newRow("PDI") << 0x2069u << true;
    QTest::newRow("inhibit symmetric swapping") << 0x206au << false;
    QTest::newRow("CJK") << 0x4e2du << false;
    QTest::newRow("emoji") << 0x1f600u << false;
}

void TestCharacterRules::refused()
{
    QFETCH(uint, character);
    QFETCH(bool, refused);
    // The data column is uint because that is what QTest rows hold here, so it is cast back to
    // char32_t before the call.
    QCOMPARE(CharacterRules::refused(char32_t(character)), refused);
}

void TestCharacterRules::firstRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first"); // -1 for none
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("the defaults") << "01" << -1;
    QTest::newRow("emoji and accents") << QString::fromUtf8("\xF0\x9F\x98\x80\xC3\xA9") << -1;
    // The escape at index 0 is reported although a bell also appears later, so the first refused
    // character in text order wins.
    QTest::newRow("OSC 52 to the clipboard") << "\x1b]52;c;aGk=\x07" << 0x1b;
    QTest::newRow("bell after text") << "ab\x07" << 0x07;
    // 0x85 is reported rather than 0x202e because it comes first in the text, not because its
    // value is lower.
    QTest::newRow("NEL before RLO") << QString::fromUtf8("x\xC2\x85\xE2\x80\xAE") << 0x85;
    // The emoji before the LRI is stored as a surrogate pair in the QString, and the expected
    // answer is the LRI itself, so neither surrogate is reported as refused.
    QTest::newRow("LRI after an emoji")
        << QString::fromUtf8("\xF0\x9F\x98\x80\xE2\x81\xA6") << 0x2066;
}

void TestCharacterRules::firstRefused()
{
    QFETCH(QString, text);
    QFETCH(int, first);
    const std::optional<char32_t> found = CharacterRules::firstRefused(text);
    // A row with -1 must find nothing, and a row with any other value must find something. The
    // value is compared only when something was found, because dereferencing an empty optional is
    // not allowed.
    QCOMPARE(found.has_value(), first >= 0);
    if (found)
        QCOMPARE(uint(*found), uint(first));
}

void TestCharacterRules::withoutRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("nothing to drop") << "RUNE"
                                     << "RUNE";
    // Only the escape character goes; the parameters "[31m" stay. Removal works on single
    // characters, not on whole escape sequences.
    QTest::newRow("CSI colour") << "a\x1b[31mb"
                                << "a[31mb";
    // Line breaks and tabs are removed like any other control, so the two lines run together as
    // "123".
    QTest::newRow("CR LF and tab") << "1\r\n2\t3"
                                   << "123";
    QTest::newRow("DEL and C1") << QString::fromUtf8("x\x7f\xC2\x9By") << "xy";
    QTest::newRow("bidi controls, emoji kept")
        << QString::fromUtf8("\xE2\x80\xAE"
                             "ab\xE2\x81\xA6\xF0\x9F\x98\x80\xE2\x81\xA9")
        << QString::fromUtf8("ab\xF0\x9F\x98\x80");
    // A string made only of refused characters comes back empty, not null or unchanged.
    QTest::newRow("only controls") << "\x1b\x07\b"
                                   << "";
}

void TestCharacterRules::withoutRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(CharacterRules::withoutRefused(text), kept);
}

void TestCharacterRules::codeName()
{
    // The name is "U+" followed by upper-case hex, padded to at least four digits. It grows to
    // five digits when the value needs them, as 0x1f600 does.
    QCOMPARE(CharacterRules::codeName(0x1b), QStringLiteral("U+001B"));
    QCOMPARE(CharacterRules::codeName(0x202e), QStringLiteral("U+202E"));
    QCOMPARE(CharacterRules::codeName(0x1f600), QStringLiteral("U+1F600"));
}

QTEST_GUILESS_MAIN(TestCharacterRules)
#include "tst_characterrules.moc"
