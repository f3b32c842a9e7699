#pragma once

#include "conversionerror.h"
#include "conversionprogress.h"
#include "picturerenderer.h"

#include <QString>

// The results of a conversion, in the order they are made.
enum class ConversionStage
{
    Picture,
    Svg,
    Page,
    Ansi,
    Text,
};

// A result made as text: the page, the ASCII art, the SVG or the ANSI text. With an error the
// page is an error page and the others are empty.
struct TextResult
{
    QString text;
    ConversionError error = ConversionError::None;
};

// Where Conversion::run() sends each result as soon as it is made, so that a caller can write
// it and let it go before the next one takes its memory; and how the run learns how far each
// stage has got and that it should stop.
class ConversionSink
{
public:
    virtual ~ConversionSink() = default;

    // The progress callbacks of one stage; none by default.
    virtual ConversionProgress progress(ConversionStage) { return {}; }
    // Asked after each stage: true ends the run there, its result not delivered.
    virtual bool stopRequested() { return false; }

    virtual void takePicture(PictureResult &&) {}
    virtual void takeSvg(TextResult &&) {}
    virtual void takePage(TextResult &&) {}
    virtual void takeAnsi(TextResult &&) {}
    virtual void takeText(TextResult &&) {}
};
