// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPixmap>

// Turns a result picture into the pixmap that the result view shows, which shares the picture's
// memory. A null pixmap means the display has no room for the picture, and the window reports
// that instead of showing it.
namespace ResultPixmap {

using Maker = QPixmap (*)(const QImage &picture);

QPixmap make(const QImage &picture);

// Replaces the way pixmaps are made and returns the previous way. Qt on this platform keeps
// pixmaps in ordinary memory and shares the picture's pixels, so a display without room for a
// picture cannot be brought about on purpose; the window tests put a maker here that plays one.
Maker setMaker(Maker maker);

} // namespace ResultPixmap
