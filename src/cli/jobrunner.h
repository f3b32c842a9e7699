#pragma once

#include "clioptions.h"
#include "picturerenderer.h"

#include <QImage>
#include <QString>

#include <functional>

class CellMetrics;
class CharacterSupply;
class ProgressBar;
class ResultWriter;

// Converts each picture of the options and writes the results its job asks for, with the
// engine and the steps of the window's "Convert!": the picture opened as the window opens it,
// the effects applied as the window applies them, then the runeprint picture, the page and the
// ASCII art from one character supply seeded as the window seeds it.
//
// Only the results asked for are made. The page continues the characters where the picture
// stopped; without the picture the supply moves past the picture's cells without painting
// them. A picture that fails is reported and the rest still run.
class JobRunner
{
public:
    // One line per problem, e.g. "photo.jpg: cannot open the picture: File not found".
    using Reporter = std::function<void(const QString &problem)>;

    JobRunner(const CliOptions &options, ResultWriter &writer, Reporter report);

    // How the runeprint picture gets its memory and pixels; PictureRenderer's own by default.
    void setPictureRenderer(const PictureRenderer &renderer);
    void setProgressBar(ProgressBar *bar);
    // Polled after each row and between results; true ends the run with nothing more written.
    void setStopCheck(std::function<bool()> stopRequested);

    // Runs every job; returns the exit code.
    int run();

private:
    bool convert(const ConversionJob &job);
    QImage openPicture(const ConversionJob &job);
    bool makePicture(const ConversionJob &job, const QImage &picture, const CellMetrics &cell,
                     CharacterSupply &supply);
    bool writeResult(const ConversionJob &job, ResultKind kind, const QImage &picture,
                     const QString &text);
    ConversionProgress progress(const ConversionJob &job, const QString &stage) const;
    bool stopped() const { return stopRequested && stopRequested(); }
    void fail(const ConversionJob &job, const QString &problem) const;

    const CliOptions &options;
    ResultWriter &writer;
    Reporter report;
    PictureRenderer renderer;
    ProgressBar *bar = nullptr;
    std::function<bool()> stopRequested;
};
