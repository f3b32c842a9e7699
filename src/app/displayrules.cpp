// SPDX-License-Identifier: GPL-3.0-or-later
#include "displayrules.h"

#include <QCoreApplication>

namespace DisplayRules {

QSize previewSize(const QSize &picture)
{
    // An empty size (either side zero or negative) returns at once, which also keeps the divisions
    // below from dividing by a zero height or width.
    if (picture.isEmpty())
        return {};
    // The product is taken in 64 bits so that large pictures cannot overflow an int. For a 400x300
    // picture this gives 2000*400/300 = 2666, wider than 175, so the other branch gives 175 by
    // 175*300/400 = 131.
    const qint64 widthAtFullHeight = qint64(previewHeight) * picture.width() / picture.height();
    const QSize size =
        widthAtFullHeight <= previewWidth
            ? QSize(int(widthAtFullHeight), previewHeight)
            : QSize(previewWidth, int(qint64(previewWidth) * picture.height() / picture.width()));
    // A very wide picture can truncate a side to zero. For example, 100000x10 gives a height of
    // 175*10/100000 = 0, which is raised to 1 here.
    return size.expandedTo(QSize(1, 1));
}

QString windowTitle(const QString &name, const QString &version, std::optional<QSize> resultSize)
{
    QString title = name + QStringLiteral(" v") + version;
    if (resultSize) {
        title += QCoreApplication::translate("RuneprintConverter", " - %1x%2 pixels")
                     .arg(resultSize->width())
                     .arg(resultSize->height());
    }
    return title;
}

} // namespace DisplayRules
