// SPDX-License-Identifier: GPL-3.0-or-later
#include "characterrules.h"

#include "cellcharacters.h"

namespace CharacterRules {

bool refused(char32_t character)
{
    return character < 0x20 || (character >= 0x7f && character <= 0x9f) ||
           (character >= 0x202a && character <= 0x202e) ||
           (character >= 0x2066 && character <= 0x2069);
}

std::optional<char32_t> firstRefused(const QString &text)
{
    // Whole code points from split are tested, so a surrogate pair counts as one character; a lone
    // surrogate is tested as its unit value, which lies in none of the refused ranges.
    for (const char32_t character : CellCharacters::split(text)) {
        if (refused(character))
            return character;
    }
    return std::nullopt;
}

QString withoutRefused(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const char32_t character : CellCharacters::split(text)) {
        if (!refused(character))
            kept += CellCharacters::toString(character);
    }
    return kept;
}

QString codeName(char32_t character)
{
    // Padded to at least four hex digits, then uppercased: 0x1b gives "U+001B" and 0x1f600 gives
    // "U+1F600".
    return QStringLiteral("U+%1").arg(uint(character), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace CharacterRules
