#include "conversion.h"

#include "asciirenderer.h"
#include "pagewriter.h"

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
    if (!source) {
        PictureResult result;
        result.error = ConversionError::NoImage;
        return result;
    }
    return renderer.render(PictureRenderer::plan(*source, settings, cell()), supply, progress);
}

void Conversion::skipPicture()
{
    if (!source)
        return;
    const PictureJob plan = PictureRenderer::plan(*source, settings, cell());
    if (plan.error == ConversionError::None)
        supply.skip(plan.cellCount());
}

QString Conversion::makePage(const ConversionProgress &progress)
{
    return PageWriter::write(source, settings, supply, progress);
}

TextResult Conversion::makeText(const ConversionProgress &progress)
{
    TextResult result;
    if (!source)
        result.error = ConversionError::NoImage;
    else
        result.text = AsciiRenderer::render(*source, settings.width, cell(), progress);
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
        QString page = makePage(sink.progress(ConversionStage::Page));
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
