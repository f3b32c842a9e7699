// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion.h"
#include "conversionerror.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

// The window's converter: one Conversion of a picture with a copy of the conversion settings,
// run once for each of the runeprint picture, the HTML page and the ASCII-art text, asked for
// in that order (the picture and the page draw their characters from one sequence, which the
// page continues).
//
// Each conversion shows a window-modal progress dialog over the parent given; the picture and
// the ASCII text stop at its "Abort" with what they have so far. A conversion that cannot run
// says why in a box titled "Unable to convert image"; the page never shows a box but becomes
// an error page. The results stay valid until the converter is destroyed.
class HtmlConverter : public QObject
{
    Q_OBJECT

public:
    // `source` is not owned and never changed; it may be null.
    HtmlConverter(QImage *source, const QMap<QString, QVariant> &settings,
                  QObject *parent = nullptr);
    ~HtmlConverter() override;

    const QImage &convertToImage(QWidget *parent);
    const QString &convertToHtml(QWidget *parent);
    const QString &convertToAscii(QWidget *parent);

    // Swaps how the runeprint picture gets its memory and its pixels.
    void setPictureRenderer(const PictureRenderer &renderer);

private:
    void reportError(ConversionError error) const;

    QString html;
    QString ascii;
    QImage image;
    QMap<QString, QVariant> settings;
    QImage *source;
    Conversion conversion;
};
