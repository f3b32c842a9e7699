// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultpixmap.h"

namespace ResultPixmap {

// The pixmap shares the picture's memory: taken as it is, neither searched for transparent
// pixels nor converted to the screen's format, each of which would cost a pass over the picture
// and a copy of it.
static QPixmap fromImage(const QImage &picture)
{
    return QPixmap::fromImage(picture, Qt::NoOpaqueDetection | Qt::NoFormatConversion);
}

static Maker currentMaker = &fromImage;

QPixmap make(const QImage &picture)
{
    return currentMaker(picture);
}

Maker setMaker(Maker maker)
{
    const Maker previous = currentMaker;
    currentMaker = maker ? maker : &fromImage;
    return previous;
}

} // namespace ResultPixmap
