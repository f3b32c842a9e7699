// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturememory.h"

#include <limits>

#ifdef Q_OS_LINUX
#include "worksplit.h"

#include <algorithm>
#include <atomic>

#include <sys/mman.h>
#endif

namespace PictureMemory {

#ifdef Q_OS_LINUX
static constexpr size_t hugePage = size_t(2) << 20;
// Smaller pictures are quicker from the heap, whose freed memory the next picture reuses
// without clearing it again.
static constexpr qint64 smallestMapped = qint64(32) << 20;

struct Mapping
{
    void *start;
    size_t length;
};

static void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Maps `bytes` rounded up to whole huge pages at a huge-page boundary: more is mapped at
// first, and the ends that lie off the boundary are given back.
static Mapping *mapAligned(size_t bytes)
{
    const size_t length = (bytes + hugePage - 1) / hugePage * hugePage;
    if (length < bytes || length > std::numeric_limits<size_t>::max() - hugePage)
        return nullptr;
    void *mapped = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *base = static_cast<char *>(mapped);
    const size_t lead = (hugePage - reinterpret_cast<quintptr>(base) % hugePage) % hugePage;
    if (lead > 0)
        munmap(base, lead);
    if (hugePage - lead > 0)
        munmap(base + lead + length, hugePage - lead);
    madvise(base + lead, length, MADV_HUGEPAGE);
    return new Mapping{base + lead, length};
}
#endif

QImage allocate(const QSize &size, QImage::Format format)
{
#ifdef Q_OS_LINUX
    const int depth = int(QImage::toPixelFormat(format).bitsPerPixel());
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (depth == 32 && size.isValid() && bytes >= smallestMapped &&
        bytesPerLine <= std::numeric_limits<int>::max()) {
        Mapping *mapping = mapAligned(size_t(bytes));
        if (!mapping)
            return QImage();
        QImage picture(static_cast<uchar *>(mapping->start), size.width(), size.height(),
                       qsizetype(bytesPerLine), format, unmap, mapping);
        if (picture.isNull())
            unmap(mapping);
        return picture;
    }
#endif
    return QImage(size, format);
}

void prepare(QImage &picture, const Progress &progress)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (picture.sizeInBytes() < smallestMapped)
        return;
    // Whole huge pages, each in one part, so that no two threads clear the same one.
    const auto start = reinterpret_cast<quintptr>(picture.bits()) / hugePage * hugePage;
    const auto end = reinterpret_cast<quintptr>(picture.bits() + picture.sizeInBytes());
    const size_t pages = (end - start + hugePage - 1) / hugePage;
    const auto parts = size_t(WorkSplit::parts(4));
    // The caller's question is asked on the calling thread only; the helpers see its answer.
    std::atomic<bool> stopped{false};
    const auto populate = [&](size_t part) {
        const quintptr first = std::max(start + pages * part / parts * hugePage,
                                        reinterpret_cast<quintptr>(picture.bits()) / 4096 * 4096);
        const quintptr last =
            std::min(start + pages * (part + 1) / parts * hugePage, (end + 4095) / 4096 * 4096);
        // A system without it, or without the memory, leaves the pages to the painting.
        constexpr quintptr piece = 32 * hugePage;
        for (quintptr from = first; from < last; from += piece) {
            if (part == 0 && progress.stopNow())
                stopped = true;
            if (stopped.load(std::memory_order_relaxed))
                return;
            madvise(reinterpret_cast<void *>(from), std::min(piece, last - from),
                    MADV_POPULATE_WRITE);
        }
    };
    WorkSplit::run(int(parts), [&](int part) { populate(size_t(part)); });
#else
    Q_UNUSED(picture);
    Q_UNUSED(progress);
#endif
}

} // namespace PictureMemory
