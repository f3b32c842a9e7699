// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminalcolours.h"

#include <QTest>

// Registers ColourDepth with Qt's meta-type system, which QTest::addColumn and QFETCH need before
// they can store it in the data table.
Q_DECLARE_METATYPE(ColourDepth)

class TestTerminalColours : public QObject
{
    Q_OBJECT

private slots:
    void fromEnvironment_data();
    void fromEnvironment();
    void palette256_data();
    void palette256();
    void palette256IsNearest();
    void palette16_data();
    void palette16();
    void escapes_data();
    void escapes();
    void names();
};

// The rows fix the order of the checks. A non-empty NO_COLOR wins over everything. TERM "dumb"
// then gives None even with COLORTERM set. COLORTERM "truecolor" or "24bit", in any letter case,
// then gives Full, even on the Linux console. TERM "linux" then gives 16 colours, and any other
// TERM, including none, gives 256.
void TestTerminalColours::fromEnvironment_data()
{
    QTest::addColumn<QString>("noColor");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("colorTerm");
    QTest::addColumn<ColourDepth>("depth");

    QTest::newRow("NO_COLOR") << "1"
                              << "xterm-256color"
                              << "truecolor" << ColourDepth::None;
    QTest::newRow("NO_COLOR empty counts as unset") << ""
                                                    << "xterm-256color"
                                                    << "" << ColourDepth::Colours256;
    QTest::newRow("dumb terminal") << ""
                                   << "dumb"
                                   << "truecolor" << ColourDepth::None;
    QTest::newRow("truecolor") << ""
                               << "xterm-256color"
                               << "truecolor" << ColourDepth::Full;
    QTest::newRow("24bit") << ""
                           << "xterm"
                           << "24bit" << ColourDepth::Full;
    QTest::newRow("truecolor in capitals") << ""
                                           << "xterm"
                                           << "TrueColor" << ColourDepth::Full;
    QTest::newRow("tmux without true colour") << ""
                                              << "tmux-256color"
                                              << "" << ColourDepth::Colours256;
    QTest::newRow("screen") << ""
                            << "screen-256color"
                            << "" << ColourDepth::Colours256;
    // Only the two true-colour words count, so any other COLORTERM value is ignored.
    QTest::newRow("other COLORTERM") << ""
                                     << "xterm-256color"
                                     << "yes" << ColourDepth::Colours256;
    QTest::newRow("Linux console") << ""
                                   << "linux"
                                   << "" << ColourDepth::Colours16;
    QTest::newRow("Linux console, true colour") << ""
                                                << "linux"
                                                << "truecolor" << ColourDepth::Full;
    QTest::newRow("plain xterm") << ""
                                 << "xterm"
                                 << "" << ColourDepth::Colours256;
    QTest::newRow("no TERM") << ""
                             << ""
                             << "" << ColourDepth::Colours256;
}

void TestTerminalColours::fromEnvironment()
{
    QFETCH(QString, noColor);
    QFETCH(QString, term);
    QFETCH(QString, colorTerm);
    QFETCH(ColourDepth, depth);
    // The three values come in as arguments, so each row runs without setting the process
    // environment.
    QCOMPARE(TerminalColours::fromEnvironment(noColor, term, colorTerm), depth);
}

void TestTerminalColours::palette256_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("index");

    // In the 256-colour palette, indices 16 to 231 form a 6×6×6 cube with index 16 + 36r + 6g + b
    // and levels 0, 95, 135, 175, 215, 255, and index 232 + i is the grey 8 + 10i. For (100, 140,
    // 210) the nearest levels are 95, 135 and 215, which gives 16 + 36 + 12 + 4 = 68.
    QTest::newRow("black") << qRgb(0, 0, 0) << 16;
    QTest::newRow("white") << qRgb(255, 255, 255) << 231;
    QTest::newRow("red") << qRgb(255, 0, 0) << 196;
    QTest::newRow("near a cube level") << qRgb(100, 140, 210) << 16 + 36 * 1 + 6 * 2 + 4;
    // 128 is exactly ramp grey 232 + 12, while the nearest cube grey, 135, is 7 away in each
    // channel.
    QTest::newRow("mid grey, on the ramp") << qRgb(128, 128, 128) << 244;
    // 100 is 2 from ramp grey 98 (index 241) but 5 from cube level 95, so the ramp wins.
    QTest::newRow("dark grey, on the ramp") << qRgb(100, 100, 100) << 241;
    // Here the cube grey is exact while the ramp's nearest grey, 98, is 3 away, so cube index 16 +
    // 36 + 6 + 1 = 59 wins.
    QTest::newRow("grey of a cube level") << qRgb(95, 95, 95) << 59;
    QTest::newRow("darkest grey") << qRgb(6, 6, 6) << 232;
}

void TestTerminalColours::palette256()
{
    QFETCH(QRgb, colour);
    QFETCH(int, index);
    QCOMPARE(TerminalColours::palette256(colour), index);
}

// Over a spread of colours, no palette colour from 16 up is nearer than the one picked.
void TestTerminalColours::palette256IsNearest()
{
    // Plain squared distance in RGB with equal weights, and palette256 is held to this measure.
    const auto distance = [](QRgb a, QRgb b) {
        const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
        return r * r + g * g + bl * bl;
    };
    // Steps of 17, 23 and 29 give 16 × 12 × 9 = 1728 colours, each checked against the 240 entries
    // from 16 up. Ties pass because the check uses >=.
    for (int red = 0; red < 256; red += 17) {
        for (int green = 0; green < 256; green += 23) {
            for (int blue = 0; blue < 256; blue += 29) {
                const QRgb colour = qRgb(red, green, blue);
                const int picked = distance(
                    colour, TerminalColours::paletteColour256(TerminalColours::palette256(colour)));
                // Entries below 16 are left out, matching palette256, which maps pure black to 16
                // rather than 0.
                for (int index = 16; index < 256; ++index)
                    QVERIFY2(
                        distance(colour, TerminalColours::paletteColour256(index)) >= picked,
                        qPrintable(
                            QStringLiteral("%1 is nearer to %2").arg(index).arg(colour, 0, 16)));
            }
        }
    }
}

void TestTerminalColours::palette16_data()
{
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("index");

    // Indices 0 to 7 are the normal colours and 8 to 15 their bright forms, so bright red is 8 + 1
    // and white is 8 + 7. Brown falls on 3, the normal yellow.
    QTest::newRow("black") << qRgb(10, 10, 10) << 0;
    QTest::newRow("dark red") << qRgb(160, 20, 10) << 1;
    QTest::newRow("brown") << qRgb(170, 90, 10) << 3;
    QTest::newRow("bright red") << qRgb(250, 90, 90) << 9;
    QTest::newRow("light grey") << qRgb(175, 170, 170) << 7;
    QTest::newRow("white") << qRgb(250, 250, 250) << 15;
}

void TestTerminalColours::palette16()
{
    QFETCH(QRgb, colour);
    QFETCH(int, index);
    QCOMPARE(TerminalColours::palette16(colour), index);
}

void TestTerminalColours::escapes_data()
{
    QTest::addColumn<ColourDepth>("depth");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("escape");

    // For (250, 90, 90): Full sends the channels after 38;2 or 48;2. 256 colours send palette
    // index 203 (levels 5, 1, 1, so 16 + 180 + 6 + 1) after 38;5 or 48;5. 16 colours send bright
    // red, index 9, as 90 + 1 = 91 or 100 + 1 = 101. None sends nothing.
    QTest::newRow("full") << ColourDepth::Full << false << "\x1b[38;2;250;90;90m";
    QTest::newRow("full ground") << ColourDepth::Full << true << "\x1b[48;2;250;90;90m";
    QTest::newRow("256") << ColourDepth::Colours256 << false << "\x1b[38;5;203m";
    QTest::newRow("256 ground") << ColourDepth::Colours256 << true << "\x1b[48;5;203m";
    QTest::newRow("16, bright") << ColourDepth::Colours16 << false << "\x1b[91m";
    QTest::newRow("16, bright ground") << ColourDepth::Colours16 << true << "\x1b[101m";
    QTest::newRow("none") << ColourDepth::None << false << "";
    QTest::newRow("none ground") << ColourDepth::None << true << "";
}

void TestTerminalColours::escapes()
{
    QFETCH(ColourDepth, depth);
    QFETCH(bool, background);
    QFETCH(QString, escape);
    QCOMPARE(TerminalColours::escape(depth, background, qRgb(250, 90, 90)), escape);
}

// Each depth's name reads back to that same depth. fromName ignores surrounding spaces and letter
// case, and for unknown names such as "true" or "8" its result tests false.
void TestTerminalColours::names()
{
    for (const ColourDepth depth :
         {ColourDepth::Full, ColourDepth::Colours256, ColourDepth::Colours16, ColourDepth::None})
        QCOMPARE(TerminalColours::fromName(TerminalColours::name(depth)), depth);
    QCOMPARE(TerminalColours::fromName(QStringLiteral(" FULL ")), ColourDepth::Full);
    QVERIFY(!TerminalColours::fromName(QStringLiteral("true")));
    QVERIFY(!TerminalColours::fromName(QStringLiteral("8")));
}

QTEST_APPLESS_MAIN(TestTerminalColours)
#include "tst_terminalcolours.moc"
