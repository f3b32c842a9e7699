// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowplacement.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// A stretch of one axis, in 64 bits: stored values may be near the ends of int.
struct Span
{
    qint64 start;
    qint64 length;

    qint64 overlap(const Span &other) const
    {
        return qMax<qint64>(0, qMin(start + length, other.start + other.length) -
                                   qMax(start, other.start));
    }
};

Span horizontal(const QRect &screen)
{
    return {screen.x(), screen.width()};
}
Span vertical(const QRect &screen)
{
    return {screen.y(), screen.height()};
}

// The screen the window overlaps most; the primary one when it overlaps none.
int owningScreen(const Span &across, const Span &down, const QList<QRect> &screens)
{
    int owner = 0;
    qint64 largest = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const qint64 area =
            across.overlap(horizontal(screens[i])) * down.overlap(vertical(screens[i]));
        if (area > largest) {
            largest = area;
            owner = i;
        }
    }
    return owner;
}

// Cuts a stretch longer than the screen's to the screen's, and moves one that sticks out onto
// it.
Span fitted(Span window, const Span &screen)
{
    if (window.length > screen.length)
        return screen;
    window.start = qBound(screen.start, window.start, screen.start + screen.length - window.length);
    return window;
}

} // namespace

WindowPlacement WindowPlacement::fit(const QPoint &position, const QSize &size,
                                     const QSize &minimum, const QMargins &frame,
                                     const QList<QRect> &screens)
{
    const qint64 frameAcross = qMax(0, frame.left()) + qMax(0, frame.right());
    const qint64 frameDown = qMax(0, frame.top()) + qMax(0, frame.bottom());
    // The frame's extent on each axis, the inside never below one pixel or the least size.
    const Span storedAcross{position.x(),
                            std::max({1, size.width(), minimum.width()}) + frameAcross};
    const Span storedDown{position.y(), std::max({1, size.height(), minimum.height()}) + frameDown};
    Span across = storedAcross;
    Span down = storedDown;
    if (!screens.isEmpty()) {
        const QRect &screen = screens[owningScreen(storedAcross, storedDown, screens)];
        across = fitted(storedAcross, horizontal(screen));
        down = fitted(storedDown, vertical(screen));
    }
    return {QPoint(int(across.start), int(down.start)),
            QSize(int(qMax<qint64>(1, across.length - frameAcross)),
                  int(qMax<qint64>(1, down.length - frameDown)))};
}
