#pragma once

#include "progress.h"

#include <QElapsedTimer>
#include <QString>

class QIODevice;

// A one-line progress bar for a terminal: the stage's label, a bar and the share of rows done,
// redrawn in place. A stage that ends within `delay` milliseconds never shows, so quick
// conversions leave the terminal alone.
class ProgressBar
{
public:
    explicit ProgressBar(QIODevice *terminal, int delay = 400);

    // The progress of one stage of a conversion, e.g. "photo.jpg: picture".
    Progress stage(const QString &label);

    // Takes the bar off its line, so that what is written next starts on a clean line.
    void clear();

private:
    void advance(int rowsDone);

    QIODevice *terminal;
    int delay;
    QElapsedTimer clock;
    QString label;
    int rows = 0;
    int shownPercent = -1;
    bool shown = false;
};
