#include "conversion.h"

#include "asciirenderer.h"
#include "pagewriter.h"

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
    if (!measured)
        measured = CellMetrics::measure(settings.fontsize, CellMetrics::screenDpi());
    return *measured;
}

PictureResult Conversion::makePicture(const ConversionProgress &progress)
{
    PictureResult result;
    if (!source) {
        result.error = ConversionError::NoImage;
        return result;
    }
    const PictureJob plan = PictureRenderer::plan(*source, settings, cell());
    result = renderer.render(plan, supply, progress);
    if (result.error == ConversionError::None && plan.cellCount() == 0)
        result.error = ConversionError::EmptyGrid;
    return result;
}

void Conversion::skipPicture()
{
    if (!source)
        return;
    const PictureJob plan = PictureRenderer::plan(*source, settings, cell());
    if (plan.error == ConversionError::None)
        supply.skip(plan.cellCount());
}

// The page and the text are QStrings, which throw when their memory cannot be had.
TextResult Conversion::makePage(const ConversionProgress &progress)
{
    TextResult result;
    try {
        result.text = PageWriter::write(source, settings, supply, progress, &result.error);
    } catch (const std::bad_alloc &) {
        result.text = QString();
        result.error = ConversionError::GridTooLarge;
        result.text = PageWriter::errorPage(settings, result.error);
    }
    return result;
}

TextResult Conversion::makeText(const ConversionProgress &progress)
{
    TextResult result;
    if (!source) {
        result.error = ConversionError::NoImage;
        return result;
    }
    try {
        result.text =
            AsciiRenderer::render(*source, settings.width, cell(), progress, &result.error);
    } catch (const std::bad_alloc &) {
        result.text = QString();
        result.error = ConversionError::GridTooLarge;
    }
    return result;
}

void Conversion::run(const Wanted &wanted, ConversionSink &sink)
{
    if (wanted.picture) {
        PictureResult picture = makePicture(sink.progress(ConversionStage::Picture));
        if (sink.stopRequested())
            return;
        sink.takePicture(std::move(picture));
    } else if (wanted.page) {
        skipPicture();
    }
    if (wanted.page) {
        TextResult page = makePage(sink.progress(ConversionStage::Page));
        if (sink.stopRequested())
            return;
        sink.takePage(std::move(page));
    }
    if (wanted.text) {
        TextResult text = makeText(sink.progress(ConversionStage::Text));
        if (sink.stopRequested())
            return;
        sink.takeText(std::move(text));
    }
}
