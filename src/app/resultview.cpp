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
    // Below the picture's own size, neighbouring pixels are blended instead of some dropped;
    // above it, each pixel stays a sharp square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoomFactor < 1);
    painter.drawPixmap(
        QRectF(target), picture,
        ZoomRules::sourceRect(target.translated(-shown.topLeft()), shown.size(), picture.size()));
}
