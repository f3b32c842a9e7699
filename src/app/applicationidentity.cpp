#include "applicationidentity.h"

#include "projectidentity.h"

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
    return availableStyles.contains(preferred, Qt::CaseInsensitive) ? preferred
                                                                    : QStringLiteral("Fusion");
}

QString installedReadme()
{
    return QString::fromUtf8(RUNEPRINT_INSTALLED_README);
}

} // namespace ApplicationIdentity
