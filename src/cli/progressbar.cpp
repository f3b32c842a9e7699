// SPDX-License-Identifier: GPL-3.0-or-later
#include "progressbar.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr int barWidth = 30;
constexpr int labelWidth = 40;
// Back to the start of the line, then erase to its end.
constexpr char eraseLine[] = "\r\x1b[K";

} // namespace

ProgressBar::ProgressBar(QIODevice *terminal, int delay) : terminal(terminal), delay(delay)
{
    clock.start();
}

void ProgressBar::show(const QString &label, int percent)
{
    if (clock.elapsed() < delay)
        return;
    const QString fitted =
        label.size() > labelWidth ? QStringLiteral("...") + label.right(labelWidth - 3) : label;
    percent = std::clamp(percent, 0, 100);
    if (shown && fitted == shownLabel && percent == shownPercent)
        return;
    // A shorter label would leave the end of the longer one behind.
    if (shown && fitted.size() < shownLabel.size())
        terminal->write(eraseLine);
    shownLabel = fitted;
    shownPercent = percent;
    const int filled = percent * barWidth / 100;
    const QString line = QStringLiteral("\r%1 [%2%3] %4%")
                             .arg(fitted, QString(filled, QLatin1Char('#')),
                                  QString(barWidth - filled, QLatin1Char(' ')))
                             .arg(percent, 3);
    terminal->write(line.toUtf8());
    shown = true;
}

void ProgressBar::clear()
{
    if (!shown)
        return;
    terminal->write(eraseLine);
    shown = false;
}
