#include "windowplacement.h"

#include <QtGlobal>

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

bool grippable(const Span &across, const Span &down, const QList<QRect> &screens)
{
    const QSize grip = WindowPlacement::grip;
    for (const QRect &screen : screens) {
        if (across.overlap(horizontal(screen)) >= qMin<qint64>(across.length, grip.width()) &&
            down.overlap(vertical(screen)) >= qMin<qint64>(down.length, grip.height()))
            return true;
    }
    return false;
}

// Cuts a stretch longer than the screen's to the screen's, or moves one off every screen onto
// this one.
Span fitted(Span window, const Span &screen, bool offScreen)
{
    if (window.length > screen.length)
        return screen;
    if (offScreen)
        window.start =
            qBound(screen.start, window.start, screen.start + screen.length - window.length);
    return window;
}

} // namespace

WindowPlacement WindowPlacement::fit(const QPoint &position, const QSize &size,
                                     const QList<QRect> &screens)
{
    const Span storedAcross{position.x(), qMax(1, size.width())};
    const Span storedDown{position.y(), qMax(1, size.height())};
    if (screens.isEmpty())
        return {position, QSize(int(storedAcross.length), int(storedDown.length))};
    const QRect &screen = screens[owningScreen(storedAcross, storedDown, screens)];
    // Whether the window, once no larger than its screen, shows a grip of itself anywhere.
    const Span cutAcross{storedAcross.start, qMin<qint64>(storedAcross.length, screen.width())};
    const Span cutDown{storedDown.start, qMin<qint64>(storedDown.length, screen.height())};
    const bool offScreen = !grippable(cutAcross, cutDown, screens);
    const Span across = fitted(storedAcross, horizontal(screen), offScreen);
    const Span down = fitted(storedDown, vertical(screen), offScreen);
    return {QPoint(int(across.start), int(down.start)),
            QSize(int(across.length), int(down.length))};
}
