// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"
#include "charactersupply.h"

#include <QTest>

// Takes `count` characters from the supply.
static QString take(CharacterSupply &supply, int count)
{
    // Each pick is turned back into text through CellCharacters::toString, so a character outside
    // the BMP adds two code units to the result.
    QString taken;
    for (int i = 0; i < count; ++i)
        taken += CellCharacters::toString(supply.next());
    return taken;
}

// Checks CharacterSupply in both modes. In order, it walks the set and starts over. At random, it
// picks with a seeded generator. Skipping and bulk taking must land in the same state as taking
// one character at a time.
class TestCharacterSupply : public QObject
{
    Q_OBJECT

private slots:
    void sequence_data();
    void sequence();
    void loneHalvesStayHalves();
    void randomPicksFollowTheSeed();
    void randomPicksComeFromTheSet_data();
    void randomPicksComeFromTheSet();
    void skipMatchesTaking_data();
    void skipMatchesTaking();
    void takeMatchesNext_data();
    void takeMatchesNext();
    void clockSeedCountsSecondsSinceMidnight();
};

// Sequence mode starts at the first character and wraps around. "abc" taken eight times gives
// "abcabcab", and "01" taken seven times gives "0101010".
void TestCharacterSupply::sequence_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QString>("expected");

    QTest::newRow("in order, starting over") << "abc" << false << "abcabcab";
    QTest::newRow("two rows of three, then the page") << "01" << false << "0101010";
    // An empty set supplies '#' for every cell, in sequence and random mode alike.
    QTest::newRow("empty set") << "" << false << "#####";
    QTest::newRow("empty set, random") << "" << true << "#####";
    QTest::newRow("one character") << "x" << false << "xxxxx";
    QTest::newRow("one character, random") << "x" << true << "xxxxx";
    // A lone high surrogate is handed out as a character of its own, even in random mode.
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << true << QString(5, QChar(0xd800));
    // U+1F600 is two code units and one character.
    QTest::newRow("outside the BMP") << QString::fromUtf8("\xF0\x9F\x98\x80"
                                                          "a")
                                     << false
                                     << QString::fromUtf8("\xF0\x9F\x98\x80"
                                                          "a\xF0\x9F\x98\x80"
                                                          "a");
    // The one character is picked three times, and each pick is the whole surrogate pair, never
    // half of it.
    QTest::newRow("outside the BMP, alone") << QString::fromUtf8("\xF0\x9F\x98\x80") << true
                                            << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(3);
}

void TestCharacterSupply::sequence()
{
    QFETCH(QString, characters);
    QFETCH(bool, random);
    QFETCH(QString, expected);
    // The seed is fixed at 1234. The number of picks is counted in characters through
    // CellCharacters::split, not in code units. The "outside the BMP" row therefore takes four
    // characters, although its expected text is six code units long.
    CharacterSupply supply(characters, random, 1234);
    QCOMPARE(take(supply, int(CellCharacters::split(expected).size())), expected);
}

// Halves of a pair that are not next to each other in that order stay halves, one character
// each.
void TestCharacterSupply::loneHalvesStayHalves()
{
    // The low surrogate comes before the high one, so the two do not form a pair. The set splits
    // into two characters, and the third pick wraps back to the first.
    CharacterSupply supply(QString(QChar(0xde00)) + QChar(0xd83d), false, 0);
    QList<char32_t> taken(3);
    supply.take(taken.data(), taken.size());
    QCOMPARE(taken, (QList<char32_t>{0xde00, 0xd83d, 0xde00}));
}

void TestCharacterSupply::randomPicksFollowTheSeed()
{
    const QString set = QStringLiteral("abcdefghij");
    // Two supplies with the same seed must give the same 200 picks. The supply seeded one higher
    // must give different picks.
    CharacterSupply first(set, true, 4711);
    CharacterSupply second(set, true, 4711);
    CharacterSupply other(set, true, 4712);
    const QString picks = take(first, 200);
    QCOMPARE(take(second, 200), picks);
    QVERIFY(take(other, 200) != picks);
    // Not the sequence: random mode must not walk the set in order.
    QVERIFY(!picks.startsWith(set));

    // The documented pick: generate() % n.
    QRandomGenerator generator(4711);
    // The set is all ASCII, so each QChar of the result is one pick. The divisor 10 is the length
    // of the set.
    for (const QChar pick : picks)
        QCOMPARE(pick, set.at(generator.generate() % 10));
}

void TestCharacterSupply::randomPicksComeFromTheSet_data()
{
    QTest::addColumn<QString>("characters");
    QTest::newRow("escaped in the page") << "<>&";
    QTest::newRow("emoji among letters") << QString::fromUtf8("\xF0\x9F\x98\x80x\xF0\x9F\x8E\x89");
}

// Every pick is a whole character of the set, and each one comes up.
void TestCharacterSupply::randomPicksComeFromTheSet()
{
    QFETCH(QString, characters);
    // The count check below adds up exactly three characters, so each data row must split into
    // three characters.
    const QList<char32_t> set = CellCharacters::split(characters);
    CharacterSupply supply(characters, true, 99);
    QList<char32_t> picks(300);
    supply.take(picks.data(), picks.size());
    // With 300 picks from three characters, each should come up about 100 times. Requiring more
    // than 50 catches a pick that is stuck or strongly skewed.
    for (const char32_t character : set)
        QVERIFY(picks.count(character) > 50);
    // The counts of the three characters add up to all 300 picks, so no pick falls outside the
    // set.
    QCOMPARE(picks.count(set[0]) + picks.count(set[1]) + picks.count(set[2]), picks.size());
}

void TestCharacterSupply::skipMatchesTaking_data()
{
    QTest::addColumn<QString>("characters");
    QTest::addColumn<bool>("random");

    QTest::newRow("sequence") << "abcdefg" << false;
    QTest::newRow("random") << "abcdefg" << true;
    QTest::newRow("one character") << "z" << true;
    QTest::newRow("empty set") << "" << false;
}

// For each count, skip(n) must leave the same position as taking n characters, and the same next
// 50 characters. With 1000 and a 7-character set, the supply wraps around many times.
void TestCharacterSupply::skipMatchesTaking()
{
    QFETCH(QString, characters);
    QFETCH(bool, random);
    for (const int cells : {0, 1, 6, 1000}) {
        CharacterSupply taking(characters, random, 77);
        CharacterSupply skipping(characters, random, 77);
        take(taking, cells);
        skipping.skip(cells);
        QCOMPARE(skipping.position(), taking.position());
        QCOMPARE(take(skipping, 50), take(taking, 50));
    }
}

void TestCharacterSupply::takeMatchesNext_data()
{
    // Runs over the same rows as the skip test.
    skipMatchesTaking_data();
}

// Taking a row at once gives the characters, and leaves the supply, as one call per cell;
// the rows start anywhere in the set.
void TestCharacterSupply::takeMatchesNext()
{
    QFETCH(QString, characters);
    QFETCH(bool, random);
    CharacterSupply bulk(characters, random, 5);
    CharacterSupply single(characters, random, 5);
    // Both supplies are reused across the counts, so each row starts where the last one ended.
    // Before each row, 0, 0, 1, 4, 11 and 27 characters have been taken, so most rows start
    // partway through the set.
    for (const int count : {0, 1, 3, 7, 16, 1000}) {
        // A count of 0 gives an empty list, so take must accept zero and leave the supply
        // unchanged.
        QList<char32_t> row(count);
        bulk.take(row.data(), count);
        QString taken;
        for (const char32_t character : row)
            taken += CellCharacters::toString(character);
        QCOMPARE(taken, take(single, count));
        QCOMPARE(bulk.position(), single.position());
    }
    // The next 20 characters must also match after all the rows. This shows the bulk take left the
    // random generator in the same state as single calls.
    QCOMPARE(take(bulk, 20), take(single, 20));
}

void TestCharacterSupply::clockSeedCountsSecondsSinceMidnight()
{
    // The loop repeats until the current second is the same after the call as before it. That way
    // `before` and the seed come from the same second, and the expected value cannot be off by
    // one.
    QTime before;
    quint32 seed = 0;
    do {
        before = QTime::currentTime();
        seed = CharacterSupply::clockSeed();
    } while (QTime::currentTime().second() != before.second());
    // The seed is the number of seconds from midnight to `before`, so it is always under 86400,
    // the number of seconds in a day.
    QCOMPARE(seed, quint32(QTime(0, 0, 0).secsTo(before)));
    QVERIFY(seed < 86400);
}

QTEST_GUILESS_MAIN(TestCharacterSupply)
#include "tst_charactersupply.moc"
