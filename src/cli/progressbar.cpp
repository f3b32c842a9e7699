#include "progressbar.h"

#include <QIODevice>

namespace {

constexpr int barWidth = 30;
constexpr int labelWidth = 40;
// Back to the start of the line, then erase to its end.
constexpr char eraseLine[] = "\r\x1b[K";

} // namespace

ProgressBar::ProgressBar(QIODevice *terminal, int delay) : terminal(terminal), delay(delay) {}

Progress ProgressBar::stage(const QString &stageLabel)
{
    Progress progress;
    progress.started = [this, stageLabel](int, int stageRows) {
        clear();
        label = stageLabel.size() > labelWidth
                    ? QStringLiteral("...") + stageLabel.right(labelWidth - 3)
                    : stageLabel;
        rows = stageRows;
        shownPercent = -1;
        clock.start();
    };
    progress.advanced = [this](int rowsDone) { advance(rowsDone); };
    return progress;
}

void ProgressBar::advance(int rowsDone)
{
    if (rows <= 0 || clock.elapsed() < delay)
        return;
    const int percent = int(qint64(rowsDone) * 100 / rows);
    if (percent == shownPercent)
        return;
    shownPercent = percent;
    const int filled = percent * barWidth / 100;
    const QString line = QStringLiteral("\r%1 [%2%3] %4%")
                             .arg(label, QString(filled, QLatin1Char('#')),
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
