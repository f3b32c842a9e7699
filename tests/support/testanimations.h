// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

// Animated GIF and WebP files made by Pillow (an encoder of its own, not the program's reader),
// each frame one solid colour, so that a test can tell the frames and their order apart.
namespace TestAnimations {

// The colour of frame `index` (from 0).
QRgb colour(int index);

// Writes `path` as "GIF" or "WEBP" with one frame per delay; `loop` as the file stores it
// (GIF: the plays after the first, WebP: all plays; 0 for ever), or -1 for none. Empty when
// Pillow is missing or fails, with the reason in `problem`.
QString make(const QString &path, const char *format, QSize size, int loop,
             const QList<int> &delays, QString *problem = nullptr);

// An animated PNG as Pillow reads it: its frames (from 1) saved beside it, in `folder`.
struct Apng
{
    int frames = 0;
    int loop = -1; // the plays, 0 for ever
    QList<int> delays;
    QString problem; // Pillow's reason when it could not read the file
};
Apng readApng(const QString &path, const QString &folder);

} // namespace TestAnimations
