#pragma once

#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

// Turns a picture and a copy of the conversion settings into the three results of one
// conversion: the runeprint picture, the HTML page and the ASCII-art text.
class HtmlConverter : public QObject
{
    Q_OBJECT

public:
    HtmlConverter(QImage *source, const QMap<QString, QVariant> &settings,
                  QObject *parent = nullptr);
    ~HtmlConverter() override;

    const QImage &convertToImage(QWidget *parent);
    const QString &convertToHtml(QWidget *parent);
    const QString &convertToAscii(QWidget *parent);

private:
    QString html;
    QString ascii;
    QImage image;
    QMap<QString, QVariant> settings;
    QImage *source;
};
