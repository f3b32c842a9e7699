#include "applicationidentity.h"

#include <QCoreApplication>
#include <QString>

namespace ApplicationIdentity {

void apply()
{
    QCoreApplication::setApplicationName(QStringLiteral("RUNEPRINT Converter"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brimble"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.11"));
}

} // namespace ApplicationIdentity
