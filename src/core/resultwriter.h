#pragma once

#include "conversionprogress.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QIODevice;
class QSaveFile;

// Writes results to files, or to standard output for the path "-".
//
// A regular file is written whole under a temporary name and only then takes the place of any
// file of that name, so a failed or stopped write leaves no part of a result behind and an
// older file as it was. A target that exists and is not a regular file (a FIFO, a device,
// /dev/stdout) is written directly and never replaced. Pictures are written in the format
// asked for, JPEG at Qt's default quality; texts are UTF-8 without a byte-order mark, line
// ends as they are. Every failure carries the system's reason where there is one, and a stop
// asked for while a result is written ends it within a band of lines or a piece of text.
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
            Stopped,    // the stop check asked to leave the result out
        };
        Status status = Written;
        QString reason; // why, for NotOpened and NotWritten

        bool written() const { return status == Written; }
    };

    // `standardOutput` takes the results bound for "-"; it is open for writing.
    explicit ResultWriter(QIODevice *standardOutput = nullptr);

    // Asked while a result is written and just before a written file takes its place; true
    // leaves the result out.
    void setStopCheck(std::function<bool()> stopRequested);

    // Where no new file can be made beside an existing one (a folder that is not writable,
    // holding a writable file), writes that file in place instead of failing.
    void setDirectWriteFallback(bool enabled);

    // A null picture is not written. PNG and BMP are written by the program's own writers,
    // a band of lines at a time, other formats through QImageWriter. The progress counts the
    // lines (PNG and BMP) or the pieces of the text written; returning false from it stops the
    // write as the stop check does.
    Outcome writePicture(const QImage &picture, const QByteArray &format, const QString &path,
                         const ConversionProgress &progress = {});
    Outcome writeText(const QString &text, const QString &path,
                      const ConversionProgress &progress = {});

    // The picture format that a file name's suffix names, in lower case: "png", "jpg", ...
    static QByteArray formatOf(const QString &fileName);

private:
    template <typename Write> Outcome writeTo(const QString &path, const Write &write);
    Outcome commit(QSaveFile &file) const;
    bool stopped() const { return stopRequested && stopRequested(); }

    QIODevice *standardOutput;
    std::function<bool()> stopRequested;
    bool directWriteFallback = false;
};
