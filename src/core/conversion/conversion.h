#pragma once

#include "cellmetrics.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "pagewriter.h"
#include "picturerenderer.h"
#include "resultsink.h"

#include <QImage>

#include <optional>

// One conversion of a picture with one set of settings: the runeprint picture, the HTML page
// and the ASCII art, and the picture's vector twin (SVG) and the page's twin for terminals
// (ANSI); the one sequence behind the window's "Convert!" and the command line.
//
// The picture and the page draw their characters from one supply, seeded once: the page goes
// on where the picture stopped, or where it would have stopped when it is not made. The SVG
// shows the picture's characters and the ANSI text the page's. Each grid is made once per
// conversion: the picture's serves the picture and the SVG, the page's the page and the ANSI
// text. Every result comes with any error as a value; reporting it is the caller's business.
class Conversion
{
public:
    // `source` is not owned and never changed; it may be null.
    Conversion(const QImage *source, const ConverterSettings &settings, quint32 seed);

    // How the runeprint picture gets its memory and pixels; PictureRenderer's own by default.
    void setPictureRenderer(const PictureRenderer &renderer);

    // The character cell, measured at the screen's resolution on first use.
    const CellMetrics &cell();
    // The cell measured already, e.g. once for many conversions that run off the thread that
    // owns the screens.
    void setCell(const CellMetrics &measuredCell);

    // Makes the results wanted in the order of Result, handing each to the sink as soon as it
    // is made. The progress the sink gives for a result is asked whether to stop before the
    // result is made, which ends the run, and while it is made, which ends that result where it
    // is: it is handed over as far as it got, and whether it is of use is the sink's business.
    //
    // A conversion may run more than once, as the window asks for its results one by one: the
    // characters run on from one run to the next, and a picture made again continues them.
    void run(Results wanted, ResultSink &sink);

private:
    PictureResult makePicture(const Progress &progress);
    void skipPicture();
    TextResult makeText(Result result, const Progress &progress);
    TextResult makeSvg(const Progress &progress);
    TextResult makePage(const Progress &progress);
    TextResult makeAnsi(const Progress &progress);
    TextResult makeAscii(const Progress &progress);
    const PicturePlan &picturePlan();
    const PageGrid &pageGrid();

    const QImage *source;
    ConverterSettings settings;
    CharacterSupply supply;
    PictureRenderer renderer;
    std::optional<CellMetrics> measured;
    std::optional<PicturePlan> plan;
    std::optional<PageGrid> page;
    // The supply as the picture and the page found it, for their twins.
    std::optional<CharacterSupply> pictureStart;
    std::optional<CharacterSupply> pageStart;
};
