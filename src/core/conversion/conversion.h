// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ansiwriter.h"
#include "cellmetrics.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "pagewriter.h"
#include "picturerenderer.h"
#include "resultsink.h"

#include <QImage>
#include <QSize>

#include <optional>

// How wide the grids may grow: the width becomes the largest, up to `widthLimit`, at which the
// grid of each result in `results` has at most `rowLimit` rows, the terminal text's also at
// most `columnLimit` terminal columns wide.
struct WidthFit
{
    Results results;
    int widthLimit = 0;
    int columnLimit = 0;
    qint64 rowLimit = 0;
};

// One conversion of a picture with one set of settings: the runeprint picture, the HTML page
// and the ASCII art, the picture's vector twin (SVG) and the terminal text (ANSI); the one
// sequence behind the window's "Convert!" and the command line.
//
// The picture and the page draw their characters from one supply, seeded once: the page goes
// on where the picture stopped, or where it would have stopped when it is not made. The SVG
// shows the picture's characters. The terminal text has a grid and a supply of its own, seeded
// alike, so that it needs neither the font nor the other results. Each grid is made once per
// conversion: the picture's serves the picture and the SVG. Every result comes with any error as a
// value; reporting it is the caller's business.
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

    // The colours and cell shape of the terminal text; AnsiWriter::Style's by default.
    void setTerminalStyle(const AnsiWriter::Style &style);

    // The size the picture's file claims, taken for the picture's while the picture is null,
    // so that the width can be fitted and a picture whose size dooms every result refused
    // before its pixels are decoded.
    void claimSize(const QSize &size);

    // Rows of the grid of `result` at `width`; the picture's grid, which the SVG and the ASCII
    // art share, measures the cell.
    qint64 rowsAt(Result result, int width);
    // The fault the grid of `result` has at this width from the picture's size alone: an empty
    // grid, or one past its limits; None when the result may be made.
    ConversionError sizeError(Result result);
    // Whether the size alone dooms every result in `wanted`. run() then hands each result its
    // fault without the picture, which need not be read at all.
    bool doomed(Results wanted);
    // The terminal columns one character of the terminal text takes (see DisplayWidth).
    int terminalCellColumns() const;
    // The width that fits: the smallest of the widths that fit each result of the fit that is
    // wanted, so that one width fits them all; the settings' width when none is.
    int widthFitting(const WidthFit &fit, Results wanted);
    // Changes the width before anything is made.
    void setWidth(int width);

    // Makes the results wanted in the order of Result, handing each to the sink as soon as it
    // is made. The progress the sink gives for a result is asked whether to stop before the
    // result is made, which ends the run, and while it is made, which ends that result where it
    // is: it is handed over as far as it got, and whether it is of use is the sink's business.
    //
    // A conversion may run more than once, as the window asks for its results one by one: the
    // characters run on from one run to the next, and a picture made again continues them.
    void run(Results wanted, ResultSink &sink);

    // Where the characters stand after the results made so far: the picture's and the page's
    // supply, and the terminal text's.
    struct Characters
    {
        CharacterSupply picture;
        CharacterSupply terminal;
    };
    Characters characters() const;
    // Starts where another conversion's characters stand instead of at the seed: the frames
    // of an animation run on as one supply.
    void continueCharacters(const Characters &from);
    // Moves the characters on as run(wanted) would, making nothing: the frames before the one
    // converted.
    void skipRun(Results wanted);

private:
    PictureResult makePicture(const Progress &progress);
    void skipPicture();
    TextResult makeText(Result result, const Progress &progress);
    TextResult makeSvg(const Progress &progress);
    TextResult makePage(const Progress &progress);
    TextResult makeAnsi(const Progress &progress);
    TextResult makeAscii(const Progress &progress);
    qint64 pictureCells();
    const PicturePlan &picturePlan();
    const PageGrid &pageGrid();

    QSize sourceSize() const;

    const QImage *source;
    QSize claimed;
    ConverterSettings settings;
    quint32 seed;
    AnsiWriter::Style terminalStyle;
    CharacterSupply supply;
    // Where the terminal text starts, and where the last one made stopped.
    CharacterSupply terminalSupply;
    std::optional<CharacterSupply> terminalAfter;
    PictureRenderer renderer;
    std::optional<CellMetrics> measured;
    std::optional<PicturePlan> plan;
    std::optional<PageGrid> page;
    // The supply as the picture found it, for the SVG.
    std::optional<CharacterSupply> pictureStart;
};
