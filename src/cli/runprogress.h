// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress.h"

#include <QString>

#include <map>
#include <mutex>
#include <vector>

// How far a run of the command-line converter has got, over its pictures and their results,
// for the progress bar. Each picture counts alike; within it, each result made and each file
// written is a stage that counts alike, a stage under way by its share of rows (lines,
// pieces) done. Stages of several pictures may be under way at once, on any threads.
class RunProgress
{
public:
    // `stages` per picture: its results made and its files written.
    explicit RunProgress(std::vector<int> stages);

    // A stage of the picture begins; its progress, once started, shows the label. Returns the
    // stage, for progress() and end().
    int begin(int picture, const QString &label);
    // Reports the stage's share of work done; no question to stop.
    Progress progress(int stage);
    void end(int stage);
    // Every stage of the picture counts as done, those that will never run too.
    void finish(int picture);

    // The label of the stage that started last, after the pictures finished and their number
    // when there are several ("3/40 photo.jpg: picture"), and the share done, in percent.
    QString label() const;
    int percent() const;

private:
    struct Stage
    {
        int picture = 0;
        QString label;
        int rows = 0;
        int done = 0;
    };

    mutable std::mutex mutex;
    std::vector<int> stages;
    std::vector<int> ended;        // per picture
    std::vector<char> finished;    // per picture
    std::map<int, Stage> underWay; // by stage
    int nextStage = 0;
    int finishedCount = 0;
    QString latest;
};
