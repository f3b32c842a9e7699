#pragma once

#include <QString>

class QImage;

// Writing the results to files. A file is written whole under a temporary name and only then
// takes the place of any file of the same name, so a failed save leaves that file as it was.
namespace OutputFiles {

// Writes `picture` in the format that the suffix of `fileName` names (case-insensitive).
// Fails for a null picture, a suffix with no picture writer, and any file error.
bool writePicture(const QImage &picture, const QString &fileName);

struct TextResult
{
    enum Outcome
    {
        Written,
        NotOpened,
        NotWritten
    };
    Outcome outcome = Written;
    QString reason; // the system's reason when the file could not be opened
};

// Writes `text` as UTF-8 without a byte-order mark, line breaks unchanged.
TextResult writeText(const QString &text, const QString &fileName);

} // namespace OutputFiles
