// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagemarkup.h"

namespace ImageMarkup {

QString excerpt(const QString &text)
{
    if (text.size() <= shortTextLength)
        return text;

    static const QString endMarker = QStringLiteral("\n<!-- IMAGE ENDS HERE -->");
    static const QString beginMarker = QStringLiteral("<!-- IMAGE BEGINS HERE -->");

    const qsizetype end = text.indexOf(endMarker);
    const QString kept = end < 0 ? text : text.left(end);
    const qsizetype begin = kept.indexOf(beginMarker);
    if (begin < 0)
        return kept;
    // The begin marker is followed by a line break of its own, which is not part of the markup.
    return kept.mid(begin + beginMarker.size() + 1);
}

} // namespace ImageMarkup
