// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultview.h"

#include "zoomrules.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>

ResultView::ResultView(QWidget *parent) : QLabel(parent)
{
    // Takes the focus when clicked or tabbed to, so that it can be copied from.
    setFocusPolicy(Qt::StrongFocus);
}

void ResultView::setZoom(double zoom)
{
    zoomFactor = zoom;
    if (zoom >= ZoomRules::reducedBelow)
        reduction = QImage();
    updateGeometry();
    resize(sizeHint());
    update();
}

QSize ResultView::sizeHint() const
{
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return ZoomRules::zoomedSize(picture.size(), zoomFactor) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize ResultView::minimumSizeHint() const
{
    return pixmap().isNull() ? QLabel::minimumSizeHint() : sizeHint();
}

void ResultView::paintEvent(QPaintEvent *event)
{
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect shown(contentsRect().topLeft(), ZoomRules::zoomedSize(picture.size(), zoomFactor));
    const QRect target = event->rect() & shown;
    if (target.isEmpty())
        return;
    QPainter painter(this);
    drawFrame(&painter);
    const QRect inView = target.translated(-shown.topLeft());
    if (zoomFactor < ZoomRules::reducedBelow) {
        painter.drawImage(target, reduced(picture, shown.size()), inView);
        return;
    }
    // Zoomed out, neighbouring pixels are blended instead of some dropped; zoomed in, each pixel
    // stays a sharp square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoomFactor < 1);
    painter.drawPixmap(QRectF(target), picture,
                       ZoomRules::sourceRect(inView, shown.size(), picture.size()));
}

const QImage &ResultView::reduced(const QPixmap &picture, const QSize &shown)
{
    if (reducedFrom == picture.cacheKey() && reduction.size() == shown)
        return reduction;
    // Further out, the reduction at hand averages whole areas as well, and is far smaller.
    const bool further = reducedFrom == picture.cacheKey() && reduction.width() >= shown.width() &&
                         reduction.height() >= shown.height();
    const QImage start = further ? reduction : picture.toImage();
    reduction = QImage();
    reduction = start.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reducedFrom = picture.cacheKey();
    return reduction;
}
