// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QString>

class QIODevice;

// A one-line progress bar for a terminal: a label, a bar and a share done, redrawn in place.
// Nothing shows in the first `delay` milliseconds of the run, so quick runs leave the terminal
// alone.
class ProgressBar
{
public:
    explicit ProgressBar(QIODevice *terminal, int delay = 400);

    // Draws the bar, e.g. "photo.jpg: picture [#####     ]  50%", once the delay has passed
    // and when the label or the share differs from what is shown.
    void show(const QString &label, int percent);

    // Takes the bar off its line, so that what is written next starts on a clean line.
    void clear();

private:
    QIODevice *terminal;
    int delay;
    QElapsedTimer clock;
    QString shownLabel;
    int shownPercent = -1;
    bool shown = false;
};
