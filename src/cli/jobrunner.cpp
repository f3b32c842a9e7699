#include "jobrunner.h"

#include "charactersupply.h"
#include "choices.h"
#include "conversion.h"
#include "gridrules.h"
#include "librarynotes.h"
#include "picturefile.h"
#include "progressbar.h"
#include "resultwriter.h"
#include "shownnames.h"

#include <QDir>
#include <QFileInfo>

// Writes each result of one job as the conversion delivers it, and shows each stage on the
// progress bar.
class JobRunner::JobSink : public ConversionSink
{
public:
    JobSink(const JobRunner &runner, const ConversionJob &job) : runner(runner), job(job) {}

    bool written = true;

    ConversionProgress progress(ConversionStage stage) override
    {
        static const QString labels[] = {QStringLiteral("picture"), QStringLiteral("SVG"),
                                         QStringLiteral("page"), QStringLiteral("terminal text"),
                                         QStringLiteral("ASCII art")};
        ConversionProgress progress;
        if (runner.bar)
            progress = runner.bar->stage(ShownNames::name(QFileInfo(job.picture).fileName()) +
                                         QStringLiteral(": ") + labels[int(stage)]);
        const std::function<bool(int)> barRow = progress.rowDone;
        progress.rowDone = [this, barRow](int rowsDone) {
            if (barRow)
                barRow(rowsDone);
            return !runner.stopped();
        };
        progress.stopRequested = [this] { return runner.stopped(); };
        return progress;
    }

    bool stopRequested() override { return runner.stopped(); }

    void takePicture(PictureResult &&result) override
    {
        if (madeWell(result.error, QStringLiteral("the runeprint picture")))
            write(ResultKind::Picture,
                  [&](const OutputTarget &output, const ConversionProgress &progress) {
                      return runner.writer.writePicture(result.picture, output.pictureFormat,
                                                        output.path, progress);
                  });
    }

    void takePage(TextResult &&page) override
    {
        writeTextResult(ResultKind::Page, page, QStringLiteral("the page"));
    }

    void takeSvg(TextResult &&svg) override
    {
        writeTextResult(ResultKind::Svg, svg, QStringLiteral("the SVG picture"));
    }

    void takeAnsi(TextResult &&ansi) override
    {
        writeTextResult(ResultKind::Ansi, ansi, QStringLiteral("the terminal text"));
    }

    void takeText(TextResult &&text) override
    {
        writeTextResult(ResultKind::Text, text, QStringLiteral("the ASCII art"));
    }

private:
    // A result that could not be made is reported. A grid that is empty or too large is one
    // fault of the picture at this width, reported once however many results it stops.
    bool madeWell(ConversionError error, const QString &result)
    {
        if (error == ConversionError::None)
            return true;
        written = false;
        if (error == ConversionError::EmptyGrid || error == ConversionError::GridTooLarge) {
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
                                 .arg(result, QLatin1String(conversionErrorReason(error))));
        }
        return false;
    }

    void writeTextResult(ResultKind kind, const TextResult &result, const QString &name)
    {
        if (madeWell(result.error, name))
            write(kind, [&](const OutputTarget &output, const ConversionProgress &progress) {
                return runner.writer.writeText(result.text, output.path, progress);
            });
    }

    // The bar shows the writing of a result too, a large picture's in particular.
    ConversionProgress writingProgress(const OutputTarget &output) const
    {
        if (!runner.bar || output.toStandardOutput())
            return {};
        return runner.bar->stage(
            QStringLiteral("writing %1").arg(ShownNames::name(QFileInfo(output.path).fileName())));
    }

    template <typename Write> void write(ResultKind kind, const Write &writeOne)
    {
        for (const OutputTarget &output : job.outputs) {
            if (output.kind != kind || runner.stopped())
                continue;
            // Standard output may be the terminal that shows the bar.
            if (output.toStandardOutput() && runner.bar)
                runner.bar->clear();
            const ResultWriter::Outcome outcome = writeOne(output, writingProgress(output));
            if (!outcome.written() && !runner.stopped()) {
                runner.fail(job, QStringLiteral("cannot write %1: %2")
                                     .arg(ShownNames::name(output.path),
                                          ShownNames::oneLine(outcome.reason)));
                written = false;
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
    if (!options.outputFolder.isEmpty() && !QDir().mkpath(options.outputFolder)) {
        report(QStringLiteral("cannot make the folder %1")
                   .arg(ShownNames::name(options.outputFolder)));
        return ExitSomeFailed;
    }
    bool allWritten = true;
    for (const ConversionJob &job : options.jobs) {
        allWritten = convert(job) && allWritten;
        if (stopped()) {
            report(QStringLiteral("interrupted"));
            return ExitInterrupted;
        }
    }
    return allWritten ? ExitSuccess : ExitSomeFailed;
}

bool JobRunner::convert(const ConversionJob &job)
{
    LibraryNotes::takeLast();
    if (stopped())
        return false;
    const QImage picture = openPicture(job);
    if (picture.isNull())
        return false;
    Conversion conversion(&picture, options.settings,
                          options.seed.value_or(CharacterSupply::clockSeed()));
    conversion.setPictureRenderer(renderer);
    JobSink sink(*this, job);
    conversion.run({job.wants(ResultKind::Picture), job.wants(ResultKind::Page),
                    job.wants(ResultKind::Text), job.wants(ResultKind::Svg),
                    job.wants(ResultKind::Ansi)},
                   sink);
    return sink.written && !stopped();
}

// The picture as the window holds it once it is open and its effects are on.
QImage JobRunner::openPicture(const ConversionJob &job)
{
    QString problem;
    QImage picture;
    {
        const LibraryNotes::StandardErrorCapture capture;
        picture = PictureFile::read(job.picture, &problem);
    }
    if (picture.isNull()) {
        fail(job, QStringLiteral("cannot open the picture: %1").arg(ShownNames::oneLine(problem)));
        return picture;
    }
    picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        fail(job, QStringLiteral("not enough memory for the picture"));
        return picture;
    }
    Choices::applyEffects(picture, options.invert, options.grayscale);
    return picture;
}

// The library's last remark, when it adds to the line, says what went wrong inside it.
void JobRunner::fail(const ConversionJob &job, const QString &problem) const
{
    const QString note = LibraryNotes::takeLast();
    const QString detail =
        note.isEmpty() || problem.contains(note) ? QString() : QStringLiteral(" (%1)").arg(note);
    report(ShownNames::name(job.picture) + QStringLiteral(": ") + problem + detail);
}
