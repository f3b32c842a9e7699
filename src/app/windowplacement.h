// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window opens and how large, from the place and size in the settings store and
// the screens there are, all in device-independent pixels: the whole window on one screen's
// free area, so that nothing of it, the "Convert!" button at its bottom included, is out of
// reach, whatever the screen's size and scale.
struct WindowPlacement
{
    // Of the frame's corner, as move() takes it.
    QPoint position;
    // Inside the frame, as resize() takes it.
    QSize size;

    // `screens` are the screens' available areas, the primary screen first (with none, the
    // stored values come back). The window is as large as stored but never below `minimum`,
    // the least size its layout allows, which is what it then takes on the screen. It belongs
    // to the screen it overlaps most, or to the primary one when it overlaps none. On each axis
    // where it is larger than that screen, it takes the screen's extent; otherwise it is moved
    // onto the screen by as little as it takes. Sizes below one pixel become one pixel; all
    // arithmetic is safe for any stored values. `frame` is what the window's frame adds around
    // its inside, as far as it is known; it must be on the screen as well.
    static WindowPlacement fit(const QPoint &position, const QSize &size, const QSize &minimum,
                               const QMargins &frame, const QList<QRect> &screens);
};
