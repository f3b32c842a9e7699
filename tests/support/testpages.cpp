#include "testpages.h"

namespace TestPages {

QString head(const QString &background, int htmlSize)
{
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
    return head(background, htmlSize) + error +
           QStringLiteral("</pre>\n</td></tr></table></body></html>");
}

} // namespace TestPages
