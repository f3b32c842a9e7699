// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionvalues.h"

#include <QTest>

// Declaring both optionals as metatypes lets QTest data columns hold them and QFETCH read them
// back.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QColor>)

class TestOptionValues : public QObject
{
    Q_OBJECT

private slots:
    void fontSize_data();
    void fontSize();
    void width_data();
    void width();
    void background_data();
    void background();
    void seed_data();
    void seed();
    void resultTypes_data();
    void resultTypes();
    void closest_data();
    void closest();
};

// The rows set the rules. A number is accepted only if it is a size the window offers, so 10 is
// refused although it lies between 6 and 32. Names are matched whole after folding case, so
// "eNORMOUS" gives 32, while "Small" is refused instead of being taken as the start of a longer
// name.
void TestOptionValues::fontSize_data()
{
    QTest::addColumn<QString>("value");
    // An empty optional in this column means the value is refused.
    QTest::addColumn<std::optional<int>>("points");

    QTest::newRow("smallest point size") << "6" << std::optional<int>(6);
    QTest::newRow("largest point size") << "32" << std::optional<int>(32);
    QTest::newRow("name") << "Medium" << std::optional<int>(12);
    QTest::newRow("name in any case") << "eNORMOUS" << std::optional<int>(32);
    QTest::newRow("Smaller is not Smallest") << "smaller" << std::optional<int>(8);
    // Whitespace around the value is trimmed before the number is read.
    QTest::newRow("spaces around") << " 16 " << std::optional<int>(16);
    QTest::newRow("size the window does not offer") << "10" << std::optional<int>();
    QTest::newRow("name the window does not use") << "Huge" << std::optional<int>();
    QTest::newRow("partial name") << "Small" << std::optional<int>();
    QTest::newRow("empty") << "" << std::optional<int>();
}

void TestOptionValues::fontSize()
{
    QFETCH(QString, value);
    QFETCH(std::optional<int>, points);
    // Two optionals compare equal only when both are empty or both hold equal values, so this one
    // check covers both refusal and the point size.
    QCOMPARE(OptionValues::fontSize(value), points);
}

// Accepted widths are whole numbers from 1 to 3000, both ends included. Zero, negatives, fractions
// and words are refused.
void TestOptionValues::width_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<std::optional<int>>("columns");

    QTest::newRow("lowest") << "1" << std::optional<int>(1);
    QTest::newRow("highest") << "3000" << std::optional<int>(3000);
    QTest::newRow("zero") << "0" << std::optional<int>();
    QTest::newRow("past the top") << "3001" << std::optional<int>();
    QTest::newRow("negative") << "-5" << std::optional<int>();
    QTest::newRow("fraction") << "12.5" << std::optional<int>();
    QTest::newRow("word") << "wide" << std::optional<int>();
    // This number is beyond int range, so it must be refused rather than read as some wrapped or
    // clipped value.
    QTest::newRow("past int") << "99999999999" << std::optional<int>();
}

void TestOptionValues::width()
{
    QFETCH(QString, value);
    QFETCH(std::optional<int>, columns);
    QCOMPARE(OptionValues::width(value), columns);
}

void TestOptionValues::background_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<std::optional<QColor>>("colour");

    // The window's own colour names are matched in any case and take precedence over QColor's
    // names. Other names such as "navy", "#rgb" and "#rrggbb" still read through.
    QTest::newRow("window's Black") << "Black" << std::optional<QColor>(QColor(0, 0, 0));
    QTest::newRow("window's White, lower case")
        << "white" << std::optional<QColor>(QColor(255, 255, 255));
    // QColor's "green" is (0, 128, 0); the window's Green is the full one.
    QTest::newRow("window's Green, not QColor's")
        << "GREEN" << std::optional<QColor>(QColor(0, 255, 0));
    QTest::newRow("hexadecimal") << "#1a2B3c" << std::optional<QColor>(QColor(0x1a, 0x2b, 0x3c));
    QTest::newRow("short hexadecimal") << "#f80" << std::optional<QColor>(QColor(255, 136, 0));
    QTest::newRow("other colour name") << "navy" << std::optional<QColor>(QColor(0, 0, 128));
    // Any eight-digit form is refused, including one whose alpha is fully opaque ("#ffff0000").
    // The refusal follows from the digit count, not from the alpha value.
    QTest::newRow("translucent") << "#80ff0000" << std::optional<QColor>();
    // Eight digits carry an alpha, whichever end it is read from: "#ff000080" is not a navy.
    QTest::newRow("alpha at the end") << "#ff000080" << std::optional<QColor>();
    QTest::newRow("opaque alpha") << "#ffff0000" << std::optional<QColor>();
    QTest::newRow("transparent") << "transparent" << std::optional<QColor>();
    QTest::newRow("the window's Custom... entry") << "Custom..." << std::optional<QColor>();
    QTest::newRow("no such colour") << "blurple" << std::optional<QColor>();
    // Hexadecimal needs its leading '#'. "ff0000" is refused instead of being read as red.
    QTest::newRow("hexadecimal without #") << "ff0000" << std::optional<QColor>();
    QTest::newRow("empty") << "" << std::optional<QColor>();
}

void TestOptionValues::background()
{
    QFETCH(QString, value);
    QFETCH(std::optional<QColor>, colour);
    const std::optional<QColor> read = OptionValues::background(value);
    // Acceptance is compared first, so an unexpected empty result is never dereferenced below.
    QCOMPARE(read.has_value(), colour.has_value());
    if (colour) {
        // rgba() includes alpha, so a colour read with any transparency fails here even when its
        // red, green and blue match.
        QCOMPARE(read->rgba(), colour->rgba());
        // What the page writes for the background.
        QCOMPARE(read->name(), colour->name());
    }
}

// A seed may be any unsigned 32-bit value. 4294967296 is one past that range and is refused, and
// "-1" is refused rather than wrapped to 4294967295.
void TestOptionValues::seed_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    // On refused rows this column is never read; 0u only fills the row.
    QTest::addColumn<quint32>("seed");

    QTest::newRow("zero") << "0" << true << 0u;
    QTest::newRow("a day's last second") << "86399" << true << 86399u;
    QTest::newRow("largest") << "4294967295" << true << 4294967295u;
    QTest::newRow("past 32 bits") << "4294967296" << false << 0u;
    QTest::newRow("negative") << "-1" << false << 0u;
    QTest::newRow("word") << "noon" << false << 0u;
}

void TestOptionValues::seed()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(quint32, seed);
    const std::optional<quint32> read = OptionValues::seed(value);
    QCOMPARE(read.has_value(), accepted);
    // The read seed is dereferenced only for accepted rows, where it holds a value.
    if (accepted)
        QCOMPARE(*read, seed);
}

// The value is a comma-separated list. Entries are trimmed and case-folded, and the aliases
// JPEG→jpg and ascii→txt apply. Repeats are dropped at their first position, so
// "png,png,txt,ascii" gives png, txt: after aliasing, "ascii" repeats txt. One unknown or empty
// entry refuses the whole list.
void TestOptionValues::resultTypes_data()
{
    QTest::addColumn<QString>("value");
    // An empty expected list stands for a refused value. No accepted value yields zero targets.
    QTest::addColumn<QStringList>("suffixes"); // empty: refused

    QTest::newRow("the three results") << "png,html,txt" << QStringList{"png", "html", "txt"};
    QTest::newRow("order kept") << "txt,bmp" << QStringList{"txt", "bmp"};
    QTest::newRow("aliases, spaces and case") << " JPEG , Ascii" << QStringList{"jpg", "txt"};
    QTest::newRow("each once") << "png,png,txt,ascii" << QStringList{"png", "txt"};
    QTest::newRow("every picture format") << "png,jpg,bmp" << QStringList{"png", "jpg", "bmp"};
    QTest::newRow("unknown entry") << "png,gif" << QStringList();
    QTest::newRow("empty entry") << "png,,txt" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TestOptionValues::resultTypes()
{
    QFETCH(QString, value);
    QFETCH(QStringList, suffixes);
    const std::optional<QList<OutputTarget>> read = OptionValues::resultTypes(value);
    QCOMPARE(read.has_value(), !suffixes.isEmpty());
    if (!read)
        return;
    QStringList readSuffixes;
    for (const OutputTarget &output : *read) {
        readSuffixes << OptionValues::suffixOf(output);
        const bool picture = output.kind == Result::Picture;
        // pictureFormat is set exactly for picture targets, and it then equals the suffix. For
        // example, the entry "JPEG" gives a picture target with format "jpg".
        QCOMPARE(output.pictureFormat.isEmpty(), !picture);
        if (picture)
            QCOMPARE(QString::fromLatin1(output.pictureFormat), readSuffixes.last());
    }
    // Comparing the collected suffixes as a list checks order and de-duplication together.
    QCOMPARE(readSuffixes, suffixes);
}

void TestOptionValues::closest_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("guess");

    // The rows bound the tolerance. In the four-letter "help", one slip is guessed ("hep") and two
    // are refused ("hxlq"), while "grayscael" still reaches its nine-letter name. A prefix guesses
    // only when it starts exactly one name, and an empty word guesses nothing.
    QTest::newRow("neighbours swapped") << "wdith"
                                        << "width";
    QTest::newRow("letter left out") << "sequnce"
                                     << "sequence";
    QTest::newRow("letter added") << "quiett"
                                  << "quiet";
    QTest::newRow("letter changed") << "invart"
                                    << "invert";
    QTest::newRow("case ignored") << "WIDTH"
                                  << "width";
    QTest::newRow("two slips in a long word") << "grayscael"
                                              << "grayscale";
    QTest::newRow("the one name it starts") << "backg"
                                            << "background";
    QTest::newRow("start of two names") << "s"
                                        << "";
    QTest::newRow("too far from any") << "bogus"
                                      << "";
    QTest::newRow("short word, one slip") << "hep"
                                          << "help";
    QTest::newRow("short word, two slips") << "hxlq"
                                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

// Near enough to be a slip of the fingers, and otherwise nothing: a wrong guess misleads.
void TestOptionValues::closest()
{
    QFETCH(QString, word);
    QFETCH(QString, guess);
    // The expected guesses depend on this list. For example, "s" guesses nothing only because both
    // "sequence" and "seed" start with it.
    const QStringList names{"width",  "sequence",  "seed",       "quiet",
                            "invert", "grayscale", "background", "help"};
    QCOMPARE(OptionValues::closest(word, names), guess);
}

// The tests run without any application object being created.
QTEST_APPLESS_MAIN(TestOptionValues)
#include "tst_optionvalues.moc"
