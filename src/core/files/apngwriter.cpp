// SPDX-License-Identifier: GPL-3.0-or-later
#include "apngwriter.h"

#include "pngchunks.h"
#include "pngdatawriter.h"
#include "pnglayout.h"
#include "pngwriter.h"
#include "straightband.h"

#include <QFileDevice>
#include <QImage>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

// Each half of an APNG delay fraction is stored in 16 bits, so neither the numerator nor the
// denominator may go above this.
static constexpr quint32 maxDelayPart = 65535;

// Whether bytes written after a seek land where it went: not on a pipe, nor on a file that
// the system appends every write to (a log that standard output is sent to with >>).
static bool canGoBack(QIODevice *device)
{
    // A sequential device cannot seek at all, and on a device opened to append, the corrected
    // count would land at the end of the file rather than over the old one.
    if (device->isSequential() || device->openMode().testFlag(QIODevice::Append))
        return false;
#ifdef Q_OS_UNIX
    const auto *file = qobject_cast<QFileDevice *>(device);
    if (file && file->handle() >= 0) {
        // The descriptor can carry O_APPEND from the shell even when Qt opened it without Append,
        // so the descriptor's own flags decide; a failing fcntl counts as no.
        const int flags = fcntl(file->handle(), F_GETFL);
        return flags != -1 && !(flags & O_APPEND);
    }
#endif
    // Any other random-access device, such as a QBuffer, can go back.
    return true;
}

// Thread counts below one are raised to one.
ApngWriter::ApngWriter(int threads) : threads(std::max(threads, 1)) {}

int ApngWriter::defaultThreads()
{
    return PngWriter::defaultThreads();
}

std::pair<quint16, quint16> ApngWriter::delayFraction(int delayMs)
{
    // Negative delays become 0. gcd(0, 1000) is 1000, so 0 ms gives 0/1.
    const quint32 ms = quint32(std::max(delayMs, 0));
    // Reducing by the common divisor keeps the fraction exact: 40 ms has gcd 40 and gives 1/25.
    const quint32 common = std::gcd(ms, quint32(1000));
    if (ms / common <= maxDelayPart)
        return {quint16(ms / common), quint16(1000 / common)};
    // The largest denominator that keeps the numerator in 16 bits: within half of its
    // fraction of a second.
    const quint64 denominator =
        std::clamp<quint64>(quint64(maxDelayPart) * 1000 / ms, 1, maxDelayPart);
    // Example: 180001 ms has gcd 1 and is too big for 16 bits. The denominator is 65535000 /
    // 180001 = 364, and the numerator is (180001 * 364 + 500) / 1000 = 65520, which is 180 s.
    // Above 65535000 ms the denominator clamps to 1 and the numerator caps at 65535.
    const quint64 numerator =
        std::min<quint64>((quint64(ms) * denominator + 500) / 1000, maxDelayPart);
    return {quint16(numerator), quint16(denominator)};
}

bool ApngWriter::begin(QIODevice *device, QSize frameSize, bool withAlpha, int frameCount,
                       int loops)
{
    // Broken stays true until every check passes, so any early return leaves the writer refusing
    // frames.
    broken = true;
    target = device;
    output = PictureOutput(device);
    if (!PictureWriter::begin(output))
        return false;
    if (frameSize.isEmpty())
        return fail(QStringLiteral("An animation's frames cannot be %1 x %2 pixels")
                        .arg(frameSize.width())
                        .arg(frameSize.height()));
    if (frameCount < 1)
        return fail(QStringLiteral("An animation needs at least one frame"));
    if (loops < 0)
        return fail(QStringLiteral("An animation cannot play %1 times").arg(loops));
    size = frameSize;
    alpha = withAlpha;
    announced = frameCount;
    loopCount = loops;
    frames = 0;
    sequence = 0;
    // Stays -1 until writeFileStart learns whether the device can go back.
    frameCountAt = -1;
    broken = false;
    return true;
}

bool ApngWriter::writeFrame(const QImage &frame, int delayMs, const Progress &progress)
{
    if (broken)
        return fail(QStringLiteral("No animation is being written"));
    // Set for the whole write and cleared only at the end, so a failure at any step ends the
    // animation.
    broken = true;
    if (frame.isNull())
        return fail(QStringLiteral("There is no frame to write"));
    if (frame.size() != size)
        return fail(QStringLiteral("The frame is %1 x %2 pixels, not the animation's %3 x %4")
                        .arg(frame.width())
                        .arg(frame.height())
                        .arg(size.width())
                        .arg(size.height()));
    // The acTL written with the first frame already promised `announced` frames, so one more is
    // refused.
    if (frames == announced)
        return fail(QStringLiteral("The animation has only %1 frames").arg(announced));
    // Without alpha the file has no alpha channel, so the transparency of translucent pixels would
    // be lost.
    if (!alpha && !StraightBand::isOpaque(frame))
        return fail(QStringLiteral("The frame is translucent, and the animation has no alpha"));
    const PngLayout layout = PngLayout::of(size.width(), size.height(), alpha);
    // The file start comes from the first frame, so it is written only once that frame arrives,
    // ahead of the frame's fcTL.
    if (frames == 0 && !writeFileStart(frame, layout))
        return false;
    // Each frame's fcTL precedes its data and takes one sequence number.
    if (!writeFrameControl(delayMs))
        return false;
    progress.start(layout.width, layout.height);
    // The first frame is the file's own picture, in IDAT; the others are numbered fdAT.
    const std::optional<quint32> firstSequence =
        frames == 0 ? std::nullopt : std::optional<quint32>(sequence);
    PngDataWriter data(threads);
    // The callback passes the lines done after each band to linesWritten, which reports progress
    // and can ask to stop.
    if (!data.write(frame, layout, nullptr, firstSequence, output,
                    [&](int lines) { return linesWritten(lines, progress); }))
        return wasStopped() ? false : fail(data.errorString());
    // Only fdAT frames use sequence numbers for their data, one per band; the first frame's IDAT
    // takes none.
    if (firstSequence)
        sequence += quint32(layout.bands());
    ++frames;
    broken = false;
    return true;
}

bool ApngWriter::finish()
{
    if (broken)
        return fail(QStringLiteral("No animation is being written"));
    broken = true;
    // No frame means no file start was written, so there is nothing to end.
    if (frames == 0)
        return fail(QStringLiteral("The animation has no frames"));
    // IEND is written before any correction, so correctFrameCount seeks back over finished data
    // and returns to the true end.
    const std::vector<unsigned char> end = PngChunks::fileEnd();
    if (!output.write(end.data(), qint64(end.size())))
        return fail(output.errorString());
    // With every announced frame written, the acTL count is already right.
    if (frames < announced && !correctFrameCount())
        return false;
    if (!output.finish())
        return fail(output.errorString());
    return true;
}

bool ApngWriter::writeFileStart(const QImage &firstFrame, const PngLayout &layout)
{
    std::vector<unsigned char> start = PngChunks::fileStart(firstFrame, layout);
    if (canGoBack(target))
        frameCountAt = target->pos() + qint64(start.size()) + 8;
    const std::vector<unsigned char> control =
        PngChunks::around(animationControl(announced), "acTL");
    start.insert(start.end(), control.begin(), control.end());
    if (!output.write(start.data(), qint64(start.size())))
        return fail(output.errorString());
    return true;
}

bool ApngWriter::writeFrameControl(int delayMs)
{
    std::vector<unsigned char> control;
    // The first fcTL takes sequence number 0, and each later chunk takes the next number.
    PngChunks::appendBigEndian(control, sequence++);
    PngChunks::appendBigEndian(control, quint32(size.width()));
    PngChunks::appendBigEndian(control, quint32(size.height()));
    // Offsets are zero because every frame covers the whole picture.
    PngChunks::appendBigEndian(control, 0); // x offset
    PngChunks::appendBigEndian(control, 0); // y offset
    const auto [numerator, denominator] = delayFraction(delayMs);
    // The numerator and denominator go in as big-endian 16-bit values.
    control.insert(control.end(), {uchar(numerator >> 8), uchar(numerator & 0xff),
                                   uchar(denominator >> 8), uchar(denominator & 0xff)});
    // Disposal none, blending source: each frame is whole and replaces the last.
    control.insert(control.end(), {0, 0});
    const std::vector<unsigned char> chunk = PngChunks::around(control, "fcTL");
    if (!output.write(chunk.data(), qint64(chunk.size())))
        return fail(output.errorString());
    return true;
}

std::vector<unsigned char> ApngWriter::animationControl(int frameCount) const
{
    std::vector<unsigned char> control;
    // acTL's data is the frame count and then the play count, 4 bytes each.
    PngChunks::appendBigEndian(control, quint32(frameCount));
    PngChunks::appendBigEndian(control, quint32(loopCount));
    return control;
}

// The frame count, the loop count and the chunk's CRC follow one another, so that one write
// over them corrects the count.
bool ApngWriter::correctFrameCount()
{
    // -1 means canGoBack refused the device when the file started.
    if (frameCountAt < 0)
        return fail(QStringLiteral("The animation has %1 of the %2 frames it announced, and the "
                                   "output cannot go back to correct the count")
                        .arg(frames)
                        .arg(announced));
    // The new chunk has the same 8-byte length as the old one, so everything after its length and
    // type overwrites the old count, loops and CRC exactly.
    const std::vector<unsigned char> chunk = PngChunks::around(animationControl(frames), "acTL");
    // The end is remembered so the device sits at the file's end again before output.finish.
    const qint64 end = target->pos();
    const auto seek = [this](qint64 at) {
        // errno is cleared so reasonOf sees only an error from this seek.
        errno = 0;
        return target->seek(at) ||
               fail(PictureOutput::reasonOf(
                   target, errno,
                   QStringLiteral("The output could not go back to the frame count")));
    };
    if (!seek(frameCountAt))
        return false;
    // Skips the length and type and writes from the frame count through the CRC.
    if (!output.write(chunk.data() + 8, qint64(chunk.size()) - 8))
        return fail(output.errorString());
    return seek(end);
}
