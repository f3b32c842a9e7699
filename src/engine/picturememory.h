#pragma once

#include <QImage>
#include <QSize>

// Memory for a large runeprint picture. A picture of hundreds of megabytes spends most of its
// painting time in page faults on its fresh memory; on Linux it is therefore given its own
// mapping aligned to, and advised for, transparent huge pages, which fault in 2 MiB at a time.
// Elsewhere, and for small pictures, it is a plain QImage.
namespace PictureMemory {

// A picture of the size and format, its pixels not yet set; null when there is no memory.
QImage allocate(const QSize &size, QImage::Format format);

} // namespace PictureMemory
