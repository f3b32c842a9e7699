// SPDX-License-Identifier: GPL-3.0-or-later
#include "cellcharacters.h"

namespace CellCharacters {

QList<char32_t> split(const QString &text)
{
    QList<char32_t> characters;
    characters.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A high surrogate followed by a low one becomes one code point and both units are
        // consumed; a lone surrogate stays as its own unit value.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            characters.append(QChar::surrogateToUcs4(unit, text.at(i + 1)));
            ++i;
        } else {
            characters.append(unit.unicode());
        }
    }
    return characters;
}

QString toString(char32_t character)
{
    // Above 0xffff the character is written as a surrogate pair, U+1F600 as two units; anything
    // else as one unit.
    if (character > 0xffff) {
        const QChar pair[2] = {QChar::highSurrogate(character), QChar::lowSurrogate(character)};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(character)));
}

} // namespace CellCharacters
