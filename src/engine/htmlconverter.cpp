// SPDX-License-Identifier: GPL-3.0-or-later
#include "htmlconverter.h"

#include "charactersupply.h"
#include "modalprogress.h"

#include <QMessageBox>

namespace {

// Keeps the one result a call asks for, as far as it got, and shows its progress.
class OneResult : public ResultSink
{
public:
    explicit OneResult(Progress shown) : shown(std::move(shown)) {}

    Progress progress(Result) override { return shown; }
    void takePicture(PictureResult &&result) override { picture = std::move(result); }
    void takeText(Result, TextResult &&result) override { text = std::move(result); }

    PictureResult picture;
    TextResult text;

private:
    Progress shown;
};

OneResult made(Conversion &conversion, Result result, const Progress &progress)
{
    OneResult sink(progress);
    conversion.run(result, sink);
    return sink;
}

} // namespace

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
    ModalProgress progress(parent, tr("Converting image..."), tr("Abort"));
    const PictureResult result = made(conversion, Result::Picture, progress.perRow()).picture;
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
    ModalProgress progress(parent, tr("Converting to HTML..."), tr("Abort"),
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint);
    html = made(conversion, Result::Page, progress.startOnly()).text.text;
    progress.finish();
    return html;
}

const QString &HtmlConverter::convertToAscii(QWidget *parent)
{
    ModalProgress progress(parent, tr("Converting ASCII image..."), tr("Abort"));
    const TextResult result = made(conversion, Result::Text, progress.perRow()).text;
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
