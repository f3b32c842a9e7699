#pragma once

#include <QString>

// The file names that the save commands write to: the name the user typed, completed with a
// suffix when it has none the program writes.
namespace SaveNames {

// `name` if it ends (in any case) in ".bmp", ".jpg", ".jpeg" or ".png"; otherwise `name`, a dot
// and the first three letters of the selected dialog filter in lower case (".bmp", ".jpg",
// ".png", or ".all" for "All (*)", for which no picture writer exists).
QString completePictureName(const QString &name, const QString &selectedFilter);

// `name` if it ends (in any case) in ".html" or ".htm"; otherwise `name` with ".html" added.
QString completeHtmlName(const QString &name);

// The save dialog's filters for the picture: one per format the picture is saved in, as
// Choices::pictureFormats lists them, then "All (*)".
QString pictureFilters();

} // namespace SaveNames
