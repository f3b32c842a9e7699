/*
 * Builds the runeprint's HTML page. It writes a head carrying the background colour and font size,
 * then scales the picture to a grid with settings.width columns and writes each grid row as one
 * line of characters taken in order from the supply. A font tag with a new colour opens only where
 * a cell's pixel differs from the one before it. A missing picture, or one that gives no grid,
 * yields the head and an error line, and progress is never started. Memory for the page is
 * reserved up front from a count of colour runs and the longest escape among the characters.
 */
#include "pagewriter.h"

#include "charactersupply.h"
#include "convertersettings.h"
#include "gridrules.h"

#include <QCoreApplication>

static QString translated(const char *text)
{
    return QCoreApplication::translate("HtmlConverter", text);
}

static QString tail()
{
    return translated("</pre>\n</font>\n<!-- IMAGE ENDS HERE -->\n\n"
                      "</td></tr></table></body></html>");
}

// Writes "#rrggbb" of the pixel's red, green and blue into `out`, which has room for 7.
static void writeColourName(QChar *out, QRgb pixel)
{
    // Each channel is 0 to 255, so >> 4 and & 15 both index within the 16 digits. Example: the
    // pixel (255, 128, 0) gives "#ff8000".
    static constexpr char digits[] = "0123456789abcdef";
    const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    *out++ = QLatin1Char('#');
    for (const int channel : channels) {
        *out++ = QLatin1Char(digits[channel >> 4]);
        *out++ = QLatin1Char(digits[channel & 15]);
    }
}

// The character as the page writes it: the four characters with a meaning in HTML as
// entities, all else as is.
static QLatin1String entity(QChar character)
{
    // Every other character gives an empty string, and write() takes that to mean the character
    // goes into the page as is.
    switch (character.unicode()) {
    case '<':
        return QLatin1String("&lt;");
    case '>':
        return QLatin1String("&gt;");
    case '&':
        return QLatin1String("&amp;");
    case '"':
        return QLatin1String("&quot;");
    default:
        return QLatin1String();
    }
}

// Colour runs in the grid: a row's first cell starts one, and so does every cell whose pixel
// differs from the one before it.
static qint64 countRuns(const QImage &grid)
{
    // Must pick runs exactly as the loop in write() does, because this count sizes the reservation
    // for the run tags. Example: a row of red, red, blue has 2 runs.
    qint64 runs = 0;
    for (int row = 0; row < grid.height(); ++row) {
        // Reset for each row; the column == 0 test still starts a run at a first cell whose pixel
        // happens to equal this 0.
        QRgb previous = 0;
        for (int column = 0; column < grid.width(); ++column) {
            const QRgb pixel = grid.pixel(column, row);
            if (column == 0 || pixel != previous)
                ++runs;
            previous = pixel;
        }
    }
    return runs;
}

static qsizetype longestEscape(const QString &characters)
{
    // Starts at 1, the length of a character written as is. Example: the characters "a&" give 5,
    // for "&amp;".
    qsizetype longest = 1;
    for (const QChar character : characters)
        longest = qMax(longest, entity(character).size());
    return longest;
}

int PageWriter::htmlFontSize(int fontsize)
{
    switch (fontsize) {
    case 8:
        return 2;
    case 12:
        return 4;
    case 16:
        return 6;
    default:
        return 1;
    }
}

QString PageWriter::head(const QColor &background, int fontsize)
{
    QChar name[7];
    writeColourName(name, background.toRgb().rgb());
    // The template goes through translate too. Both %1 marks take the colour name from the first
    // arg(), and %2 takes the HTML font size.
    return translated(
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
        .arg(QString(name, 7))
        .arg(htmlFontSize(fontsize));
}

QString PageWriter::write(const QImage *source, const ConverterSettings &settings,
                          CharacterSupply &supply, const ConversionProgress &progress)
{
    QString page = head(settings.background, settings.fontsize);
    // This error page closes with its own markup instead of tail(). No progress is started, so no
    // dialog appears.
    if (!source || source->isNull())
        return page + translated("ERROR: NO IMAGE DATA</pre>\n</td></tr></table></body></html>");

    const QImage grid =
        GridRules::scaleGrid(*source, settings.width,
                             GridRules::pageRows(source->width(), source->height(), settings.width),
                             Qt::SmoothTransformation);
    if (grid.isNull())
        return page + translated("ERROR: IMAGE TOO SMALL</pre>\n</td></tr></table></body></html>");

    const int columns = grid.width();
    const int rows = grid.height();
    progress.start(columns, rows);

    static constexpr QLatin1String rowStart("<font color=");
    static constexpr QLatin1String rowEnd("</font>\n");
    static constexpr QLatin1String runStart("</font><font color=");
    const QString pageTail = tail();
    page.reserve(page.size() + qsizetype(rows) * (rowStart.size() + rowEnd.size()) +
                 countRuns(grid) * (runStart.size() + 8) +
                 qsizetype(columns) * rows * longestEscape(settings.characters) + pageTail.size());

    // The fixed prefix and the closing '>' are set once; only the 7 colour characters between them
    // are rewritten for each run. Example: the 19-character prefix puts the colour at 19 to 25 and
    // '>' at 26.
    QChar run[runStart.size() + 8];
    std::copy(runStart.begin(), runStart.end(), run);
    run[runStart.size() + 7] = QLatin1Char('>');
    // The page reports no rows and never asks to stop, so once started it always runs to the end.
    for (int row = 0; row < rows; ++row) {
        page.append(rowStart);
        QRgb previous = 0;
        for (int column = 0; column < columns; ++column) {
            const QRgb pixel = grid.pixel(column, row);
            if (column == 0 || pixel != previous) {
                writeColourName(run + runStart.size(), pixel);
                page.append(run, runStart.size() + 8);
                previous = pixel;
            }
            // One character per cell in row order, drawn from the same supply the picture used, so
            // the page continues the sequence where the picture's cells stopped.
            const QChar character = supply.next();
            const QLatin1String escaped = entity(character);
            if (escaped.isEmpty())
                page.append(character);
            else
                page.append(escaped);
        }
        page.append(rowEnd);
    }
    page.append(pageTail);
    return page;
}
