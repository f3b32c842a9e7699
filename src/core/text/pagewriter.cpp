// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagewriter.h"

#include "cellcharacters.h"
#include "charactersupply.h"
#include "convertersettings.h"
#include "gridrules.h"

#include <QCoreApplication>
#include <QVarLengthArray>

#include <algorithm>

static QString translated(const char *text)
{
    return QCoreApplication::translate("HtmlConverter", text);
}

static QString tail()
{
    return translated("</pre>\n</font>\n<!-- IMAGE ENDS HERE -->\n\n"
                      "</td></tr></table></body></html>");
}

// Writes "#rrggbb" of the pixel's red, green and blue; returns the position after it.
static QChar *writeColourName(QChar *out, QRgb pixel)
{
    static constexpr char digits[] = "0123456789abcdef";
    const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    *out++ = QLatin1Char('#');
    for (const int channel : channels) {
        *out++ = QLatin1Char(digits[channel >> 4]);
        *out++ = QLatin1Char(digits[channel & 15]);
    }
    return out;
}

// The character as the page writes it: the four characters with a meaning in HTML as
// entities, all else as is.
static QLatin1String entity(char32_t character)
{
    switch (character) {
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

static QChar *writeLatin1(QChar *out, QLatin1String text)
{
    return std::copy(text.begin(), text.end(), out);
}

// The character as the page holds it: its entity, or its UTF-16 units.
static QChar *writeCharacter(QChar *out, char32_t character)
{
    const QLatin1String escaped = entity(character);
    if (!escaped.isEmpty())
        return writeLatin1(out, escaped);
    if (character > 0xffff) {
        *out++ = QChar::highSurrogate(character);
        *out++ = QChar::lowSurrogate(character);
        return out;
    }
    *out++ = QChar(char16_t(character));
    return out;
}

// Colour runs in the grid: a row's first cell starts one, and so does every cell whose pixel
// differs from the one before it. `words` holds the pixels as QImage::pixel() gives them.
static qint64 countRuns(const QImage &words)
{
    qint64 runs = 0;
    for (int row = 0; row < words.height(); ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(words.constScanLine(row));
        runs += words.width() > 0 ? 1 : 0;
        for (int column = 1; column < words.width(); ++column)
            runs += pixels[column] != pixels[column - 1] ? 1 : 0;
    }
    return runs;
}

// The UTF-16 units a character takes on the page.
static qsizetype pageLength(char32_t character)
{
    const QLatin1String escaped = entity(character);
    return escaped.isEmpty() ? CellCharacters::utf16Length(character) : escaped.size();
}

// How many units more than one per cell the next `columns` x `rows` characters of the supply
// take on the page (entities, surrogate pairs), found on a copy so that the supply itself
// does not move.
static qint64 extraLength(const CharacterSupply &supply, int columns, int rows)
{
    const QList<char32_t> alphabet = supply.alphabet();
    if (std::all_of(alphabet.begin(), alphabet.end(),
                    [](char32_t character) { return pageLength(character) == 1; }))
        return 0;
    CharacterSupply ahead = supply;
    QVarLengthArray<char32_t, 1024> row(columns);
    qint64 extra = 0;
    for (int y = 0; y < rows; ++y) {
        ahead.take(row.data(), columns);
        for (const char32_t character : row)
            extra += pageLength(character) - 1;
    }
    return extra;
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

QString PageWriter::errorPage(const ConverterSettings &settings, ConversionError error)
{
    const QString page = head(settings.background, settings.fontsize);
    switch (error) {
    case ConversionError::NoImage:
        return page + translated("ERROR: NO IMAGE DATA</pre>\n</td></tr></table></body></html>");
    case ConversionError::EmptyGrid:
        return page + translated("ERROR: IMAGE TOO SMALL</pre>\n</td></tr></table></body></html>");
    default:
        return page + translated("ERROR: IMAGE TOO LARGE</pre>\n</td></tr></table></body></html>");
    }
}

PageGrid PageWriter::grid(const QImage *source, const ConverterSettings &settings)
{
    if (!source || source->isNull())
        return {QImage(), ConversionError::NoImage};
    const qint64 rows = GridRules::pageRows(source->width(), source->height(), settings.width);
    // Refused before any memory is taken for it.
    const ConversionError error = GridRules::textGridError(settings.width, rows);
    if (error != ConversionError::None)
        return {QImage(), error};
    const QImage grid =
        GridRules::scaleGrid(*source, settings.width, rows, Qt::SmoothTransformation);
    if (grid.isNull())
        return {QImage(), ConversionError::TooManyCharacters};
    return {GridRules::pixelWords(grid), ConversionError::None};
}

QString PageWriter::write(const PageGrid &grid, const ConverterSettings &settings,
                          CharacterSupply &supply, const Progress &progress)
{
    if (grid.error != ConversionError::None)
        return errorPage(settings, grid.error);
    const QImage &words = grid.words;
    QString page = head(settings.background, settings.fontsize);

    const int columns = words.width();
    const int rows = words.height();
    progress.start(columns, rows);

    static constexpr QLatin1String rowStart("<font color=");
    static constexpr QLatin1String rowEnd("</font>\n");
    static constexpr QLatin1String runStart("</font><font color=");
    constexpr qsizetype runLength = runStart.size() + 8; // and "#rrggbb>"
    const QString pageTail = tail();
    // The page is as long as this, to the character: it is written in place, never grown.
    const qsizetype headLength = page.size();
    const qsizetype length = headLength + qsizetype(rows) * (rowStart.size() + rowEnd.size()) +
                             countRuns(words) * runLength + qsizetype(columns) * rows +
                             extraLength(supply, columns, rows) + pageTail.size();
    page.reserve(length);
    page.resize(length);

    QChar *out = page.data() + headLength;
    QVarLengthArray<char32_t, 1024> characters(columns);
    for (int row = 0; row < rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(words.constScanLine(row));
        supply.take(characters.data(), columns);
        out = writeLatin1(out, rowStart);
        for (int column = 0; column < columns; ++column) {
            if (column == 0 || pixels[column] != pixels[column - 1]) {
                out = writeLatin1(out, runStart);
                out = writeColourName(out, pixels[column]);
                *out++ = QLatin1Char('>');
            }
            out = writeCharacter(out, characters[column]);
        }
        out = writeLatin1(out, rowEnd);
        if (!progress.stepDone(row + 1)) {
            page.truncate(out - page.constData());
            return page;
        }
    }
    std::copy(pageTail.begin(), pageTail.end(), out);
    Q_ASSERT(out + pageTail.size() == page.data() + page.size());
    return page;
}
