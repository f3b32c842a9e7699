// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <memory>

// A picture read frame by frame: the frames of an animated GIF or WebP, each as it is shown
// (composed over the frames before it), with its delay; a still picture is one frame. The same
// checks and memory limit as PictureFile::read, for each frame.
//
// A frame that does not read ends the animation with the frames read before it; only when not
// even the first frame reads is that a problem, with the reader's reason.
class AnimationReader
{
public:
    struct Frame
    {
        QImage picture; // in Format_RGB32, as the effects and the conversion take it
        int delayMs = 0;
    };

    // A picture file, once PictureFile::kindProblem() has let it through (checked here again).
    explicit AnimationReader(const QString &fileName);
    // A picture in memory, such as standard input's contents.
    explicit AnimationReader(const QByteArray &data);
    ~AnimationReader();
    AnimationReader(const AnimationReader &) = delete;
    AnimationReader &operator=(const AnimationReader &) = delete;

    // The frames the file says it has, at least 1; a damaged file may give fewer.
    int frameCount() const { return claimedFrames; }
    bool isAnimation() const { return claimedFrames > 1; }
    // How many times the animation plays; 0 for again and again until stopped.
    int plays() const { return timesPlayed; }

    // The next frame; false after the last one or at the first one that does not read.
    bool next(Frame &frame);
    // The frames read since the start.
    int framesRead() const { return read; }
    // Why the first frame did not read; empty while frames read.
    QString problem() const { return reason; }

    // Back to the first frame, the characters of what was read forgotten.
    void rewind();

    // Reads the frames to the end and counts those that read; the reader is rewound after.
    int countReadable();

    // The times an animation plays from QImageReader::loopCount(), which counts the plays
    // after the first and gives -1 for ever.
    static int playsFromLoopCount(int loopCount);

private:
    void aim();

    QString fileName;
    QByteArray data;
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader;
    int claimedFrames = 1;
    int timesPlayed = 1;
    int read = 0;
    bool ended = false;
    QString reason;
};
