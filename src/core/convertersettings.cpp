/*
 * Builds converter settings from a map of named values; a missing key gives the empty default of
 * its type: empty text, false, 0 or an invalid colour.
 */
#include "convertersettings.h"

ConverterSettings ConverterSettings::fromMap(const QMap<QString, QVariant> &map)
{
    ConverterSettings settings;
    settings.characters = map.value(QStringLiteral("characters")).toString();
    settings.random = map.value(QStringLiteral("random")).toBool();
    settings.fontsize = map.value(QStringLiteral("fontsize")).toInt();
    settings.width = map.value(QStringLiteral("width")).toInt();
    settings.background = map.value(QStringLiteral("background")).value<QColor>();
    return settings;
}
