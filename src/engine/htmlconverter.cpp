#include "htmlconverter.h"

#include "asciirenderer.h"
#include "cellmetrics.h"
#include "conversionprogressdialog.h"
#include "pagewriter.h"

#include <QMessageBox>

HtmlConverter::HtmlConverter(QImage *source, const QMap<QString, QVariant> &settings,
                             QObject *parent)
    : QObject(parent), html(QLatin1String("")), ascii(QLatin1String("")), settings(settings),
      source(source), config(ConverterSettings::fromMap(settings)),
      supply(config.characters, config.random, CharacterSupply::clockSeed())
{
}

HtmlConverter::~HtmlConverter() = default;

void HtmlConverter::setPictureRenderer(const PictureRenderer &pictureRenderer)
{
    renderer = pictureRenderer;
}

void HtmlConverter::reportError(ConversionError error) const
{
    QMessageBox::information(nullptr, tr("Unable to convert image"),
                             tr("Unable to convert: %1!").arg(tr(conversionErrorReason(error))),
                             QMessageBox::Ok);
}

const QImage &HtmlConverter::convertToImage(QWidget *parent)
{
    if (!source) {
        reportError(ConversionError::NoImage);
        return image;
    }
    const CellMetrics cell = CellMetrics::measure(config.fontsize, CellMetrics::screenDpi());
    ConversionProgressDialog progress(parent, tr("Converting image..."), tr("Abort"));
    PictureResult result =
        renderer.render(PictureRenderer::plan(*source, config, cell), supply, progress.perRow());
    progress.finish();
    if (result.error == ConversionError::TooLarge) {
        reportError(result.error);
        return image;
    }
    image = result.picture;
    if (result.error != ConversionError::None)
        reportError(result.error);
    return image;
}

const QString &HtmlConverter::convertToHtml(QWidget *parent)
{
    ConversionProgressDialog progress(parent, tr("Converting to HTML..."), tr("Abort"),
                                      Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint);
    html = PageWriter::write(source, config, supply, progress.startOnly());
    progress.finish();
    return html;
}

const QString &HtmlConverter::convertToAscii(QWidget *parent)
{
    if (!source) {
        reportError(ConversionError::NoImage);
        return ascii;
    }
    const CellMetrics cell = CellMetrics::measure(config.fontsize, CellMetrics::screenDpi());
    ConversionProgressDialog progress(parent, tr("Converting ASCII image..."), tr("Abort"));
    const QString text = AsciiRenderer::render(*source, config.width, cell, progress.perRow());
    // The first text is taken over as it is rather than copied onto the empty one.
    if (ascii.isEmpty() && !text.isEmpty())
        ascii = text;
    else
        ascii += text;
    progress.finish();
    return ascii;
}
