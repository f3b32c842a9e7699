// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Characters a terminal takes as commands or that reorder text, as someone could slip them into
// the characters to draw with. addRows() adds the columns "hostile" (the text, between two
// ordinary characters "A" and "B"), "first" (the code point of its first control) and "kept"
// (the text without its controls) with one row each: escape, a CSI colour, OSC 52 (sets the
// terminal's clipboard), BEL, BS, CR, LF, NEL, the 8-bit CSI, RLO, LRI and DEL.
namespace HostileCharacters {

void addRows();

// Whether the text holds any character of the rows above, or any other C0 or C1 control
// besides the line feed, or a bidi embedding, override or isolate.
bool anyIn(const QString &text);

} // namespace HostileCharacters
