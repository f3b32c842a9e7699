// SPDX-License-Identifier: GPL-3.0-or-later
#include "savenames.h"

#include "choices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace SaveNames {

// Each suffix is compared with the name in lower case, so suffixes must be listed in lower case:
// "Page.HTM" becomes "page.htm" and matches ".htm".
static bool endsWithAny(const QString &name, const QStringList &suffixes)
{
    const QString lowered = name.toLower();
    for (const QString &suffix : suffixes) {
        if (lowered.endsWith(suffix))
            return true;
    }
    return false;
}

QString completePictureName(const QString &name, const QString &selectedFilter)
{
    // A name whose suffix Choices knows as a picture format is kept as typed. For "art" with the
    // filter "PNG (*.png)", left(3) gives "PNG", and the result is "art.png".
    if (!Choices::pictureFormatOf(name).isEmpty())
        return name;
    return name + QLatin1Char('.') + selectedFilter.left(3).toLower();
}

QString pictureFilters()
{
    return QCoreApplication::translate("RuneprintConverter",
                                       "BMP (*.bmp);;JPG (*.jpg *.jpeg);;PNG (*.png);;All (*)");
}

QString completeHtmlName(const QString &name)
{
    static const QStringList known = {QStringLiteral(".html"), QStringLiteral(".htm")};
    if (endsWithAny(name, known))
        return name;
    return name + QStringLiteral(".html");
}

QString proposedName(const QString &picturePath, const QString &suffix)
{
    if (picturePath.isEmpty())
        return QString();
    // completeBaseName drops only the last suffix and the folder: "/pics/cat.old.jpg" with ".png"
    // gives "cat.old.png".
    return QFileInfo(picturePath).completeBaseName() + suffix;
}

QString dialogStart(const QString &lastFolder, const QString &documents, const QString &proposed)
{
    // A folder that does not exist would open its parent with the folder's name filled in as
    // the file name.
    QString folder = lastFolder;
    if (folder.isEmpty())
        folder =
            !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    // With a proposal, the name is joined to the folder: "/home/u" and "cat.png" give
    // "/home/u/cat.png".
    return proposed.isEmpty() ? folder : QDir(folder).filePath(proposed);
}

} // namespace SaveNames
