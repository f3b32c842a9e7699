// SPDX-License-Identifier: GPL-3.0-or-later
#include "testpages.h"

#include <QStringList>

namespace TestPages {

QString head(const QString &background, int htmlSize)
{
    // %1 fills both the body's and the table row's bgcolor; the arg() calls run in order,
    // background then size.
    return QStringLiteral(
               "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html>\n"
               "<head>\n"
               "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
               "<title>Runeprint</title>\n"
               "</head>\n"
               "<body bgcolor=%1 text=white><center><table align=\"center\" cellpadding=\"10\">\n"
               "<tr bgcolor=\"%1\"><td>\n"
               "\n"
               "<!-- IMAGE BEGINS HERE -->\n"
               "<font size=%2>\n"
               "<pre>")
        .arg(background)
        .arg(htmlSize);
}

QString tail()
{
    return QStringLiteral("</pre>\n</font>\n<!-- IMAGE ENDS HERE -->\n\n"
                          "</td></tr></table></body></html>");
}

QString errorPage(const QString &background, int htmlSize, const QString &error)
{
    // Ends without the "</font>" and "IMAGE ENDS" parts of tail(), so cells() on an error page
    // gives an empty list.
    return head(background, htmlSize) + error +
           QStringLiteral("</pre>\n</td></tr></table></body></html>");
}

QList<QList<Cell>> cells(const QString &page)
{
    // When "<pre>" is missing, indexOf gives -1 and start becomes 4, which the check below turns
    // away.
    const qsizetype start = page.indexOf(QLatin1String("<pre>")) + 5;
    const qsizetype end = page.lastIndexOf(QLatin1String("</pre>\n</font>\n<!-- IMAGE ENDS"));
    if (start < 5 || end < start)
        return {};
    const QLatin1String open("<font color="), close("</font>"), runStart("</font><font color=");
    QList<QList<Cell>> rows;
    QStringList lines = page.mid(start, end - start).split(QLatin1Char('\n'));
    // The rows end in a line feed, so split() leaves an empty last piece; with no rows at all only
    // that piece exists and the result is empty.
    lines.removeLast(); // after the last row's line feed
    for (const QString &line : lines) {
        if (!line.startsWith(open) || !line.endsWith(close))
            return {};
        // After the outer "<font color=" and "</font>" are cut off, the line splits at each
        // "</font><font color="; the piece before the first split must be empty.
        QStringList runs =
            line.mid(open.size(), line.size() - open.size() - close.size()).split(runStart);
        if (runs.isEmpty() || !runs.takeFirst().isEmpty())
            return {};
        QList<Cell> row;
        for (const QString &run : runs) {
            // A run is 7 colour characters, ">" and the text: "#ff0000>a&lt;b" gives cells
            // (#ff0000, a), (#ff0000, <), (#ff0000, b).
            QString text = run.mid(8);
            // "&amp;" is undone last, so "&amp;lt;" becomes "&lt;" and not "<".
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            // toUcs4 makes a character outside the BMP one cell, not two.
            for (const uint character : text.toUcs4())
                row.append(Cell{run.left(7), char32_t(character)});
        }
        rows.append(row);
    }
    return rows;
}

} // namespace TestPages
