// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchfigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace BenchFigures {

// Each call is timed on its own and the smallest time kept, while a second clock runs from the
// first call. The loop stops once at least minRuns calls are done and that clock has reached the
// budget, or after maxRuns calls. With budget 0.5 and minRuns 3, calls of 0.3 s stop after the
// third, though 0.6 s had passed after two. With budget 0, exactly minRuns calls are made.
double bestSeconds(const std::function<void()> &work, double budget, int minRuns, int maxRuns)
{
    double best = std::numeric_limits<double>::max();
    QElapsedTimer total;
    total.start();
    for (int run = 0; run < maxRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        if (run + 1 >= minRuns && double(total.nsecsElapsed()) / 1e9 >= budget)
            break;
    }
    return best;
}

qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmHWM:   12345 kB". The number after the label is in kilobytes, so it
    // is multiplied by 1024. Where the file or the line is missing, the result is 0.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

std::optional<PeakFigures> peakOfChild(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // The child's standard error goes straight to ours. A child that runs past ten minutes or
    // exits nonzero gives nothing, and any missing figure reads as 0.
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    return PeakFigures{figures.value(0).toLongLong(), figures.value(1).toLongLong(),
                       figures.value(2).toLongLong()};
}

void printPeak(qint64 before, qint64 pictureBytes)
{
    // The three numbers are printed separated by spaces, in the order peakOfChild reads them.
    QTextStream(stdout) << before << ' ' << peakResidentBytes() << ' ' << pictureBytes << '\n';
}

QString seconds(double value)
{
    // For example, 0.0042 prints "4.20 ms" and 0.5 prints "0.500 s".
    if (value < 0.01)
        return QStringLiteral("%1 ms").arg(value * 1e3, 0, 'f', 2);
    return QStringLiteral("%1 s").arg(value, 0, 'f', 3);
}

QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
}

QString ratio(double value)
{
    // Below 10, two decimals are shown (3.456 gives "3.46x"); from 10 up, none (12.7 gives "13x").
    return QStringLiteral("%1x").arg(value, 0, 'f', value < 10 ? 2 : 0);
}

} // namespace BenchFigures
