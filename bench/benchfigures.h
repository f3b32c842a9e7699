// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Clocks and memory figures for the benchmark.
namespace BenchFigures {

// Seconds that one call of `work` takes: the best of repeated calls until about `budget`
// seconds have passed, at least `minRuns` and at most `maxRuns` calls.
double bestSeconds(const std::function<void()> &work, double budget = 0.5, int minRuns = 1,
                   int maxRuns = 20);

// The peak resident set of this process so far, in bytes (VmHWM); 0 where it is unknown.
qint64 peakResidentBytes();

// Memory figures of a run of this program in a process of its own: resident before the work,
// at its peak, and the bytes of the picture it made.
struct PeakFigures
{
    qint64 before = 0;
    qint64 peak = 0;
    qint64 picture = 0;
};

// Starts this program with the arguments and reads the figures it prints with printPeak();
// nothing when it fails.
std::optional<PeakFigures> peakOfChild(const QStringList &arguments);
// In that child: prints the figures, `before` being the peak before the work began.
void printPeak(qint64 before, qint64 pictureBytes);

QString seconds(double value);
QString megabytes(qint64 bytes);
QString ratio(double value);

} // namespace BenchFigures
