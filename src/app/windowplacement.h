#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window opens and how large, from the place and size in the settings store and
// the screens there are: a size larger than a screen's free area is cut to that area, and a
// window that would show too little of itself on every screen to be grabbed is brought back.
struct WindowPlacement
{
    // Of the frame's corner, as move() takes it.
    QPoint position;
    // Inside the frame, as resize() takes it.
    QSize size;

    // How much of a window must lie on a screen for it to be grabbed and moved: a piece of its
    // title bar. A smaller window must lie on it whole.
    static constexpr QSize grip{64, 32};

    // `screens` are the screens' available areas, the primary screen first (with none, the
    // stored values come back). The window belongs to the screen it overlaps most, or to the
    // primary one when it overlaps none. On each axis where the stored size is larger than that
    // screen, the window takes the screen's extent from its start; a window that no screen shows a
    // grip of is moved onto its screen by as little as it takes. Sizes below one pixel become one
    // pixel; all arithmetic is safe for any stored values.
    static WindowPlacement fit(const QPoint &position, const QSize &size,
                               const QList<QRect> &screens);
};
