// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminalcolours.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace TerminalColours {

namespace {

// The six levels each channel can take in the palette's 6x6x6 cube. A channel's position in this
// array is its coordinate in the cube.
constexpr std::array<int, 6> cubeLevels{0, 95, 135, 175, 215, 255};

// The 16 colours in the index order palette16 returns. They are stored without alpha, and
// paletteColour16 adds it.
constexpr std::array<QRgb, 16> standardColours{
    0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa,
    0x555555, 0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff};

// Alpha is ignored. The largest result, 3 * 255 * 255 = 195075, fits easily in an int.
int squaredDistance(QRgb a, QRgb b)
{
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

// The cube level nearest to a channel's value.
int nearestLevel(int value)
{
    // Ties keep the lower level because the comparison is strict: for a value of 115, 95 and 135
    // both lie 20 away, so index 1 (95) is chosen.
    int best = 0;
    for (int level = 1; level < int(cubeLevels.size()); ++level) {
        if (std::abs(cubeLevels[level] - value) < std::abs(cubeLevels[best] - value))
            best = level;
    }
    return best;
}

} // namespace

std::optional<ColourDepth> fromName(const QString &name)
{
    // The name is trimmed and compared case-insensitively with name() of each depth, so " Full "
    // gives Full. A name that matches none gives nullopt.
    for (const ColourDepth depth :
         {ColourDepth::Full, ColourDepth::Colours256, ColourDepth::Colours16, ColourDepth::None}) {
        if (name.trimmed().compare(TerminalColours::name(depth), Qt::CaseInsensitive) == 0)
            return depth;
    }
    return std::nullopt;
}

QString name(ColourDepth depth)
{
    switch (depth) {
    case ColourDepth::Full:
        return QStringLiteral("full");
    case ColourDepth::Colours256:
        return QStringLiteral("256");
    case ColourDepth::Colours16:
        return QStringLiteral("16");
    case ColourDepth::None:
        break;
    }
    // None, and any value outside the enum, end up here as "none".
    return QStringLiteral("none");
}

ColourDepth fromEnvironment(const QString &noColor, const QString &term, const QString &colorTerm)
{
    // The order matters: NO_COLOR or TERM=dumb win even when COLORTERM asks for full colour.
    if (!noColor.isEmpty() || term == QLatin1String("dumb"))
        return ColourDepth::None;
    if (colorTerm.compare(QLatin1String("truecolor"), Qt::CaseInsensitive) == 0 ||
        colorTerm.compare(QLatin1String("24bit"), Qt::CaseInsensitive) == 0)
        return ColourDepth::Full;
    if (term.contains(QLatin1String("256")))
        return ColourDepth::Colours256;
    if (term == QLatin1String("linux"))
        return ColourDepth::Colours16;
    return ColourDepth::Colours256;
}

int palette256(QRgb colour)
{
    const int red = nearestLevel(qRed(colour));
    const int green = nearestLevel(qGreen(colour));
    const int blue = nearestLevel(qBlue(colour));
    // Each channel's level index is a base-6 digit: (255, 0, 100) gives the levels 5, 0, 1, so the
    // index is 16 + 180 + 0 + 1 = 197.
    const int cube = 16 + 36 * red + 6 * green + blue;
    // The ramp's greys lie 10 apart from 8 to 238; the one nearest to the mean of the channels.
    const int mean = (qRed(colour) + qGreen(colour) + qBlue(colour)) / 3;
    // A mean of 128 gives (125) / 10 = 12, so the index is 244 with level 128. A mean under 3
    // divides to 0 and takes the first grey.
    const int grey = 232 + std::clamp((mean - 3) / 10, 0, 23);
    // On a tie the cube colour is kept, because the comparison is strict.
    return squaredDistance(colour, paletteColour256(grey)) <
                   squaredDistance(colour, paletteColour256(cube))
               ? grey
               : cube;
}

QRgb paletteColour256(int index)
{
    // Indexes from 232 up lie on the grey ramp, 10 apart from 8. The others are split back into
    // base-6 digits of red, green and blue.
    if (index >= 232) {
        const int level = 8 + 10 * (index - 232);
        return qRgb(level, level, level);
    }
    const int cube = index - 16;
    return qRgb(cubeLevels[cube / 36], cubeLevels[cube / 6 % 6], cubeLevels[cube % 6]);
}

int palette16(QRgb colour)
{
    int best = 0;
    // Ties keep the lower index, because the comparison is strict.
    for (int index = 1; index < int(standardColours.size()); ++index) {
        if (squaredDistance(colour, standardColours[index]) <
            squaredDistance(colour, standardColours[best]))
            best = index;
    }
    return best;
}

QRgb paletteColour16(int index)
{
    return standardColours[index] | 0xff000000;
}

namespace {

// Appends the decimal digits of 0 <= value <= 255.
char *appendNumber(char *out, int value)
{
    // No leading zeros: 7 gives "7", 42 gives "42", 200 gives "200".
    if (value >= 100)
        *out++ = char('0' + value / 100);
    if (value >= 10)
        *out++ = char('0' + value / 10 % 10);
    *out++ = char('0' + value % 10);
    return out;
}

} // namespace

void appendKeyEscape(QString &text, ColourDepth depth, bool background, quint32 key)
{
    // Written digit by digit: the terminal text has an escape for nearly every cell of a
    // photograph, and formatting them through QString::arg was most of its cost.
    char buffer[24] = {'\x1b', '[', background ? '4' : '3', '8', ';'};
    // The prefix ESC [ 3 8 ; (or 4 8 ;) is already written. The longest escape,
    // ESC[38;2;255;255;255m, takes 19 of the 24 bytes.
    char *end = buffer + 5;
    switch (depth) {
    case ColourDepth::Full:
        *end++ = '2';
        *end++ = ';';
        end = appendNumber(end, qRed(key));
        *end++ = ';';
        end = appendNumber(end, qGreen(key));
        *end++ = ';';
        end = appendNumber(end, qBlue(key));
        break;
    case ColourDepth::Colours256:
        *end++ = '5';
        *end++ = ';';
        end = appendNumber(end, int(key));
        break;
    case ColourDepth::Colours16:
        // The 16 colours write over the "38;" prefix from the third byte on: key 3 in the
        // foreground gives ESC[33m, and key 9 as background gives ESC[101m.
        end = appendNumber(buffer + 2, (key < 8 ? 30 : 90) + (background ? 10 : 0) + int(key % 8));
        break;
    case ColourDepth::None:
        // Returns before 'm' is added, so nothing is appended to the text.
        return;
    }
    *end++ = 'm';
    text.append(QLatin1String(buffer, end));
}

QString escape(ColourDepth depth, bool background, QRgb colour)
{
    QString text;
    // Goes through key() so that a single escape matches the escapes written for runs of equal
    // keys.
    appendKeyEscape(text, depth, background, key(depth, colour));
    return text;
}

quint32 key(ColourDepth depth, QRgb colour)
{
    switch (depth) {
    case ColourDepth::Full:
        // Alpha is dropped, so colours that differ only in alpha share one escape.
        return colour & 0xffffff;
    case ColourDepth::Colours256:
        return quint32(palette256(colour));
    case ColourDepth::Colours16:
        return quint32(palette16(colour));
    case ColourDepth::None:
        break;
    }
    // With no colour every key is 0, so the whole text is one run.
    return 0;
}

} // namespace TerminalColours
