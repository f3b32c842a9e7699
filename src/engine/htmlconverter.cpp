#include "htmlconverter.h"

HtmlConverter::HtmlConverter(QImage *source, const QMap<QString, QVariant> &settings,
                             QObject *parent)
    : QObject(parent), html(QLatin1String("")), ascii(QLatin1String("")), settings(settings),
      source(source)
{
}

HtmlConverter::~HtmlConverter() = default;

const QImage &HtmlConverter::convertToImage(QWidget *) { return image; }
const QString &HtmlConverter::convertToHtml(QWidget *) { return html; }
const QString &HtmlConverter::convertToAscii(QWidget *) { return ascii; }
