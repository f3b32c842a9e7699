#include "applicationidentity.h"

#include "runeprintversion.h"

#include <QCoreApplication>

namespace ApplicationIdentity {

void apply()
{
    QCoreApplication::setApplicationName(QStringLiteral("RUNEPRINT Converter"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brimble"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUNEPRINT_VERSION));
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
