/*
 * Runs one conversion: each make method plans from the source, the settings and a cell measured
 * once, then draws characters from the shared supply. makePicture, skipPicture and makePage copy
 * the supply into pictureStart or pageStart before using it, so makeSvg and makeAnsi replay those
 * characters from a copy and fall back to the current supply when no copy was taken. Text stages
 * go through makeWithin, which turns failed allocations into GridTooLarge. run() calls the stages
 * in a fixed order and checks the sink's stop request around each.
 */
#include "conversion.h"

#include "ansiwriter.h"
#include "asciirenderer.h"
#include "pagewriter.h"
#include "svgwriter.h"

#include <new>

Conversion::Conversion(const QImage *source, const ConverterSettings &settings, quint32 seed)
    : source(source), settings(settings), supply(settings.characters, settings.random, seed)
{
}

void Conversion::setPictureRenderer(const PictureRenderer &pictureRenderer)
{
    renderer = pictureRenderer;
}

const CellMetrics &Conversion::cell()
{
    // Measured once and kept; later calls return the same cell.
    if (!measured)
        measured = CellMetrics::measure(settings.fontsize, CellMetrics::screenDpi());
    return *measured;
}

PictureResult Conversion::makePicture(const ConversionProgress &progress)
{
    // Copied before the source is checked, so a later makeSvg always finds the supply as the
    // picture found it.
    pictureStart = supply;
    PictureResult result;
    if (!source) {
        result.error = ConversionError::NoImage;
        return result;
    }
    const PictureJob plan = PictureRenderer::plan(*source, settings, cell());
    result = renderer.render(plan, supply, progress);
    // The renderer's own error wins; a plan with zero cells that renders without error is reported
    // as EmptyGrid.
    if (result.error == ConversionError::None && plan.cellCount() == 0)
        result.error = ConversionError::EmptyGrid;
    return result;
}

void Conversion::skipPicture()
{
    pictureStart = supply;
    if (!source)
        return;
    const PictureJob plan = PictureRenderer::plan(*source, settings, cell());
    // A plan with an error moves nothing, so the page starts where the unmade picture left the
    // supply.
    if (plan.error == ConversionError::None)
        supply.skip(plan.cellCount());
}

// The texts are QStrings, which throw when their memory cannot be had.
template <typename Make> TextResult Conversion::makeWithin(const Make &make)
{
    TextResult result;
    try {
        // The callback reports its error through result.error; a bad_alloc anywhere in it drops
        // any partial text and replaces that error.
        result.text = make(result.error);
    } catch (const std::bad_alloc &) {
        result.text = QString();
        result.error = ConversionError::GridTooLarge;
    }
    return result;
}

TextResult Conversion::makeSvg(const ConversionProgress &progress)
{
    if (!source)
        return {QString(), ConversionError::NoImage};
    const PictureJob plan = PictureRenderer::plan(*source, settings, cell());
    if (plan.error != ConversionError::None)
        return {QString(), plan.error};
    if (plan.cellCount() == 0)
        return {QString(), ConversionError::EmptyGrid};
    CharacterSupply characters = pictureStart.value_or(supply);
    return makeWithin(
        [&](ConversionError &) { return SvgWriter::write(plan, characters, progress); });
}

TextResult Conversion::makePage(const ConversionProgress &progress)
{
    pageStart = supply;
    TextResult result = makeWithin([&](ConversionError &error) {
        return PageWriter::write(source, settings, supply, progress, &error);
    });
    // Only an empty text is swapped for the error page; text that came back with GridTooLarge is
    // kept.
    if (result.error == ConversionError::GridTooLarge && result.text.isEmpty())
        result.text = PageWriter::errorPage(settings, result.error);
    return result;
}

TextResult Conversion::makeAnsi(const ConversionProgress &progress)
{
    CharacterSupply characters = pageStart.value_or(supply);
    return makeWithin([&](ConversionError &error) {
        return AnsiWriter::write(source, settings, characters, progress, &error);
    });
}

TextResult Conversion::makeText(const ConversionProgress &progress)
{
    if (!source)
        return {QString(), ConversionError::NoImage};
    return makeWithin([&](ConversionError &error) {
        return AsciiRenderer::render(*source, settings.width, cell(), progress, &error);
    });
}

void Conversion::run(const Wanted &wanted, ConversionSink &sink)
{
    if (sink.stopRequested())
        return;
    if (wanted.picture) {
        PictureResult picture = makePicture(sink.progress(ConversionStage::Picture));
        if (sink.stopRequested())
            return;
        sink.takePicture(std::move(picture));
    } else if (wanted.svg || wanted.page || wanted.ansi) {
        // Only stages that draw characters need the supply moved; the ASCII text alone needs none.
        skipPicture();
    }
    // A result made after a stop request is dropped, never handed to the sink.
    const auto stage = [&](bool asked, ConversionStage which, auto make, auto take) {
        if (!asked || sink.stopRequested())
            return;
        TextResult result = (this->*make)(sink.progress(which));
        if (!sink.stopRequested())
            (sink.*take)(std::move(result));
    };
    stage(wanted.svg, ConversionStage::Svg, &Conversion::makeSvg, &ConversionSink::takeSvg);
    stage(wanted.page, ConversionStage::Page, &Conversion::makePage, &ConversionSink::takePage);
    stage(wanted.ansi, ConversionStage::Ansi, &Conversion::makeAnsi, &ConversionSink::takeAnsi);
    stage(wanted.text, ConversionStage::Text, &Conversion::makeText, &ConversionSink::takeText);
}
