// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationidentity.h"

#include "projectidentity.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace ApplicationIdentity {

void apply()
{
    QCoreApplication::setApplicationName(QStringLiteral("RUNEPRINT Converter"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brimble"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUNEPRINT_VERSION));
    // Names the installed desktop entry, through which a Wayland desktop finds the window's
    // name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(RUNEPRINT_APP_ID));
}

QString styleName(const QStringList &availableStyles)
{
    const QString preferred = QStringLiteral("Cleanlooks");
    // Matches without regard to case but always returns the preferred spelling: a list holding
    // "cleanlooks" gives "Cleanlooks", and one without it gives "Fusion".
    return availableStyles.contains(preferred, Qt::CaseInsensitive) ? preferred
                                                                    : QStringLiteral("Fusion");
}

static bool inside(const QString &path, const QString &folder)
{
    const QString base = QDir::cleanPath(folder);
    const QString cleaned = QDir::cleanPath(path);
    // The added '/' keeps "/src/build2" from counting as inside "/src/build". An empty folder
    // never matches.
    return !base.isEmpty() && (cleaned == base || cleaned.startsWith(base + QLatin1Char('/')));
}

QString readmeFor(const QString &programFolder, const ReadmePlaces &places)
{
    QStringList candidates;
    if (inside(programFolder, places.buildFolder))
        candidates << places.sourceReadme;
    // For the program folder "/opt/r/bin" and the relative path "../share/README", cleanPath gives
    // "/opt/r/share/README".
    candidates << QDir::cleanPath(QDir(programFolder).filePath(places.installedFromProgram))
               << places.installedReadme;
    for (const QString &candidate : std::as_const(candidates)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // Returned even when it does not exist.
    return places.installedReadme;
}

QString readme()
{
    // canonicalFilePath() resolves links and is empty for a folder that does not exist. An empty
    // build folder makes inside() false, so the source README is skipped.
    const QFileInfo program(QCoreApplication::applicationDirPath());
    return readmeFor(program.canonicalFilePath(),
                     {QFileInfo(QStringLiteral(RUNEPRINT_BUILD_FOLDER)).canonicalFilePath(),
                      QStringLiteral(RUNEPRINT_SOURCE_README),
                      QStringLiteral(RUNEPRINT_README_FROM_PROGRAM),
                      QStringLiteral(RUNEPRINT_INSTALLED_README)});
}

} // namespace ApplicationIdentity
