// SPDX-License-Identifier: GPL-3.0-or-later
#include "svgwriter.h"

#include "cellcharacters.h"
#include "charactersupply.h"
#include "gridrules.h"
#include "pictureplan.h"

#include <QBuffer>
#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QRawFont>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// A number with at most `decimals` decimals, without trailing zeros.
QString number(double value, int decimals = 2)
{
    QString text = QString::number(value, 'f', decimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The pen's colour: the cell's pixel, opaque.
QRgb penOf(QRgb pixel)
{
    return pixel | 0xff000000u;
}

// XML 1.0 cannot hold most control characters, lone surrogates, U+FFFE and U+FFFF, not even as
// references: they stand as U+FFFD. The three characters with a meaning in XML are entities;
// tab, CR and LF are references, since a parser would fold CR LF into one character and a cell
// would be lost.
void appendCharacter(QString &text, char32_t character)
{
    switch (character) {
    case U'<':
        text += QLatin1String("&lt;");
        return;
    case U'>':
        text += QLatin1String("&gt;");
        return;
    case U'&':
        text += QLatin1String("&amp;");
        return;
    case U'\t':
        text += QLatin1String("&#9;");
        return;
    case U'\n':
        text += QLatin1String("&#10;");
        return;
    case U'\r':
        text += QLatin1String("&#13;");
        return;
    default:
        break;
    }
    const bool allowed = (character >= 0x20 && character < 0xd800) ||
                         (character >= 0xe000 && character < 0xfffe) || character > 0xffff;
    text += CellCharacters::toString(allowed ? character : char32_t(0xfffd));
}

// Characters that draw nothing of their own or act on their neighbours: marks, format
// characters (joiners, zero-width spaces, bidi controls), controls and line separators. In a
// piece of text with others, renderers join them to a cluster and lose the positions that
// follow, or reorder the rest of the row, so each stands in a piece of its own.
bool standsAlone(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The cell font's size in the SVG's pixels.
double fontPixels(const PicturePlan &plan)
{
    return plan.cell.font().pointSizeF() * plan.cell.dpi() / 72.0;
}

// The letter spacing makes the font's advance the cell's width, for renderers that take only the
// first of a piece's x positions and set the rest by their advances.
QString header(const PicturePlan &plan, double letterSpacing)
{
    const QString width = QString::number(plan.size.width());
    const QString height = QString::number(plan.size.height());
    const QColor background = plan.background.toRgb();
    const QString opacity =
        background.alpha() == 255
            ? QString()
            : QStringLiteral(" fill-opacity=\"%1\"").arg(number(background.alphaF()));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
                          "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                          "<title>Runeprint</title>\n"
                          "<rect width=\"%1\" height=\"%2\" fill=\"%3\"%4/>\n"
                          "<g font-family=\"'Courier New', 'Liberation Mono', monospace\" "
                          "font-size=\"%5\" letter-spacing=\"%6\" xml:space=\"preserve\" "
                          "direction=\"ltr\">\n")
        .arg(width, height, background.name(), opacity, number(fontPixels(plan)),
             number(letterSpacing, 5));
}

// Where the painter puts characters in their cells: each centred on its own advance, as
// drawText(cell, Qt::AlignCenter) centres it, the line of text centred in the cell.
class Placement
{
public:
    explicit Placement(const PicturePlan &plan)
        : plan(plan), metrics(plan.cell.font(), device(plan)),
          outlines(QRawFont::fromFont(plan.cell.font()))
    {
        outlines.setPixelSize(fontPixels(plan));
        step = outlineAdvance(U'M');
    }

    // What the advance of the font's characters lacks of the cell's width, by the font's
    // outlines at the SVG's font size, as renderers scale them, not by the advances of the
    // painter's font, whose size is whole pixels.
    double letterSpacing() const { return plan.cell.width() - step; }

    // Whether the character advances as the font's own characters do: a wider one from a
    // fallback font, or one that takes no room, would move all that follow it in the piece.
    bool keepsStep(char32_t character)
    {
        auto found = steps.constFind(character);
        if (found == steps.constEnd())
            found = steps.insert(character, qAbs(outlineAdvance(character) - step) < 0.001);
        return *found;
    }

    double baseline() const
    {
        return (plan.cell.height() - metrics.height()) / 2 + metrics.ascent();
    }

    double left(int column, char32_t character)
    {
        return plan.cellRect(column, 0).left() + (plan.cell.width() - advance(character)) / 2;
    }

private:
    double advance(char32_t character)
    {
        auto found = advances.constFind(character);
        if (found == advances.constEnd())
            found = advances.insert(character,
                                    metrics.horizontalAdvance(CellCharacters::toString(character)));
        return *found;
    }

    // The character's advance in the font itself; -1 for one the font has no glyph for.
    double outlineAdvance(char32_t character) const
    {
        const QList<quint32> glyphs =
            outlines.glyphIndexesForString(CellCharacters::toString(character));
        if (glyphs.size() != 1 || glyphs[0] == 0)
            return -1;
        QPointF advance;
        outlines.advancesForGlyphIndexes(glyphs.constData(), &advance, 1,
                                         QRawFont::UseDesignMetrics);
        return advance.x();
    }

    static const QImage *device(const PicturePlan &plan)
    {
        static thread_local QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = CellMetrics::dotsPerMeter(plan.cell.dpi());
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return &image;
    }

    const PicturePlan &plan;
    QFontMetricsF metrics;
    QRawFont outlines;
    QHash<char32_t, double> advances;
    QHash<char32_t, bool> steps;
    double step = 0;
};

// The x of each character from `start` to `end`, separated by spaces.
void appendPositions(QString &svg, Placement &placement, const char32_t *characters, int start,
                     int end)
{
    for (int column = start; column < end; ++column) {
        if (column > start)
            svg += QLatin1Char(' ');
        svg += number(placement.left(column, characters[column]));
    }
}

// The colours of a row's cells as a PNG picture one pixel high and as wide as the row, each
// cell's colour as wide as the cell, in base64.
QByteArray rowColours(const QRgb *pixels, int columns, int cellWidth)
{
    QImage strip(columns * cellWidth, 1, QImage::Format_RGB32);
    auto *line = reinterpret_cast<QRgb *>(strip.scanLine(0));
    for (int column = 0; column < columns; ++column)
        std::fill_n(line + column * cellWidth, cellWidth, penOf(pixels[column]));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(strip);
    return png.toBase64();
}

// The paint of a row's characters: its one colour, or, where the colours change, a pattern of
// the row's colours, one pixel high, repeated down the row's band of cells, so that every glyph
// takes its cell's colour. The picture is not scaled, so no renderer blends the colours of
// neighbouring cells. One text element per row and one pattern for it keep the element count to
// a few per row, where a piece of text for each run of colour gave a photograph's runeprint
// more elements than renderers load; a pattern per row, not one for the whole picture, keeps
// what a renderer paints a text element with small.
QString rowFill(QString &svg, const QRgb *pixels, int columns, int row, const QRect &band)
{
    const QRgb first = penOf(pixels[0]);
    if (std::all_of(pixels, pixels + columns,
                    [first](QRgb pixel) { return penOf(pixel) == first; }))
        return QColor(first).name();
    const QString id = QStringLiteral("row%1").arg(row);
    svg += QStringLiteral("<pattern id=\"%1\" patternUnits=\"userSpaceOnUse\" x=\"%2\" y=\"%3\" "
                          "width=\"%4\" height=\"1\"><image width=\"%4\" height=\"1\" "
                          "xlink:href=\"data:image/png;base64,")
               .arg(id)
               .arg(band.left())
               .arg(band.top())
               .arg(band.width());
    svg += QLatin1String(rowColours(pixels, columns, band.width() / columns));
    svg += QLatin1String("\"/></pattern>\n");
    return QStringLiteral("url(#%1)").arg(id);
}

} // namespace

double SvgWriter::baseline(const PicturePlan &plan)
{
    return Placement(plan).baseline();
}

QString SvgWriter::write(const PicturePlan &plan, CharacterSupply &supply, const Progress &progress)
{
    Placement placement(plan);
    QString svg = header(plan, placement.letterSpacing());
    const QImage colours = GridRules::pixelWords(plan.grid);
    const double rise = placement.baseline();
    progress.start(plan.columns, plan.rows);
    QVarLengthArray<char32_t, 1024> characters(plan.columns);
    for (int row = 0; row < plan.rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(colours.constScanLine(row));
        supply.take(characters.data(), plan.columns);
        const QRect band = plan.cellRect(0, row).united(plan.cellRect(plan.columns - 1, row));
        const QString fill = rowFill(svg, pixels, plan.columns, row, band);
        svg += QStringLiteral("<text y=\"%1\" fill=\"%2\" unicode-bidi=\"bidi-override\"")
                   .arg(number(band.top() + rise), fill);
        // Pieces of text, each with the x of every character it holds. Renderers that take
        // only a piece's first x set the rest by the letter spacing, so a character that
        // would not advance by it, or that acts on its neighbours, stands alone, and the piece
        // after it starts at its own place. An x on the text element itself is not snapped to
        // the pixel grid as a piece's is, so even a row of one piece has its text in a tspan.
        const auto alone = [&placement](char32_t character) {
            return standsAlone(character) || !placement.keepsStep(character);
        };
        svg += QLatin1Char('>');
        for (int start = 0; start < plan.columns;) {
            int end = start + 1;
            if (!alone(characters[start])) {
                while (end < plan.columns && !alone(characters[end]))
                    ++end;
            }
            svg += QLatin1String("<tspan x=\"");
            appendPositions(svg, placement, characters.constData(), start, end);
            svg += QLatin1String("\">");
            for (int column = start; column < end; ++column)
                appendCharacter(svg, characters[column]);
            svg += QLatin1String("</tspan>");
            start = end;
        }
        svg += QLatin1String("</text>\n");
        if (!progress.stepDone(row + 1))
            return svg;
    }
    return svg + QLatin1String("</g>\n</svg>\n");
}
