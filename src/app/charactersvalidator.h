// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// Keeps control and bidi characters out of the characters field: typed, pasted or dropped,
// they are left out and the rest of the text goes in, the cursor where it would have been.
class CharactersValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override;
};
