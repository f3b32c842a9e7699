// SPDX-License-Identifier: GPL-3.0-or-later
#include "runprogress.h"

#include <algorithm>

// `ended` and `finished` start at zero, one entry per picture. Picture numbers given later index
// them unchecked, so they must be below stages.size().
RunProgress::RunProgress(std::vector<int> stagesPerPicture)
    : stages(std::move(stagesPerPicture)), ended(stages.size(), 0), finished(stages.size(), 0)
{
}

int RunProgress::begin(int picture, const QString &label)
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Stage ids are handed out in sequence and never reused, so a report arriving after end()
    // finds nothing and is ignored.
    underWay[nextStage] = Stage{picture, label, 0, 0};
    return nextStage++;
}

Progress RunProgress::progress(int stage)
{
    Progress progress;
    // The label counts only once the stage has started, so `latest` is the label of the stage that
    // started most recently; an empty label keeps the previous one.
    progress.started = [this, stage](int, int rows) {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = underWay.find(stage);
        if (found == underWay.end())
            return;
        found->second.rows = rows;
        if (!found->second.label.isEmpty())
            latest = found->second.label;
    };
    progress.advanced = [this, stage](int done) {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = underWay.find(stage);
        if (found != underWay.end())
            found->second.done = done;
    };
    return progress;
}

void RunProgress::end(int stage)
{
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = underWay.find(stage);
    if (found == underWay.end())
        return;
    // An ended stage counts whole for its picture, and its partial share goes away with it.
    ++ended[size_t(found->second.picture)];
    underWay.erase(found);
}

void RunProgress::finish(int picture)
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Repeated calls for one picture count it once.
    if (!finished[size_t(picture)]) {
        finished[size_t(picture)] = 1;
        ++finishedCount;
    }
}

QString RunProgress::label() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (stages.size() < 2)
        return latest;
    return QStringLiteral("%1/%2 %3").arg(finishedCount).arg(stages.size()).arg(latest);
}

int RunProgress::percent() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    // With no pictures, the run counts as complete.
    if (stages.empty())
        return 100;
    std::vector<double> share(stages.size(), 0.0);
    for (const auto &[id, stage] : underWay) {
        if (stage.rows > 0)
            share[size_t(stage.picture)] +=
                double(std::clamp(stage.done, 0, stage.rows)) / stage.rows;
    }
    double done = 0;
    for (size_t picture = 0; picture < stages.size(); ++picture) {
        // Example: a picture with 4 stages, 1 ended and one at 50 of 200 rows, gives (1 + 0.25) /
        // 4 = 0.3125. Alongside one finished picture, that is (1 + 0.3125) / 2 × 100 = 65.6,
        // truncated to 65. A picture with no stages counts as done, and min caps any overshoot.
        if (finished[picture] || stages[picture] <= 0)
            done += 1;
        else
            done += std::min(1.0, (ended[picture] + share[picture]) / stages[picture]);
    }
    return int(done * 100 / double(stages.size()));
}
