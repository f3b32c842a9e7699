// SPDX-License-Identifier: GPL-3.0-or-later
#include "convertersettings.h"

// QMap::value gives an invalid QVariant for a missing key, whose conversions give an empty string,
// false, 0 and an invalid QColor, so a partial map still yields settings.
ConverterSettings ConverterSettings::fromMap(const QMap<QString, QVariant> &map)
{
    ConverterSettings settings;
    settings.characters = map.value(QStringLiteral("characters")).toString();
    settings.random = map.value(QStringLiteral("random")).toBool();
    settings.fontsize = map.value(QStringLiteral("fontsize")).toInt();
    settings.width = map.value(QStringLiteral("width")).toInt();
    // QVariant has no colour accessor of its own, so the colour comes out through value<QColor>().
    settings.background = map.value(QStringLiteral("background")).value<QColor>();
    return settings;
}

// Writes the same five keys that fromMap() reads, so a map made here reads back into equal
// settings.
QMap<QString, QVariant> ConverterSettings::toMap() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("characters"), characters);
    map.insert(QStringLiteral("random"), random);
    map.insert(QStringLiteral("fontsize"), fontsize);
    map.insert(QStringLiteral("width"), width);
    map.insert(QStringLiteral("background"), background);
    return map;
}
