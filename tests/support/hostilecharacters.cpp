// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostilecharacters.h"

#include <QTest>

namespace HostileCharacters {

// Adds the three columns, then one row per entry of `rows`, each wrapped as "A" + text + "B" so
// that a test can see the ordinary characters on both sides survive.
void addRows()
{
    QTest::addColumn<QString>("hostile");
    QTest::addColumn<uint>("first");
    QTest::addColumn<QString>("kept");
    const struct
    {
        const char *name;
        QString text;
        uint first;
        QString kept;
    } rows[] = {
        {"ESC", QStringLiteral("\x1b"), 0x1b, QString()},
        {"CSI colour", QStringLiteral("\x1b[31m"), 0x1b, QStringLiteral("[31m")},
        {"OSC 52 clipboard", QStringLiteral("\x1b]52;c;cm0gLXJmIH4=\x07"), 0x1b,
         QStringLiteral("]52;c;cm0gLXJmIH4=")},
        {"BEL", QStringLiteral("\a"), 0x07, QString()},
        {"BS", QStringLiteral("\b"), 0x08, QString()},
        {"CR", QStringLiteral("\r"), 0x0d, QString()},
        {"LF", QStringLiteral("\n"), 0x0a, QString()},
        {"NEL", QString(QChar(0x85)), 0x85, QString()},
        {"8-bit CSI", QString(QChar(0x9b)) + QStringLiteral("2J"), 0x9b, QStringLiteral("2J")},
        {"RLO", QString(QChar(0x202e)), 0x202e, QString()},
        {"LRI", QString(QChar(0x2066)), 0x2066, QString()},
        {"DEL", QString(QChar(0x7f)), 0x7f, QString()},
    };
    // Worked row: "CSI colour" becomes hostile "A\x1b[31mB", first 0x1b, kept "A[31mB"; only the
    // ESC goes, its printable tail stays.
    const QString before = QStringLiteral("A"), after = QStringLiteral("B");
    for (const auto &row : rows)
        QTest::newRow(row.name) << before + row.text + after << row.first
                                << before + row.kept + after;
}

// Scans UTF-16 units: C0 except LF, DEL with the whole C1 range (0x7f to 0x9f), U+202A to U+202E
// and U+2066 to U+2069.
bool anyIn(const QString &text)
{
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        if ((c < 0x20 && c != u'\n') || (c >= 0x7f && c <= 0x9f) || (c >= 0x202a && c <= 0x202e) ||
            (c >= 0x2066 && c <= 0x2069))
            return true;
    }
    // Empty text holds none, so it gives false.
    return false;
}

} // namespace HostileCharacters
