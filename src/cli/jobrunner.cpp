#include "jobrunner.h"

#include "charactersupply.h"
#include "choices.h"
#include "conversion.h"
#include "gridrules.h"
#include "librarynotes.h"
#include "outputplan.h"
#include "picturefile.h"
#include "progressbar.h"
#include "resultnames.h"
#include "resultwriter.h"
#include "shownnames.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// Writes each result of one job as the conversion delivers it, and shows each result on the
// progress bar. Every progress it gives asks the runner's one question: stop now?
class JobRunner::JobSink : public ResultSink
{
public:
    JobSink(const JobRunner &runner, const ConversionJob &job) : runner(runner), job(job) {}

    bool written = true;
    // Results written or reported as failed; the others were left out by a stop.
    qsizetype settled = 0;

    Progress progress(Result result) override
    {
        return runner.progress(ShownNames::name(QFileInfo(job.picture).fileName()) +
                               QStringLiteral(": ") + ResultNames::label(result));
    }

    // A result the stop cut short is left out.
    void takePicture(PictureResult &&result) override
    {
        if (!runner.stopped() && madeWell(result.error, Result::Picture))
            write(Result::Picture, [&](const OutputTarget &output, const Progress &progress) {
                return runner.writer.writePicture(result.picture, output.pictureFormat, output.path,
                                                  progress);
            });
    }

    void takeText(Result kind, TextResult &&result) override
    {
        if (!runner.stopped() && madeWell(result.error, kind))
            write(kind, [&](const OutputTarget &output, const Progress &progress) {
                return runner.writer.writeText(result.text, output.path, progress);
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
        settled += std::count_if(job.outputs.begin(), job.outputs.end(),
                                 [&](const OutputTarget &output) { return output.kind == result; });
        if (error == ConversionError::EmptyGrid || error == ConversionError::TooManyCharacters) {
            if (!gridReported)
                runner.fail(job, error == ConversionError::EmptyGrid
                                     ? QStringLiteral("the picture gives no characters at this "
                                                      "width; use a larger --width")
                                     : QStringLiteral("the picture gives too many characters at "
                                                      "this width (more than %1 rows or %2 in "
                                                      "all); use a smaller --width")
                                           .arg(GridRules::GridSideLimit)
                                           .arg(GridRules::GridCellLimit));
            gridReported = true;
        } else {
            runner.fail(job, QStringLiteral("cannot make %1: %2; try a smaller --width or "
                                            "--font-size")
                                 .arg(ResultNames::described(result),
                                      QLatin1String(conversionErrorReason(error))));
        }
        return false;
    }

    // The bar shows the writing of a result too, a large picture's in particular.
    Progress writingProgress(const OutputTarget &output) const
    {
        if (output.toStandardOutput())
            return runner.progress({});
        return runner.progress(
            QStringLiteral("writing %1").arg(ShownNames::name(QFileInfo(output.path).fileName())));
    }

    template <typename Write> void write(Result kind, const Write &writeOne)
    {
        for (const OutputTarget &output : job.outputs) {
            if (output.kind != kind || runner.stopped())
                continue;
            // Standard output may be the terminal that shows the bar.
            if (output.toStandardOutput() && runner.bar)
                runner.bar->clear();
            const ResultWriter::Outcome outcome = writeOne(output, writingProgress(output));
            // Once in place a result counts as written, whatever stop came after.
            if (outcome.written()) {
                ++settled;
            } else if (!runner.stopped()) {
                runner.fail(job, QStringLiteral("cannot write %1: %2")
                                     .arg(ShownNames::name(output.path),
                                          ShownNames::oneLine(outcome.reason)));
                written = false;
                ++settled;
            }
        }
    }

    const JobRunner &runner;
    const ConversionJob &job;
    bool gridReported = false;
};

JobRunner::JobRunner(const CliOptions &options, ResultWriter &writer, Reporter report)
    : options(options), writer(writer), report(std::move(report))
{
}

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
    bool allWritten = true;
    for (qsizetype i = 0; i < options.jobs.size(); ++i) {
        const JobOutcome outcome = convert(options.jobs[i]);
        allWritten = outcome.allWritten && allWritten;
        // A stop that came after the last result took its place left nothing out.
        if (stopped() && (!outcome.complete || i + 1 < options.jobs.size())) {
            report(QStringLiteral("interrupted"));
            return ExitInterrupted;
        }
    }
    return allWritten ? ExitSuccess : ExitSomeFailed;
}

JobRunner::JobOutcome JobRunner::convert(const ConversionJob &job)
{
    LibraryNotes::takeLast();
    if (stopped())
        return {false, false};
    const QImage picture = openPicture(job);
    if (picture.isNull())
        return {false, true};
    Conversion conversion(&picture, options.settings,
                          options.seed.value_or(CharacterSupply::clockSeed()));
    conversion.setPictureRenderer(renderer);
    JobSink sink(*this, job);
    conversion.run(job.wanted(), sink);
    return {sink.written, sink.settled == job.outputs.size()};
}

// The picture as the window holds it once it is open and its effects are on.
QImage JobRunner::openPicture(const ConversionJob &job)
{
    QString problem;
    QImage picture;
    {
        const LibraryNotes::StandardErrorCapture capture;
        picture = PictureFile::open(job.picture, &problem);
    }
    if (picture.isNull()) {
        fail(job, QStringLiteral("cannot open the picture: %1").arg(ShownNames::oneLine(problem)));
        return picture;
    }
    Choices::applyEffects(picture, options.effects);
    return picture;
}

// The bar's stage for the label, when there is a bar and a label; the stop question always.
Progress JobRunner::progress(const QString &label) const
{
    Progress progress;
    if (bar && !label.isEmpty())
        progress = bar->stage(label);
    progress.stopRequested = [this] { return stopped(); };
    return progress;
}

// The library's last remark, when it adds to the line, says what went wrong inside it.
void JobRunner::fail(const ConversionJob &job, const QString &problem) const
{
    const QString note = LibraryNotes::takeLast();
    const QString detail =
        note.isEmpty() || problem.contains(note) ? QString() : QStringLiteral(" (%1)").arg(note);
    report(ShownNames::name(job.picture) + QStringLiteral(": ") + problem + detail);
}
