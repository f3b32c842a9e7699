/*
 * Allocates a picture's pixel memory. On Linux, a 32-bit picture of at least one huge page gets an
 * anonymous mapping aligned to a huge-page boundary and advised for huge pages, wrapped in a
 * QImage whose cleanup function unmaps it. Every other picture is a plain QImage.
 */
#include "picturememory.h"

#include <limits>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace PictureMemory {

#ifdef Q_OS_LINUX
static constexpr size_t hugePage = size_t(2) << 20;

struct Mapping
{
    void *start;
    size_t length;
};

static void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    // Removes exactly the aligned range that mapAligned kept, then frees the record; QImage calls
    // this as its cleanup function.
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Maps `bytes` rounded up to whole huge pages at a huge-page boundary: more is mapped at
// first, and the ends that lie off the boundary are given back.
static Mapping *mapAligned(size_t bytes)
{
    // Example: 5 MiB rounds up to 6 MiB. The test rejects a rounding that wrapped around and keeps
    // room for the extra huge page mapped below.
    const size_t length = (bytes + hugePage - 1) / hugePage * hugePage;
    if (length < bytes || length > std::numeric_limits<size_t>::max() - hugePage)
        return nullptr;
    void *mapped = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *base = static_cast<char *>(mapped);
    // Example: a base 0.5 MiB past a boundary gives a lead of 1.5 MiB; the 0.5 MiB after the
    // aligned range is given back as the tail.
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
    // Lines are rounded up to whole 4-byte words. Example: width 3 at 32 bits gives 12 bytes per
    // line.
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (depth == 32 && size.isValid() && bytes >= qint64(hugePage) &&
        bytesPerLine <= std::numeric_limits<int>::max()) {
        Mapping *mapping = mapAligned(size_t(bytes));
        // A failed mapping gives a null picture; there is no fallback to a plain QImage.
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

} // namespace PictureMemory
