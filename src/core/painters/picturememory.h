// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress.h"

#include <QImage>
#include <QSize>

// Memory for a large runeprint picture. A picture of hundreds of megabytes spends much of its
// painting time having its fresh memory cleared by the system, page by page as it is first
// touched. On Linux a picture of 32 MiB or more therefore gets its own mapping, aligned to and
// advised for transparent huge pages, and a painter that is about to write all of it can have
// the system clear it beforehand, a part on each processor core. Elsewhere, and for smaller
// pictures, it is a plain QImage and prepare() does nothing.
namespace PictureMemory {

// A picture of the size and format, its pixels not yet set; null when there is no memory.
QImage allocate(const QSize &size, QImage::Format format);

// Puts memory under the whole of a large picture now, in parallel, for a painter that writes
// every pixel next; the pixels stay as they were. Asked between pieces of a few dozen
// megabytes, the progress's question ends it early, leaving the rest to the painting.
void prepare(QImage &picture, const Progress &progress = {});

} // namespace PictureMemory
