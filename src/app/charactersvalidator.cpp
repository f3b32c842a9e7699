// SPDX-License-Identifier: GPL-3.0-or-later
#include "charactersvalidator.h"

#include "characterrules.h"

QValidator::State CharactersValidator::validate(QString &input, int &position) const
{
    // Input with nothing refused is accepted unchanged.
    if (!CharacterRules::firstRefused(input))
        return Acceptable;
    const QString before = CharacterRules::withoutRefused(input.left(position));
    input = before + CharacterRules::withoutRefused(input.mid(position));
    // The cursor stays after the same kept characters that stood before it.
    position = int(before.size());
    return Acceptable;
}
