#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QIODevice;
class QSaveFile;

// Writes results to files, or to standard output for the path "-". A file is written whole
// under a temporary name and only then takes the place of any file of the same name, so a
// failed or stopped write leaves no part of a result behind and an older file as it was.
// Pictures go through QImageWriter in the format asked for, at its default quality; texts are
// UTF-8 without a byte-order mark, line ends as they are.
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

    // Asked just before a written file takes its place; true leaves it out.
    void setStopCheck(std::function<bool()> stopRequested);

    // A null picture is not written.
    Outcome writePicture(const QImage &picture, const QByteArray &format, const QString &path);
    Outcome writeText(const QString &text, const QString &path);

    // The picture format that a file name's suffix names, in lower case: "png", "jpg", ...
    static QByteArray formatOf(const QString &fileName);

private:
    Outcome commit(QSaveFile &file) const;
    Outcome toStandardOutput(const QByteArray &bytes) const;
    bool stopped() const { return stopRequested && stopRequested(); }

    QIODevice *standardOutput;
    std::function<bool()> stopRequested;
};
