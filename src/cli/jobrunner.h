// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cellmetrics.h"
#include "clioptions.h"
#include "picturerenderer.h"
#include "progress.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class AnimationReader;
class FrameConverter;
class ProgressBar;
class QIODevice;
class ResultWriter;

// Converts each picture of the options and writes the results its job asks for, with the
// window's steps: the picture opened and its effects applied as the window does, then one
// Conversion, seeded as the window seeds it. A picture that fails is reported and the rest
// still run.
//
// Pictures are converted side by side on threads of their own, as many at once as the options
// allow and as the memory budget (BatchBudget) lets in, and each result is written by another
// thread as soon as it is made, while the next is made. What the user sees does not depend on
// that: the bytes of every result, the problems, reported in the order of the pictures, and the
// exit code are those of converting one picture after another.
class JobRunner
{
public:
    // One line per problem, e.g. "photo.jpg: cannot open the picture: File not found".
    using Reporter = std::function<void(const QString &problem)>;

    JobRunner(const CliOptions &options, ResultWriter &writer, Reporter report);
    ~JobRunner();

    // How the runeprint picture gets its memory and pixels; PictureRenderer's own by default.
    void setPictureRenderer(const PictureRenderer &renderer);
    // Drawn and reported to from the calling thread of run() only.
    void setProgressBar(ProgressBar *bar);
    // The one question every step of the run asks: true ends the run with nothing more
    // written and no file left half-written. Asked from the run's threads, one at a time.
    void setStopCheck(std::function<bool()> stopRequested);

    // Where "-" as a picture is read from.
    void setStandardInput(QIODevice *input);
    // The terminal an animation plays on, when the options say standard output is one.
    void setStandardOutput(QIODevice *output);
    // True once a reader of the results has gone away: the run ends at once, with nothing
    // more written and nothing reported, as the shell's tools end.
    void setReaderGoneCheck(std::function<bool()> readerGone);

    // Runs every job; returns the exit code.
    int run();

private:
    class Batch;
    class JobSink;
    struct PendingWrite;

    void work();
    QSize claimedSize(int job) const;
    qint64 measure(int job) const;
    bool convert(int job);
    QImage openPicture(int job, const QByteArray &input);
    // An animated GIF or WebP: terminal text and PNG of every frame, the other results of the
    // frame asked for.
    bool convertAnimation(int job, AnimationReader &frames);
    bool convertStill(int job, AnimationReader &frames, quint32 seed, int width);
    bool writeAnimated(int job, int output, AnimationReader &frames, quint32 seed, int width);
    bool playAnimation(int job, int output, AnimationReader &frames, FrameConverter &converter);
    FrameConverter frameConverter(quint32 seed, int width) const;
    static bool isAnimated(const OutputTarget &output);
    bool writeOut(const PendingWrite &write);
    int beginWriting(int job, const OutputTarget &output);
    bool stopped() const;
    void fail(int job, int order, const QString &problem) const;
    QByteArray readStandardInput(QString *problem) const;
    bool goneReader() const { return readerGone && readerGone(); }
    // The job's picture as the lines and the bar show it: `name` (its path or file name), or
    // "standard input" for "-".
    QString shownPicture(int job, const QString &name) const;
    // Outputs of the job written, or reported as failed.
    void countOutputsDone(int job, int count) const;

    const CliOptions &options;
    ResultWriter &writer;
    Reporter report;
    PictureRenderer renderer;
    ProgressBar *bar = nullptr;
    std::function<bool()> stopRequested;
    mutable std::mutex stopMutex;
    mutable std::atomic<bool> stopping{false};
    std::optional<CellMetrics> cell;
    Batch *batch = nullptr; // while run() runs
    std::function<bool()> readerGone;
    QIODevice *input = nullptr;
    QIODevice *standardOutput = nullptr;
};
