// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "owndescriptors.h"
#include "progress.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

class QImage;
class QIODevice;
class ReplacingFile;

// Writes results to files, or to standard output for the path "-".
//
// A regular file is written whole under a temporary name and only then takes the place of any
// file of that name, so a failed or stopped write leaves no part of a result behind and an
// older file as it was. A name of one of the program's own open streams (/dev/stdout,
// /dev/fd/3, the log that standard output appends to) is written where that stream stands, as
// "-" is, and a target that exists and is not a regular file (a FIFO, a device) is written
// directly; neither is replaced. A live symbolic link is written through, a dangling one
// refused. Pictures are written in the format
// asked for, JPEG at Qt's default quality; texts are UTF-8 without a byte-order mark, line
// ends as they are. Every failure carries the system's reason where there is one. The progress
// of a write is asked whether to stop within every band of lines or piece of text and once more
// just before a written file takes its place; a stop leaves the result out.
class ResultWriter
{
public:
    struct Outcome
    {
        enum Status
        {
            Written,
            NotOpened,  // the file could not be opened for writing
            NotWritten, // the encoder, a write or the final rename failed
            Stopped,    // the progress asked to leave the result out
        };
        Status status = Written;
        QString reason; // why, for NotOpened and NotWritten

        bool written() const { return status == Written; }
    };

    // `standardOutput` takes the results bound for "-"; it is open for writing.
    explicit ResultWriter(QIODevice *standardOutput = nullptr);

    // Where no new file can be made beside an existing one (a folder that is not writable,
    // holding a writable file), writes that file in place instead of failing.
    void setDirectWriteFallback(bool enabled);

    // A null picture is not written. PNG and BMP are written by the program's own writers, a
    // band of lines at a time, other formats through QImageWriter. The progress counts the
    // lines (PNG and BMP) or the pieces of the text written.
    Outcome writePicture(const QImage &picture, const QByteArray &format, const QString &path,
                         const Progress &progress = {});
    Outcome writeText(const QString &text, const QString &path, const Progress &progress = {});

    // Makes the next frame of an animation and its delay in milliseconds. False ends the
    // animation unwritten (a stop or a failure, which the caller knows of); a null frame with
    // true ends it early, with the frames made so far.
    using NextFrame = std::function<bool(QImage &frame, int &delayMs)>;

    // Writes an animated PNG (ApngWriter) of up to `frameCount` frames of `frameSize`, asking
    // nextFrame for each just before it is written, so that one frame at a time is in memory.
    // The progress counts the frames written (started with 1 and the frame count) and is
    // asked whether to stop within every band of a frame's lines. An animation that ends
    // early needs a target that can seek (not a pipe), to correct the count it announced.
    Outcome writeAnimatedPng(const QString &path, QSize frameSize, bool withAlpha, int frameCount,
                             int loops, const NextFrame &nextFrame, const Progress &progress = {});

private:
    template <typename Write>
    Outcome writeTo(const QString &path, const Progress &progress, const Write &write);
    template <typename Write>
    Outcome writeInPlace(const OwnDescriptors::Found &own, const Write &write);
    static Outcome commit(ReplacingFile &file, const Progress &progress);

    QIODevice *standardOutput;
    bool directWriteFallback = false;
};
