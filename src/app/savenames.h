// SPDX-License-Identifier: GPL-3.0-or-later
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

// The name the save dialogs propose for a result with `suffix` (".png"): the picture's file name
// without its last suffix, then `suffix`; empty for a picture that came from no file.
QString proposedName(const QString &picturePath, const QString &suffix);

// Where a file dialog opens: in `lastFolder`, that of the last file opened or saved, once there
// is one; before that in the documents folder if it exists, or else in the home folder. With a
// proposed name, that name in the folder.
QString dialogStart(const QString &lastFolder, const QString &documents,
                    const QString &proposed = QString());

} // namespace SaveNames
