// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The characters that fill the cells of a runeprint, one each: a character outside the Basic
// Multilingual Plane (an emoji, say) is one character although it takes two UTF-16 units; any
// other unit, a lone surrogate too, is one character as it stands.
namespace CellCharacters {

QList<char32_t> split(const QString &text);

// The character as text: one UTF-16 unit, or a surrogate pair.
QString toString(char32_t character);

// UTF-16 units the character takes.
constexpr int utf16Length(char32_t character)
{
    return character > 0xffff ? 2 : 1;
}

} // namespace CellCharacters
