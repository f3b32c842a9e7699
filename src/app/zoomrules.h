// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

// The zoom of the result view: the factors it steps through, the size a picture takes at one,
// the part of the picture behind a part of the view, and where the view scrolls to so that the
// point under the cursor stays put.
namespace ZoomRules {

// Smallest first, a step between neighbours of 4/3 or 3/2; 1 shows the picture's own pixels.
inline constexpr double levels[] = {1.0 / 32, 1.0 / 24, 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6,
                                    1.0 / 4,  1.0 / 3,  1.0 / 2,  2.0 / 3,  1.0,     3.0 / 2,
                                    2.0,      3.0,      4.0,      6.0,      8.0};

// Below this zoom a view that samples the picture's pixels skips most of them, and the fine
// strokes of a runeprint turn into moiré; it shows a reduction that averages whole areas
// instead. Down to it, sampling with the neighbouring pixels blended takes in every pixel.
inline constexpr double reducedBelow = 0.5;

// The level `steps` levels above the level nearest to `zoom` (below it for negative steps),
// stopping at the smallest and the largest.
double stepped(double zoom, int steps);

// The zoom at which the whole picture fills as much of `area` as it can, keeping its aspect
// ratio, within the smallest and largest levels; 1 for an empty picture or area.
double fitted(const QSize &picture, const QSize &area);

// The zoom as the user reads it: a whole percentage, "67%".
QString percentText(double zoom);

// The picture's size at `zoom`, rounded; neither side of a picture drops below one pixel. An
// empty picture stays empty.
QSize zoomedSize(const QSize &picture, double zoom);

// The part of the picture that a rectangle of the view shows, when the whole picture is shown
// at `shown` size.
QRectF sourceRect(const QRect &target, const QSize &shown, const QSize &picture);

// The scroll position after the view has changed from `before` to `after` size, such that the
// point at `anchor` (in the visible area) shows the same place of the picture as before.
QPoint scrollAfterZoom(const QPoint &scroll, const QPoint &anchor, const QSize &before,
                       const QSize &after);

} // namespace ZoomRules
