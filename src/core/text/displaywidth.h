// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// How many terminal columns a character takes, as terminals count them: two for the East Asian
// Wide and Fullwidth characters (CJK, most emoji), none for combining marks and other
// characters that only change their neighbour, one for the rest.
namespace DisplayWidth {

int of(char32_t character);

// The widest of the characters, at least one: the columns of a terminal cell that any of them
// may fill.
int widest(const QList<char32_t> &characters);

} // namespace DisplayWidth
