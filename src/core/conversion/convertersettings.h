// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QVariant>

// The five conversion settings that the engine reads, taken out of the window's settings map
// once. A key missing from the map reads as the null value of its type: no characters, false,
// 0 and an invalid colour.
struct ConverterSettings
{
    QString characters;
    bool random = false;
    int fontsize = 0;
    int width = 0;
    QColor background;

    static ConverterSettings fromMap(const QMap<QString, QVariant> &map);
    // The five keys as the window's settings map holds them: "characters", "random",
    // "fontsize", "width" and "background".
    QMap<QString, QVariant> toMap() const;
};
