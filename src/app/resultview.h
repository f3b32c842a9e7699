// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>

// The result view: a label that shows the result picture at a zoom factor, or a message.
//
// It paints the part of the picture that is exposed straight from the pixmap it holds, scaled
// on the way, so that it keeps no copy of a picture that may take a gigabyte: QLabel's own
// scaled contents would keep a scaled copy, and at zoom 1 a full one. Far out, it paints from a
// reduction of the whole picture to the view's size, made once for each zoom and kept. Its size
// hint is the picture's size times the zoom; the pixmap stays the picture itself.
class ResultView : public QLabel
{
    Q_OBJECT

public:
    explicit ResultView(QWidget *parent = nullptr);

    double zoom() const { return zoomFactor; }
    // Takes the new zoom and the size it gives.
    void setZoom(double zoom);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The reduction of the picture at the view's size, made when it is missing.
    const QImage &reduced(const QPixmap &picture, const QSize &shown);

    double zoomFactor = 1.0;
    QImage reduction;
    // The pixmap that the reduction was made of.
    qint64 reducedFrom = 0;
};
