#include "htmlconverter.h"

#include "charactersupply.h"
#include "conversionprogressdialog.h"

#include <QMessageBox>

HtmlConverter::HtmlConverter(QImage *source, const QMap<QString, QVariant> &settings,
                             QObject *parent)
    : QObject(parent), html(QLatin1String("")), ascii(QLatin1String("")), settings(settings),
      source(source),
      conversion(source, ConverterSettings::fromMap(settings), CharacterSupply::clockSeed())
{
}

HtmlConverter::~HtmlConverter() = default;

void HtmlConverter::setPictureRenderer(const PictureRenderer &renderer)
{
    conversion.setPictureRenderer(renderer);
}

void HtmlConverter::reportError(ConversionError error) const
{
    QMessageBox::information(nullptr, tr("Unable to convert image"),
                             tr("Unable to convert: %1!").arg(tr(conversionErrorReason(error))),
                             QMessageBox::Ok);
}

const QImage &HtmlConverter::convertToImage(QWidget *parent)
{
    ConversionProgressDialog progress(parent, tr("Converting image..."), tr("Abort"));
    PictureResult result = conversion.makePicture(progress.perRow());
    progress.finish();
    // A picture refused before any memory was asked for leaves the last one in place.
    if (result.error != ConversionError::NoImage && result.error != ConversionError::TooLarge)
        image = result.picture;
    // An empty grid gives the bare border, which is the result.
    if (result.error != ConversionError::None && result.error != ConversionError::EmptyGrid)
        reportError(result.error);
    return image;
}

const QString &HtmlConverter::convertToHtml(QWidget *parent)
{
    ConversionProgressDialog progress(parent, tr("Converting to HTML..."), tr("Abort"),
                                      Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint);
    html = conversion.makePage(progress.startOnly()).text;
    progress.finish();
    return html;
}

const QString &HtmlConverter::convertToAscii(QWidget *parent)
{
    ConversionProgressDialog progress(parent, tr("Converting ASCII image..."), tr("Abort"));
    const TextResult result = conversion.makeText(progress.perRow());
    progress.finish();
    // An empty grid gives an empty text, which is the result.
    if (result.error != ConversionError::None && result.error != ConversionError::EmptyGrid) {
        reportError(result.error);
        return ascii;
    }
    // The first text is taken over as it is rather than copied onto the empty one.
    if (ascii.isEmpty() && !result.text.isEmpty())
        ascii = result.text;
    else
        ascii += result.text;
    return ascii;
}
