// SPDX-License-Identifier: GPL-3.0-or-later
#include "animationreader.h"

#include "picturefile.h"

#include <algorithm>

AnimationReader::AnimationReader(const QString &fileName) : fileName(fileName)
{
    // A refused file leaves no reader, so next() returns false at once and problem() gives the
    // reason.
    reason = PictureFile::kindProblem(fileName);
    if (!reason.isEmpty()) {
        ended = true;
        return;
    }
    aim();
}

AnimationReader::AnimationReader(const QByteArray &contents) : data(contents)
{
    // The buffer reads the object's own copy of the contents, which lives as long as the reader.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    aim();
}

AnimationReader::~AnimationReader() = default;

int AnimationReader::playsFromLoopCount(int loopCount)
{
    // A loop count of 0 gives 1 play, 2 gives 3, and -1 gives 0 for ever.
    return loopCount < 0 ? 0 : loopCount + 1;
}

void AnimationReader::aim()
{
    QImageReader::setAllocationLimit(PictureFile::allocationLimitMiB);
    reader = std::make_unique<QImageReader>();
    // With no file name the picture comes from memory; seeking to 0 lets rewind() read it from the
    // start again.
    if (fileName.isEmpty()) {
        buffer.seek(0);
        reader->setDevice(&buffer);
    } else {
        reader->setFileName(fileName);
    }
    if (reader->supportsAnimation()) {
        claimedFrames = std::max(1, reader->imageCount());
        // A single frame plays once, whatever loop count the file gives.
        timesPlayed = claimedFrames > 1 ? playsFromLoopCount(reader->loopCount()) : 1;
    }
    read = 0;
    ended = false;
}

bool AnimationReader::next(Frame &frame)
{
    if (ended || !reader)
        return false;
    QImage picture = reader->read();
    if (!picture.isNull())
        picture = PictureFile::toWorkingFormat(std::move(picture), &reason);
    if (picture.isNull()) {
        ended = true;
        if (read == 0) {
            // The reader's own reason, or the size when that is what stopped it.
            QString problem;
            // Reads the whole picture again through PictureFile to learn its own reason, such as a
            // size past the limit; when it gives none, the reader's error string is used.
            if (fileName.isEmpty())
                PictureFile::fromData(data, &problem);
            else
                PictureFile::read(fileName, &problem);
            reason = problem.isEmpty() ? reader->errorString() : problem;
        } else {
            // A later frame that fails only ends the animation; the frames read before it are kept
            // and give no problem.
            reason.clear();
        }
        return false;
    }
    frame.picture = std::move(picture);
    // A negative delay is taken as 0.
    frame.delayMs = std::max(0, reader->nextImageDelay());
    ++read;
    return true;
}

void AnimationReader::rewind()
{
    if (reader)
        aim();
}

int AnimationReader::countReadable()
{
    Frame frame;
    // Each frame's memory is let go at once, so counting holds no more than one frame.
    while (next(frame))
        frame.picture = QImage();
    // `read` is taken before rewind(), which sets it back to 0.
    const int count = read;
    rewind();
    return count;
}
