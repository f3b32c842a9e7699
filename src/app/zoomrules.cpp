// SPDX-License-Identifier: GPL-3.0-or-later
#include "zoomrules.h"

#include <QtGlobal>

#include <cmath>
#include <iterator>

namespace ZoomRules {

// The nearest level is found by the distance of logarithms, so 0.8 goes to 2/3 (log ratio 0.18)
// rather than to 1 (0.22). A tie keeps the smaller level, because only a strictly nearer one
// replaces it.
double stepped(double zoom, int steps)
{
    const int count = int(std::size(levels));
    int nearest = 0;
    for (int i = 1; i < count; ++i) {
        // Nearest by ratio, the way the levels are spaced.
        if (std::abs(std::log(levels[i] / zoom)) < std::abs(std::log(levels[nearest] / zoom)))
            nearest = i;
    }
    // `steps` is clamped to ±count before it is added, so that even INT_MAX cannot overflow. The
    // index is then held to the table, so from 2/3 (index 9) one step gives 1 and a hundred steps
    // give 8.
    return levels[qBound(0, nearest + qBound(-count, steps, count), count - 1)];
}

double fitted(const QSize &picture, const QSize &area)
{
    // This guard keeps the divisions below from dividing by zero.
    if (picture.isEmpty() || area.isEmpty())
        return 1.0;
    const double across = double(area.width()) / picture.width();
    const double down = double(area.height()) / picture.height();
    // The tighter axis wins: a 1000×500 picture in a 400×400 area gives across 0.4 and down 0.8,
    // so 0.4. That need not be a level.
    return qBound(levels[0], qMin(across, down), levels[std::size(levels) - 1]);
}

QString percentText(double zoom)
{
    // The zoom is rounded to the nearest percent: 2/3 is 66.67, shown as "67%".
    return QStringLiteral("%1%").arg(std::lround(zoom * 100));
}

QSize zoomedSize(const QSize &picture, double zoom)
{
    if (picture.isEmpty())
        return {};
    // A 10-pixel side at 1/32 rounds to 0, so it is raised to 1.
    return QSize(qMax(1, int(std::lround(picture.width() * zoom))),
                 qMax(1, int(std::lround(picture.height() * zoom))));
}

QRectF sourceRect(const QRect &target, const QSize &shown, const QSize &picture)
{
    const double scaleX = double(picture.width()) / shown.width();
    const double scaleY = double(picture.height()) / shown.height();
    return QRectF(target.x() * scaleX, target.y() * scaleY, target.width() * scaleX,
                  target.height() * scaleY);
}

QPoint scrollAfterZoom(const QPoint &scroll, const QPoint &anchor, const QSize &before,
                       const QSize &after)
{
    if (before.isEmpty())
        return scroll;
    const auto moved = [](int scrolled, int at, int from, int to) {
        // The picture point under the anchor, scroll plus anchor, scales with the size. For
        // example, scroll 100, anchor 50 and 400→800 give 150·2−50 = 250.
        return int(std::lround(double(scrolled + at) * to / from)) - at;
    };
    return QPoint(moved(scroll.x(), anchor.x(), before.width(), after.width()),
                  moved(scroll.y(), anchor.y(), before.height(), after.height()));
}

} // namespace ZoomRules
