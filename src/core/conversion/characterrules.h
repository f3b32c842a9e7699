// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Which characters may be drawn with. Control characters (C0, DEL, C1) would reach a terminal
// as commands (moving the cursor, setting its clipboard, ringing its bell) and break the rows
// of every text result; the bidi embedding, override and isolate controls would reorder the
// characters after them. Neither draws anything in a cell, so both front-ends keep them out
// of the characters: the command line refuses them, the window drops them as they come in.
namespace CharacterRules {

// True for U+0000-U+001F, U+007F-U+009F, U+202A-U+202E and U+2066-U+2069.
bool refused(char32_t character);

// The first refused character of the text, by code point; nothing when there is none.
std::optional<char32_t> firstRefused(const QString &text);

// The text without its refused characters, everything else in order.
QString withoutRefused(const QString &text);

// "U+001B": the way a character is named where it cannot be shown.
QString codeName(char32_t character);

} // namespace CharacterRules
