#pragma once

#include "clioptions.h"
#include "picturerenderer.h"
#include "progress.h"

#include <QImage>
#include <QString>

#include <functional>

class ProgressBar;
class ResultWriter;

// Converts each picture of the options and writes the results its job asks for, with the
// window's steps: the picture opened and its effects applied as the window does, then one
// Conversion, seeded as the window seeds it. Each result is written as soon as it is made.
// A picture that fails is reported and the rest still run.
class JobRunner
{
public:
    // One line per problem, e.g. "photo.jpg: cannot open the picture: File not found".
    using Reporter = std::function<void(const QString &problem)>;

    JobRunner(const CliOptions &options, ResultWriter &writer, Reporter report);

    // How the runeprint picture gets its memory and pixels; PictureRenderer's own by default.
    void setPictureRenderer(const PictureRenderer &renderer);
    void setProgressBar(ProgressBar *bar);
    // The one question every step of the run asks: true ends the run with nothing more
    // written and no file left half-written.
    void setStopCheck(std::function<bool()> stopRequested);

    // Runs every job; returns the exit code.
    int run();

private:
    class JobSink;
    struct JobOutcome
    {
        bool allWritten = false; // every result made and written
        bool complete = false;   // every result written or reported, none left out
    };

    JobOutcome convert(const ConversionJob &job);
    QImage openPicture(const ConversionJob &job);
    Progress progress(const QString &label) const;
    bool stopped() const { return stopRequested && stopRequested(); }
    void fail(const ConversionJob &job, const QString &problem) const;

    const CliOptions &options;
    ResultWriter &writer;
    Reporter report;
    PictureRenderer renderer;
    ProgressBar *bar = nullptr;
    std::function<bool()> stopRequested;
};
