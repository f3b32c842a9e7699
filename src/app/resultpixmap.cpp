#include "resultpixmap.h"

namespace ResultPixmap {

static QPixmap fromImage(const QImage &picture)
{
    return QPixmap::fromImage(picture);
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
