#include "jobrunner.h"

#include "asciirenderer.h"
#include "cellmetrics.h"
#include "charactersupply.h"
#include "grayscale.h"
#include "pagewriter.h"
#include "picturefile.h"
#include "progressbar.h"
#include "resultwriter.h"

#include <QDir>
#include <QFileInfo>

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
        report(QStringLiteral("cannot make the folder %1").arg(options.outputFolder));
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
    const QImage picture = openPicture(job);
    if (picture.isNull())
        return false;
    const ConverterSettings &settings = options.settings;
    CharacterSupply supply(settings.characters, settings.random,
                           options.seed.value_or(CharacterSupply::clockSeed()));
    const CellMetrics cell = CellMetrics::measure(settings.fontsize, CellMetrics::screenDpi());

    bool written = true;
    if (job.wants(ResultKind::Picture) || job.wants(ResultKind::Page))
        written = makePicture(job, picture, cell, supply);
    if (job.wants(ResultKind::Page) && !stopped()) {
        const QString page =
            PageWriter::write(&picture, settings, supply, progress(job, QStringLiteral("page")));
        written = writeResult(job, ResultKind::Page, {}, page) && written;
    }
    if (job.wants(ResultKind::Text) && !stopped()) {
        const QString text = AsciiRenderer::render(picture, settings.width, cell,
                                                   progress(job, QStringLiteral("ASCII art")));
        written = !stopped() && writeResult(job, ResultKind::Text, {}, text) && written;
    }
    return written && !stopped();
}

// The picture as the window holds it once it is open and its effects are on: 32 bits a pixel,
// inverted first, then gray, as the window rebuilds its working picture.
QImage JobRunner::openPicture(const ConversionJob &job)
{
    QString problem;
    QImage picture = PictureFile::read(job.picture, &problem);
    if (picture.isNull()) {
        fail(job, QStringLiteral("cannot open the picture: %1").arg(problem));
        return picture;
    }
    picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        fail(job, QStringLiteral("not enough memory for the picture"));
        return picture;
    }
    if (options.invert)
        picture.invertPixels(QImage::InvertRgb);
    if (options.grayscale)
        Grayscale::apply(picture);
    return picture;
}

// Paints the runeprint picture when it is asked for; otherwise moves the supply past the
// cells the picture would have taken, so that the page starts where it would have.
bool JobRunner::makePicture(const ConversionJob &job, const QImage &picture,
                            const CellMetrics &cell, CharacterSupply &supply)
{
    const PictureJob plan = PictureRenderer::plan(picture, options.settings, cell);
    if (!job.wants(ResultKind::Picture)) {
        // A picture that cannot be made takes no characters.
        if (plan.error == ConversionError::None)
            supply.skip(plan.cellCount());
        return true;
    }
    const PictureResult result =
        renderer.render(plan, supply, progress(job, QStringLiteral("picture")));
    if (result.error != ConversionError::None) {
        fail(job, QStringLiteral("cannot make the runeprint picture: %1; try a smaller --width "
                                 "or --font-size")
                      .arg(QLatin1String(conversionErrorReason(result.error))));
        return false;
    }
    return !stopped() && writeResult(job, ResultKind::Picture, result.picture, {});
}

bool JobRunner::writeResult(const ConversionJob &job, ResultKind kind, const QImage &picture,
                            const QString &text)
{
    bool written = true;
    for (const OutputTarget &output : job.outputs) {
        if (output.kind != kind || stopped())
            continue;
        const QString problem =
            kind == ResultKind::Picture
                ? writer.writePicture(picture, output.pictureFormat, output.path)
                : writer.writeText(text, output.path);
        if (!problem.isEmpty() && !stopped()) {
            fail(job, QStringLiteral("cannot write %1: %2").arg(output.path, problem));
            written = false;
        }
    }
    return written;
}

ConversionProgress JobRunner::progress(const ConversionJob &job, const QString &stage) const
{
    ConversionProgress progress;
    if (bar)
        progress = bar->stage(QFileInfo(job.picture).fileName() + QStringLiteral(": ") + stage);
    const std::function<bool(int)> barRow = progress.rowDone;
    progress.rowDone = [this, barRow](int rowsDone) {
        if (barRow)
            barRow(rowsDone);
        return !stopped();
    };
    return progress;
}

void JobRunner::fail(const ConversionJob &job, const QString &problem) const
{
    report(job.picture + QStringLiteral(": ") + problem);
}
