// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The figures of the picture writers, printed by runeprint_bench.
namespace WriterFigures {

// PNG and BMP, ours against Qt's, at widths 1000 and 3000, and whole runs of the command-line
// program `cli` that writes PNG.
void print(const QString &photoPath, const QImage &photo, const QString &cli);

// In a process of its own: paints one picture and writes it as the arguments say (format,
// "qt" or "ours", width), printing the peak memory before and after writing and the picture's
// size.
int measurePeak(const QStringList &arguments, const QImage &photo);

} // namespace WriterFigures
