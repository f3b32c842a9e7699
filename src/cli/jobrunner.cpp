// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobrunner.h"

#include "animationreader.h"
#include "batchbudget.h"
#include "charactersupply.h"
#include "choices.h"
#include "conversion.h"
#include "frameconverter.h"
#include "gridrules.h"
#include "librarynotes.h"
#include "outputplan.h"
#include "picturefile.h"
#include "progressbar.h"
#include "resultnames.h"
#include "resultwriter.h"
#include "runprogress.h"
#include "shownnames.h"
#include "terminalplayer.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// A job's problems are reported in the order one conversion after another meets them: the
// opening, then for each result in order the failure to make it and those to write it, output
// by output.
constexpr int openingOrder = -1;

int makingOrder(Result result)
{
    return int(std::find(std::begin(resultsInOrder), std::end(resultsInOrder), result) -
               std::begin(resultsInOrder)) *
           1024;
}

int writingOrder(Result result, int output)
{
    return makingOrder(result) + 1 + output;
}

// Why a result could not be made. A grid that is empty or too large is a fault of the picture
// at this width, whichever result it stops.
QString makingProblem(ConversionError error, Result result)
{
    if (error == ConversionError::EmptyGrid)
        return QStringLiteral("the picture gives no characters at this width; use a larger "
                              "--width");
    if (error == ConversionError::TooManyCharacters)
        return QStringLiteral("the picture gives too many characters at this width (more than "
                              "%1 rows or %2 in all); use a smaller --width")
            .arg(GridRules::GridSideLimit)
            .arg(GridRules::GridCellLimit);
    return QStringLiteral("cannot make %1: %2; try a smaller --width or --font-size")
        .arg(ResultNames::described(result), QLatin1String(conversionErrorReason(error)));
}

// The stages of a job on the progress bar: each result made and each file written.
int stagesOf(const ConversionJob &job)
{
    int stages = int(job.outputs.size());
    for (const Result result : resultsInOrder)
        stages += job.wanted().testFlag(result) ? 1 : 0;
    return stages;
}

// How often the calling thread of run() redraws the bar and asks whether to stop while the
// threads work.
constexpr std::chrono::milliseconds redrawInterval(40);

} // namespace

// A result made and waiting to be written to one of its outputs.
struct JobRunner::PendingWrite
{
    int job = 0;
    int order = 0;
    OutputTarget output;
    std::function<ResultWriter::Outcome(const OutputTarget &, const Progress &)> write;
};

// What the threads of one run share: the jobs' states, the results waiting to be written and
// the memory the pictures started hold. Every member but the progress and the flag for standard
// output, which guard themselves, is guarded by `mutex`.
class JobRunner::Batch
{
public:
    struct Line
    {
        int order = 0;
        QString text;
    };
    struct Job
    {
        qint64 bytes = 0; // held from its start until its results are written
        bool converted = false;
        int writing = 0; // results made and not yet written
        bool finished = false;
        bool written = true;
        int outputsDone = 0; // outputs written or reported as failed; a stop left out the others
        std::vector<Line> lines;
    };
    struct Candidate
    {
        int job = 0;
        qint64 bytes = 0;
    };

    Batch(const QList<ConversionJob> &list, int atOnce)
        : atOnce(atOnce), progress([&] {
              std::vector<int> stages;
              for (const ConversionJob &job : list)
                  stages.push_back(stagesOf(job));
              return stages;
          }())
    {
        jobs.resize(size_t(list.size()));
    }

    // Once a job is converted and its results written, its memory is free for the next.
    void settle(int job)
    {
        Job &state = jobs[size_t(job)];
        if (state.finished || !state.converted || state.writing > 0)
            return;
        state.finished = true;
        held.bytes -= state.bytes;
        progress.finish(job);
        changed.notify_all();
    }

    const int atOnce;
    RunProgress progress;
    std::mutex mutex;
    // Work for the threads, or a job finished for the calling thread.
    std::condition_variable changed;
    std::vector<Job> jobs;
    std::deque<PendingWrite> writes;
    int nextJob = 0;
    std::optional<Candidate> candidate; // the next job, measured, waiting for room
    bool measuring = false;
    BatchBudget::Held held;
    int threadsLeft = 0;
    // A result goes to standard output, which may be the bar's terminal: no bar meanwhile.
    std::atomic<bool> standardOutputBusy{false};
};

// Hands each result of one job, as the conversion delivers it, to the threads that write, and
// shows each result on the progress bar. Every progress it gives asks the runner's one
// question: stop now?
class JobRunner::JobSink : public ResultSink
{
public:
    JobSink(JobRunner &runner, int job)
        : runner(runner), batch(*runner.batch), job(job), outputs(runner.options.jobs[job].outputs)
    {
    }

    bool written = true;
    // The outputs of an animation's still results alone: the animated ones are made apart.
    bool stillOnly = false;

    Progress progress(Result result) override
    {
        stage = batch.progress.begin(
            job, runner.shownPicture(job, QFileInfo(runner.options.jobs[job].picture).fileName()) +
                     QStringLiteral(": ") + ResultNames::label(result));
        Progress progress = batch.progress.progress(stage);
        progress.stopRequested = [this] { return runner.stopped(); };
        return progress;
    }

    // A result the stop cut short is left out.
    void takePicture(PictureResult &&result) override
    {
        batch.progress.end(stage);
        if (runner.stopped() || !madeWell(result.error, Result::Picture))
            return;
        ResultWriter &writer = runner.writer;
        const QImage picture = std::move(result.picture);
        queue(Result::Picture,
              [&writer, picture](const OutputTarget &output, const Progress &progress) {
                  return writer.writePicture(picture, output.pictureFormat, output.path, progress);
              });
    }

    void takeText(Result kind, TextResult &&result) override
    {
        batch.progress.end(stage);
        if (runner.stopped() || !madeWell(result.error, kind))
            return;
        ResultWriter &writer = runner.writer;
        const QString text = std::move(result.text);
        queue(kind, [&writer, text](const OutputTarget &output, const Progress &progress) {
            return writer.writeText(text, output.path, progress);
        });
    }

private:
    // A result that could not be made is reported. A grid that is empty or too large is one
    // fault of the picture at this width, reported once however many results it stops.
    bool madeWell(ConversionError error, Result result)
    {
        if (error == ConversionError::None)
            return true;
        written = false;
        runner.countOutputsDone(
            job, int(std::count_if(outputs.begin(), outputs.end(), [&](const OutputTarget &output) {
                return output.kind == result && takes(output);
            })));
        const bool gridFault =
            error == ConversionError::EmptyGrid || error == ConversionError::TooManyCharacters;
        if (!gridFault || !gridReported)
            runner.fail(job, makingOrder(result), makingProblem(error, result));
        gridReported = gridReported || gridFault;
        return false;
    }

    template <typename Write> void queue(Result kind, const Write &writeOne)
    {
        const std::lock_guard<std::mutex> lock(batch.mutex);
        for (int output = 0; output < outputs.size(); ++output) {
            if (outputs[output].kind != kind || !takes(outputs[output]))
                continue;
            batch.writes.push_back({job, writingOrder(kind, output), outputs[output], writeOne});
            ++batch.jobs[size_t(job)].writing;
        }
        batch.changed.notify_all();
    }

    bool takes(const OutputTarget &output) const { return !stillOnly || !isAnimated(output); }

    JobRunner &runner;
    Batch &batch;
    const int job;
    const QList<OutputTarget> &outputs;
    int stage = -1;
    bool gridReported = false;
};

JobRunner::JobRunner(const CliOptions &options, ResultWriter &writer, Reporter report)
    : options(options), writer(writer), report(std::move(report))
{
}

JobRunner::~JobRunner() = default;

void JobRunner::setPictureRenderer(const PictureRenderer &pictureRenderer)
{
    renderer = pictureRenderer;
}

void JobRunner::setProgressBar(ProgressBar *progressBar)
{
    bar = progressBar;
}

void JobRunner::setStopCheck(std::function<bool()> check)
{
    stopRequested = std::move(check);
}

int JobRunner::run()
{
    if (!options.outputFolder.isEmpty()) {
        const QString problem = OutputPlan::makeFolder(options.outputFolder);
        if (!problem.isEmpty()) {
            report(QStringLiteral("cannot make the folder %1: %2")
                       .arg(ShownNames::name(options.outputFolder), problem));
            return ExitSomeFailed;
        }
    }
    // Measured here, on the thread that owns the screens; terminal text alone measures no font
    // and runs without a GUI application.
    if (std::any_of(options.jobs.begin(), options.jobs.end(), [](const ConversionJob &job) {
            return bool(job.wanted() & ~Results(Result::Ansi));
        }))
        cell = CellMetrics::measure(options.settings.fontsize, CellMetrics::screenDpi());
    const int atOnce = options.picturesAtOnce > 0
                           ? options.picturesAtOnce
                           : std::max(1, int(std::thread::hardware_concurrency()));
    Batch shared(options.jobs, atOnce);
    batch = &shared;
    const int jobCount = int(options.jobs.size());

    // One thread more than pictures converted at once, so that results are written while
    // pictures are converted.
    const int threadCount = std::min(atOnce, jobCount) + 1;
    shared.threadsLeft = threadCount;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread)
        threads.emplace_back([this] { work(); });

    int reported = 0;
    const auto reportJob = [&](Batch::Job &job) {
        std::vector<Batch::Line> lines = std::move(job.lines);
        std::stable_sort(
            lines.begin(), lines.end(),
            [](const Batch::Line &a, const Batch::Line &b) { return a.order < b.order; });
        for (const Batch::Line &line : lines) {
            const auto terminal = LibraryNotes::holdStandardError();
            report(line.text);
        }
    };
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        while (reported < jobCount && shared.jobs[size_t(reported)].finished) {
            Batch::Job &job = shared.jobs[size_t(reported++)];
            lock.unlock();
            reportJob(job);
            lock.lock();
        }
        if (shared.threadsLeft == 0)
            break;
        shared.changed.wait_for(lock, redrawInterval);
        lock.unlock();
        stopped();
        if (bar) {
            const auto terminal = LibraryNotes::holdStandardError();
            if (!shared.standardOutputBusy)
                bar->show(shared.progress.label(), shared.progress.percent());
        }
        lock.lock();
    }
    lock.unlock();
    for (std::thread &thread : threads)
        thread.join();
    if (goneReader())
        return ExitReaderGone;
    // After a stop, what the jobs that ran met.
    while (reported < jobCount)
        reportJob(shared.jobs[size_t(reported++)]);
    batch = nullptr;

    // A stop that came after the last result took its place left nothing out.
    bool leftOut = false;
    for (int job = 0; job < jobCount; ++job)
        leftOut =
            leftOut || shared.jobs[size_t(job)].outputsDone < options.jobs[job].outputs.size();
    if (stopping && leftOut) {
        report(QStringLiteral("interrupted"));
        return ExitInterrupted;
    }
    const bool allWritten = std::all_of(shared.jobs.begin(), shared.jobs.end(),
                                        [](const Batch::Job &job) { return job.written; });
    return allWritten ? ExitSuccess : ExitSomeFailed;
}

// A thread of the run: writes the results made, which frees their memory, before it starts a
// picture; measures the next picture when none waits for room.
void JobRunner::work()
{
    Batch &shared = *batch;
    const int jobCount = int(options.jobs.size());
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        if (stopping) {
            shared.candidate.reset();
            shared.nextJob = jobCount;
        }
        if (!shared.writes.empty()) {
            const PendingWrite write = std::move(shared.writes.front());
            shared.writes.pop_front();
            lock.unlock();
            const bool written = writeOut(write);
            lock.lock();
            Batch::Job &job = shared.jobs[size_t(write.job)];
            job.written = job.written && written;
            --job.writing;
            shared.settle(write.job);
            continue;
        }
        if (shared.candidate &&
            BatchBudget::mayStart(shared.candidate->bytes, shared.held, shared.atOnce)) {
            const Batch::Candidate start = *shared.candidate;
            shared.candidate.reset();
            const bool large = BatchBudget::isLarge(start.bytes);
            shared.jobs[size_t(start.job)].bytes = start.bytes;
            shared.held.bytes += start.bytes;
            ++shared.held.converting;
            shared.held.largeConverting = large;
            shared.changed.notify_all();
            lock.unlock();
            const bool converted = convert(start.job);
            lock.lock();
            --shared.held.converting;
            if (large)
                shared.held.largeConverting = false;
            Batch::Job &job = shared.jobs[size_t(start.job)];
            job.written = job.written && converted;
            job.converted = true;
            shared.settle(start.job);
            shared.changed.notify_all();
            continue;
        }
        if (!shared.candidate && !shared.measuring && shared.nextJob < jobCount) {
            const int job = shared.nextJob++;
            shared.measuring = true;
            lock.unlock();
            const qint64 bytes = measure(job);
            lock.lock();
            shared.measuring = false;
            shared.candidate = Batch::Candidate{job, bytes};
            shared.changed.notify_all();
            continue;
        }
        if (shared.nextJob >= jobCount && !shared.candidate && !shared.measuring &&
            shared.held.converting == 0)
            break;
        shared.changed.wait(lock);
    }
    --shared.threadsLeft;
    shared.changed.notify_all();
}

// The size the job's picture file claims; invalid for standard input, which has no header to
// read before it is read whole.
QSize JobRunner::claimedSize(int job) const
{
    const ConversionJob &conversion = options.jobs[job];
    if (conversion.picture == QLatin1String("-"))
        return {};
    const LibraryNotes::StandardErrorCapture capture;
    return PictureFile::claimedSize(conversion.picture);
}

// What the job's picture will hold, from the size its file claims.
qint64 JobRunner::measure(int job) const
{
    return BatchBudget::pictureBytes(claimedSize(job), options.settings,
                                     cell.value_or(CellMetrics()), options.jobs[job].wanted());
}

bool JobRunner::convert(int job)
{
    LibraryNotes::takeLast();
    if (stopped())
        return false;
    const ConversionJob &conversion = options.jobs[job];
    const bool fromInput = conversion.picture == QLatin1String("-");
    QByteArray input;
    if (fromInput) {
        QString problem;
        input = readStandardInput(&problem);
        if (input.isEmpty()) {
            fail(job, openingOrder,
                 QStringLiteral("cannot open the picture: %1").arg(ShownNames::oneLine(problem)));
            countOutputsDone(job, int(conversion.outputs.size()));
            return false;
        }
    }
    // An animation is told from a still picture by its frames; anything that cannot be read
    // goes the still picture's way, which says why.
    std::optional<AnimationReader> frames;
    if (fromInput || (!QFileInfo(conversion.picture).isDir() &&
                      PictureFile::kindProblem(conversion.picture).isEmpty())) {
        const LibraryNotes::StandardErrorCapture capture;
        if (fromInput)
            frames.emplace(input);
        else
            frames.emplace(conversion.picture);
    }
    if (frames && frames->isAnimation())
        return convertAnimation(job, *frames);
    frames.reset();

    const Results wanted = conversion.wanted();
    QImage picture;
    Conversion still(&picture, options.settings,
                     options.seed.value_or(CharacterSupply::clockSeed()));
    if (cell)
        still.setCell(*cell);
    still.setPictureRenderer(renderer);
    still.setTerminalStyle(options.terminalStyle);
    const auto fitWidth = [&] {
        if (options.fit.results)
            still.setWidth(still.widthFitting(options.fit, wanted));
    };
    // A picture whose size alone leaves no result to make is refused from its header: a small
    // file may claim millions of pixels that take seconds and gigabytes to decode.
    still.claimSize(claimedSize(job));
    fitWidth();
    if (!still.doomed(wanted)) {
        picture = openPicture(job, input);
        if (picture.isNull()) {
            countOutputsDone(job, int(conversion.outputs.size()));
            return false;
        }
        if (options.frame > 1) {
            fail(job, openingOrder,
                 QStringLiteral("the picture is not an animation: it has no frame %1 (--frame)")
                     .arg(options.frame));
            countOutputsDone(job, int(conversion.outputs.size()));
            return false;
        }
        fitWidth();
    }
    JobSink sink(*this, job);
    still.run(wanted, sink);
    // A stop that came after the results were made is counted by the outputs done, not here.
    return sink.written;
}

bool JobRunner::isAnimated(const OutputTarget &output)
{
    return output.kind == Result::Ansi ||
           (output.kind == Result::Picture && output.pictureFormat == "png");
}

FrameConverter JobRunner::frameConverter(quint32 seed, int width) const
{
    FrameConverter converter(options.settings, options.effects, seed);
    if (cell)
        converter.setCell(*cell);
    converter.setPictureRenderer(renderer);
    converter.setTerminalStyle(options.terminalStyle);
    converter.setWidth(width);
    return converter;
}

bool JobRunner::convertAnimation(int job, AnimationReader &frames)
{
    const ConversionJob &conversion = options.jobs[job];
    // One seed for every result, and one width: the first frame's fit, as all are alike.
    const quint32 seed = options.seed.value_or(CharacterSupply::clockSeed());
    int width = options.settings.width;
    AnimationReader::Frame first;
    if (!frames.next(first)) {
        fail(job, openingOrder,
             QStringLiteral("cannot open the picture: %1")
                 .arg(ShownNames::oneLine(frames.problem())));
        countOutputsDone(job, int(conversion.outputs.size()));
        return false;
    }
    if (options.fit.results) {
        Conversion fitting(&first.picture, options.settings, seed);
        if (cell)
            fitting.setCell(*cell);
        fitting.setTerminalStyle(options.terminalStyle);
        width = fitting.widthFitting(options.fit, conversion.wanted());
    }
    first = {};

    bool written = true;
    if (std::any_of(conversion.outputs.begin(), conversion.outputs.end(),
                    [](const OutputTarget &output) { return !isAnimated(output); }))
        written = convertStill(job, frames, seed, width);
    for (int output = 0; output < conversion.outputs.size(); ++output) {
        if (!isAnimated(conversion.outputs[output]) || stopped())
            continue;
        frames.rewind();
        written = writeAnimated(job, output, frames, seed, width) && written;
    }
    return written;
}

// The still results show the frame asked for, its characters where the frames before it
// left them.
bool JobRunner::convertStill(int job, AnimationReader &frames, quint32 seed, int width)
{
    const ConversionJob &conversion = options.jobs[job];
    Results wanted;
    for (const OutputTarget &output : conversion.outputs) {
        if (!isAnimated(output))
            wanted |= output.kind;
    }
    const int stillCount =
        int(std::count_if(conversion.outputs.begin(), conversion.outputs.end(),
                          [](const OutputTarget &output) { return !isAnimated(output); }));
    FrameConverter converter = frameConverter(seed, width);
    frames.rewind();
    AnimationReader::Frame frame;
    for (int number = 1; frames.next(frame); ++number) {
        if (number == options.frame) {
            JobSink sink(*this, job);
            sink.stillOnly = true;
            converter.convert(std::move(frame.picture), wanted, sink);
            return sink.written;
        }
        if (stopped())
            return false;
        converter.skip(frame.picture, wanted);
    }
    fail(job, openingOrder,
         QStringLiteral("the animation has %1 frames, no frame %2 (--frame)")
             .arg(frames.framesRead())
             .arg(options.frame));
    countOutputsDone(job, stillCount);
    return false;
}

namespace {

// Keeps the one result of a frame.
class FrameSink : public ResultSink
{
public:
    explicit FrameSink(std::function<bool()> stop) : stop(std::move(stop)) {}

    Progress progress(Result) override
    {
        Progress progress;
        progress.stopRequested = stop;
        return progress;
    }
    void takePicture(PictureResult &&result) override { picture = std::move(result); }
    void takeText(Result, TextResult &&result) override { text = std::move(result); }

    std::function<bool()> stop;
    PictureResult picture;
    TextResult text;
};

} // namespace

// Terminal text or an animated PNG of every frame, written a frame at a time.
bool JobRunner::writeAnimated(int job, int output, AnimationReader &frames, quint32 seed, int width)
{
    const OutputTarget &target = options.jobs[job].outputs[output];
    FrameConverter converter = frameConverter(seed, width);
    if (target.kind == Result::Ansi && options.playOnTerminal && target.toStandardOutput())
        return playAnimation(job, output, frames, converter);

    // The first failure to make a frame, reported once the write has ended.
    std::optional<ConversionError> makingError;
    const auto makeFrame = [&](const QImage &picture, Result kind, FrameSink &sink) {
        converter.convert(picture, kind, sink);
        const ConversionError error = kind == Result::Ansi ? sink.text.error : sink.picture.error;
        if (error != ConversionError::None && !stopped())
            makingError = error;
        return error == ConversionError::None && !stopped();
    };
    const auto stop = [this] { return stopped(); };

    const int stage = beginWriting(job, target);
    Progress progress = batch->progress.progress(stage);
    progress.stopRequested = stop;

    ResultWriter::Outcome outcome;
    if (target.kind == Result::Ansi) {
        outcome = writer.writeTextPieces(
            target.path, frames.frameCount(),
            [&](QByteArray &piece) {
                AnimationReader::Frame frame;
                if (!frames.next(frame))
                    return true; // a null piece: the end
                FrameSink sink(stop);
                if (!makeFrame(frame.picture, Result::Ansi, sink))
                    return false;
                piece = QByteArrayLiteral("\x1b[H") + sink.text.text.toUtf8();
                return true;
            },
            progress);
    } else {
        // The picture's size is known once the first frame is made; it waits to be written.
        AnimationReader::Frame frame;
        const int frameCount = frames.countReadable();
        FrameSink first(stop);
        if (frames.next(frame) && makeFrame(frame.picture, Result::Picture, first)) {
            std::optional<PictureResult> waiting(std::move(first.picture));
            const QSize size = waiting->picture.size();
            outcome = writer.writeAnimatedPng(
                target.path, size, false, frameCount, options.plays.value_or(frames.plays()),
                [&](QImage &picture, int &delayMs) {
                    if (waiting) {
                        picture = std::move(waiting->picture);
                        delayMs = frame.delayMs;
                        waiting.reset();
                        return true;
                    }
                    if (!frames.next(frame)) {
                        picture = QImage(); // the end
                        return true;
                    }
                    FrameSink sink(stop);
                    if (!makeFrame(frame.picture, Result::Picture, sink))
                        return false;
                    picture = std::move(sink.picture.picture);
                    delayMs = frame.delayMs;
                    return true;
                },
                progress);
        } else {
            outcome = {ResultWriter::Outcome::Stopped, QString()};
        }
    }
    batch->progress.end(stage);
    batch->standardOutputBusy = false;
    if (outcome.written()) {
        countOutputsDone(job, 1);
        return true;
    }
    if (stopped())
        return false;
    if (makingError)
        fail(job, makingOrder(target.kind), makingProblem(*makingError, target.kind));
    else
        fail(job, writingOrder(target.kind, output),
             QStringLiteral("cannot write %1: %2")
                 .arg(ShownNames::name(target.path), ShownNames::oneLine(outcome.reason)));
    countOutputsDone(job, 1);
    return false;
}

// The animation on the terminal that standard output shows on, as often as it plays.
bool JobRunner::playAnimation(int job, int outputIndex, AnimationReader &frames,
                              FrameConverter &converter)
{
    const OutputTarget &target = options.jobs[job].outputs[outputIndex];
    const auto stop = [this] { return stopped(); };
    const int plays = options.plays.value_or(frames.plays());
    int played = 0;
    std::optional<ConversionError> makingError;
    const TerminalPlayer::NextFrame next = [&](TerminalPlayer::Frame &shown) {
        AnimationReader::Frame frame;
        while (!frames.next(frame)) {
            if (frames.framesRead() == 0 || (plays > 0 && ++played >= plays))
                return false;
            frames.rewind();
        }
        FrameSink sink(stop);
        converter.convert(std::move(frame.picture), Result::Ansi, sink);
        if (sink.text.error != ConversionError::None) {
            makingError = sink.text.error;
            return false;
        }
        if (stopped())
            return false;
        shown.text = sink.text.text.toUtf8();
        shown.rows = int(shown.text.count('\n'));
        shown.delayMs = frame.delayMs;
        return true;
    };
    {
        const auto terminal = LibraryNotes::holdStandardError();
        batch->standardOutputBusy = true;
        if (bar)
            bar->clear();
    }
    TerminalPlayer player(standardOutput, stop);
    const TerminalPlayer::Ending ending = player.play(next);
    batch->standardOutputBusy = false;
    if (ending == TerminalPlayer::Ending::Stopped || stopped())
        return false;
    if (makingError) {
        fail(job, makingOrder(target.kind), makingProblem(*makingError, target.kind));
    } else if (ending == TerminalPlayer::Ending::Failed) {
        fail(job, writingOrder(target.kind, outputIndex),
             QStringLiteral("cannot write %1: %2")
                 .arg(ShownNames::name(target.path), ShownNames::oneLine(player.reason())));
    } else {
        countOutputsDone(job, 1);
        return true;
    }
    countOutputsDone(job, 1);
    return false;
}

// The picture as the window holds it once it is open and its effects are on.
QImage JobRunner::openPicture(int job, const QByteArray &input)
{
    const ConversionJob &conversion = options.jobs[job];
    QString problem;
    QImage picture;
    if (conversion.picture != QLatin1String("-") && QFileInfo(conversion.picture).isDir()) {
        fail(job, openingOrder, QStringLiteral("cannot open the picture: is a folder"));
        return picture;
    }
    {
        const LibraryNotes::StandardErrorCapture capture;
        picture = conversion.picture == QLatin1String("-")
                      ? PictureFile::fromData(input, &problem)
                      : PictureFile::read(conversion.picture, &problem);
    }
    if (!picture.isNull())
        picture = PictureFile::toWorkingFormat(std::move(picture), &problem);
    if (picture.isNull()) {
        fail(job, openingOrder,
             QStringLiteral("cannot open the picture: %1").arg(ShownNames::oneLine(problem)));
        return picture;
    }
    Choices::applyEffects(picture, options.effects);
    return picture;
}

// Starts the bar's stage of writing an output, and returns it.
int JobRunner::beginWriting(int job, const OutputTarget &output)
{
    if (output.toStandardOutput()) {
        {
            // Standard output may be the terminal that shows the bar.
            const auto terminal = LibraryNotes::holdStandardError();
            batch->standardOutputBusy = true;
            if (bar)
                bar->clear();
        }
        return batch->progress.begin(job, QString());
    }
    return batch->progress.begin(
        job, QStringLiteral("writing %1").arg(ShownNames::name(QFileInfo(output.path).fileName())));
}

// Writes one result where it goes, showing it on the bar; a failure is the job's problem.
bool JobRunner::writeOut(const PendingWrite &write)
{
    LibraryNotes::takeLast();
    if (stopped())
        return false;
    const int stage = beginWriting(write.job, write.output);
    Progress progress = batch->progress.progress(stage);
    progress.stopRequested = [this] { return stopped(); };
    const ResultWriter::Outcome outcome = write.write(write.output, progress);
    batch->progress.end(stage);
    batch->standardOutputBusy = false;
    // Once in place a result counts as written, whatever stop came after.
    if (outcome.written()) {
        countOutputsDone(write.job, 1);
        return true;
    }
    if (!stopped()) {
        fail(write.job, write.order,
             QStringLiteral("cannot write %1: %2")
                 .arg(ShownNames::name(write.output.path), ShownNames::oneLine(outcome.reason)));
        countOutputsDone(write.job, 1);
    }
    return false;
}

// The caller's question, asked by one thread at a time; once it says stop, the run stops.
bool JobRunner::stopped() const
{
    if (stopping)
        return true;
    {
        const std::lock_guard<std::mutex> lock(stopMutex);
        if (stopping || !((stopRequested && stopRequested()) || goneReader()))
            return stopping;
        stopping = true;
    }
    // Threads waiting for room or work have their own look at the stop: they leave. Taking
    // the lock first means none is between its look and its wait.
    if (batch) {
        {
            const std::lock_guard<std::mutex> lock(batch->mutex);
        }
        batch->changed.notify_all();
    }
    return true;
}

// The library's last remark on this thread, when it adds to the line, says what went wrong
// inside it.
void JobRunner::fail(int job, int order, const QString &problem) const
{
    const QString note = LibraryNotes::takeLast();
    const QString detail =
        note.isEmpty() || problem.contains(note) ? QString() : QStringLiteral(" (%1)").arg(note);
    const std::lock_guard<std::mutex> lock(batch->mutex);
    batch->jobs[size_t(job)].lines.push_back({order, shownPicture(job, options.jobs[job].picture) +
                                                         QStringLiteral(": ") + problem + detail});
}

void JobRunner::setStandardInput(QIODevice *device)
{
    input = device;
}

void JobRunner::setStandardOutput(QIODevice *device)
{
    standardOutput = device;
}

void JobRunner::setReaderGoneCheck(std::function<bool()> check)
{
    readerGone = std::move(check);
}

QString JobRunner::shownPicture(int job, const QString &name) const
{
    return options.jobs[job].picture == QLatin1String("-") ? QStringLiteral("standard input")
                                                           : ShownNames::name(name);
}

// The whole of standard input, as long as it stays within the limit of a decoded picture:
// a stream has no size to ask first, and the format is known from the contents alone.
QByteArray JobRunner::readStandardInput(QString *problem) const
{
    const qint64 limit = qint64(PictureFile::allocationLimitMiB) << 20;
    QByteArray data;
    if (input) {
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        while (data.size() <= limit) {
            const qint64 got = input->read(chunk.data(), chunk.size());
            if (got <= 0)
                break;
            data.append(chunk.constData(), got);
        }
    }
    if (data.size() > limit) {
        *problem = QStringLiteral("more than %1 MiB").arg(PictureFile::allocationLimitMiB);
        return {};
    }
    if (data.isEmpty())
        *problem = QStringLiteral("nothing to read");
    return data;
}

void JobRunner::countOutputsDone(int job, int count) const
{
    const std::lock_guard<std::mutex> lock(batch->mutex);
    batch->jobs[size_t(job)].outputsDone += count;
}
