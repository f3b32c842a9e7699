#pragma once

#include <QString>

#include <functional>

// Clocks and memory figures for the benchmark.
namespace BenchFigures {

// Seconds that one call of `work` takes: the best of repeated calls until about `budget`
// seconds have passed, at least `minRuns` and at most `maxRuns` calls.
double bestSeconds(const std::function<void()> &work, double budget = 0.5, int minRuns = 1,
                   int maxRuns = 20);

// The peak resident set of this process so far, in bytes (VmHWM); 0 where it is unknown.
qint64 peakResidentBytes();

QString seconds(double value);
QString megabytes(qint64 bytes);
QString ratio(double value);

} // namespace BenchFigures
