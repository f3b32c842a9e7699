#pragma once

#include "cellmetrics.h"
#include "charactersupply.h"
#include "conversionsink.h"
#include "convertersettings.h"
#include "picturerenderer.h"

#include <QImage>
#include <QString>

#include <optional>

// One conversion of a picture with one set of settings: the runeprint picture, the HTML page
// and the ASCII art, and the picture's vector twin (SVG) and the page's twin for terminals
// (ANSI); the one sequence behind the window's "Convert!" and the command line.
//
// The picture and the page draw their characters from one supply, seeded once: the page goes
// on where the picture stopped. The SVG shows the picture's characters and the ANSI text the
// page's, whether or not the picture and the page are made too. Make the results in the order
// picture, SVG, page, ANSI, text; run() does so for the results wanted. Every stage gives its
// result with any error as a value; reporting it is the caller's business.
class Conversion
{
public:
    struct Wanted
    {
        bool picture = true;
        bool page = true;
        bool text = true;
        bool svg = false;
        bool ansi = false;
    };

    // `source` is not owned and never changed; it may be null.
    Conversion(const QImage *source, const ConverterSettings &settings, quint32 seed);

    // How the runeprint picture gets its memory and pixels; PictureRenderer's own by default.
    void setPictureRenderer(const PictureRenderer &renderer);

    // The character cell, measured at the screen's resolution on first use.
    const CellMetrics &cell();

    // A grid without cells gives the bare picture of the border with EmptyGrid.
    PictureResult makePicture(const ConversionProgress &progress = {});
    // Moves the supply past the cells the picture would take, painting nothing, so that the
    // page starts where it would have. A picture that cannot be made takes no characters.
    void skipPicture();
    // After makePicture() or skipPicture(): the picture as SVG, with its characters and the
    // picture's errors.
    TextResult makeSvg(const ConversionProgress &progress = {});
    // Memory that runs out while a text is made gives GridTooLarge.
    TextResult makePage(const ConversionProgress &progress = {});
    // The page's cells for a terminal; after makePage() with the page's very characters.
    TextResult makeAnsi(const ConversionProgress &progress = {});
    TextResult makeText(const ConversionProgress &progress = {});

    // Makes the results wanted, in order, handing each to the sink. Without the picture, the
    // page still continues the characters from where the picture would have stopped.
    void run(const Wanted &wanted, ConversionSink &sink);

private:
    template <typename Make> TextResult makeWithin(const Make &make);

    const QImage *source;
    ConverterSettings settings;
    CharacterSupply supply;
    // The supply as the picture and the page found it, for their twins.
    std::optional<CharacterSupply> pictureStart;
    std::optional<CharacterSupply> pageStart;
    PictureRenderer renderer;
    std::optional<CellMetrics> measured;
};
