// SPDX-License-Identifier: GPL-3.0-or-later
#include "shownnames.h"

#include <algorithm>

namespace ShownNames {

// The C0 controls below 0x20, plus DEL and the C1 range, 0x7f to 0x9f.
static bool isControl(QChar character)
{
    const char16_t code = character.unicode();
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

// The usual letter escapes where C has one; any other control becomes three octal digits, e.g.
// escape 0x1b as \033 and 0x9b as \233.
static QString escaped(QChar character)
{
    switch (character.unicode()) {
    case '\a':
        return QStringLiteral("\\a");
    case '\b':
        return QStringLiteral("\\b");
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\v':
        return QStringLiteral("\\v");
    case '\f':
        return QStringLiteral("\\f");
    case '\r':
        return QStringLiteral("\\r");
    default:
        return QStringLiteral("\\%1").arg(character.unicode(), 3, 8, QLatin1Char('0'));
    }
}

QString oneLine(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar character : text)
        shown += isControl(character) ? escaped(character) : QString(character);
    return shown;
}

// A name with no controls comes back unchanged. Otherwise it is wrapped in $'...', where a quote
// or backslash also needs a backslash, because $' reads them as escapes.
QString name(const QString &name)
{
    if (std::none_of(name.begin(), name.end(), isControl))
        return name;
    QString shown = QStringLiteral("$'");
    for (const QChar character : name) {
        if (character == QLatin1Char('\'') || character == QLatin1Char('\\'))
            shown += QLatin1Char('\\') + character;
        else
            shown += isControl(character) ? escaped(character) : QString(character);
    }
    return shown + QLatin1Char('\'');
}

} // namespace ShownNames
