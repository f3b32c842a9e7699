#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;
class QIODevice;
class QSaveFile;

// Writes the results to files or to standard output (the path "-"). A file is written whole
// under a temporary name and only then takes the place of any file of the same name, so a
// failed or interrupted write leaves no part of a result behind and an older file as it was.
// The bytes are those that the window's save commands write: the picture through
// QImageWriter in its format at the writer's default quality, the texts in UTF-8 without a
// byte-order mark.
class ResultWriter
{
public:
    // `standardOutput` takes the results bound for "-"; it is open for writing.
    explicit ResultWriter(QIODevice *standardOutput);

    // Asked just before a written file takes its place; true leaves it out.
    void setStopCheck(std::function<bool()> stopRequested);

    // Each returns empty once the result is written, otherwise why it is not.
    QString writePicture(const QImage &picture, const QByteArray &format, const QString &path);
    QString writeText(const QString &text, const QString &path);

private:
    QString writeBytes(const QByteArray &bytes, const QString &path);
    QString commit(QSaveFile &file);
    QString toStandardOutput(const QByteArray &bytes);

    QIODevice *standardOutput;
    std::function<bool()> stopRequested;
};
