#include "svgwriter.h"

#include "cellcharacters.h"
#include "charactersupply.h"
#include "gridrules.h"
#include "pictureplan.h"

#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QVarLengthArray>

namespace {

// A number with at most two decimals, without trailing zeros.
QString number(double value)
{
    QString text = QString::number(value, 'f', 2);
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

QString header(const PicturePlan &plan)
{
    const QString width = QString::number(plan.size.width());
    const QString height = QString::number(plan.size.height());
    const QColor background = plan.background.toRgb();
    const QString opacity =
        background.alpha() == 255
            ? QString()
            : QStringLiteral(" fill-opacity=\"%1\"").arg(number(background.alphaF()));
    const double fontPixels = plan.cell.font().pointSizeF() * plan.cell.dpi() / 72.0;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                          "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                          "<title>Runeprint</title>\n"
                          "<rect width=\"%1\" height=\"%2\" fill=\"%3\"%4/>\n"
                          "<g font-family=\"'Courier New', 'Liberation Mono', monospace\" "
                          "font-size=\"%5\" xml:space=\"preserve\">\n")
        .arg(width, height, background.name(), opacity, number(fontPixels));
}

// Where the painter puts characters in their cells: each centred on its own advance, as
// drawText(cell, Qt::AlignCenter) centres it, the line of text centred in the cell.
class Placement
{
public:
    explicit Placement(const PicturePlan &plan)
        : plan(plan), metrics(plan.cell.font(), device(plan))
    {
    }

    double baseline() const
    {
        return (plan.cell.height() - metrics.height()) / 2 + metrics.ascent();
    }

    double left(int column, char32_t character)
    {
        auto found = offsets.constFind(character);
        if (found == offsets.constEnd()) {
            const double advance = metrics.horizontalAdvance(CellCharacters::toString(character));
            found = offsets.insert(character, (plan.cell.width() - advance) / 2);
        }
        return plan.cellRect(column, 0).left() + *found;
    }

private:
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
    QHash<char32_t, double> offsets;
};

} // namespace

double SvgWriter::baseline(const PicturePlan &plan)
{
    return Placement(plan).baseline();
}

QString SvgWriter::write(const PicturePlan &plan, CharacterSupply &supply, const Progress &progress)
{
    QString svg = header(plan);
    const QImage colours = GridRules::pixelWords(plan.grid);
    Placement placement(plan);
    const double rise = placement.baseline();
    progress.start(plan.columns, plan.rows);
    QVarLengthArray<char32_t, 1024> characters(plan.columns);
    for (int row = 0; row < plan.rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(colours.constScanLine(row));
        supply.take(characters.data(), plan.columns);
        svg += QStringLiteral("<text y=\"%1\" direction=\"ltr\" unicode-bidi=\"bidi-override\">")
                   .arg(number(plan.cellRect(0, row).top() + rise));
        for (int start = 0; start < plan.columns;) {
            int end = start + 1;
            if (!standsAlone(characters[start])) {
                while (end < plan.columns && !standsAlone(characters[end]) &&
                       penOf(pixels[end]) == penOf(pixels[start]))
                    ++end;
            }
            svg += QLatin1String("<tspan x=\"");
            for (int column = start; column < end; ++column) {
                if (column > start)
                    svg += QLatin1Char(' ');
                svg += number(placement.left(column, characters[column]));
            }
            svg += QStringLiteral("\" fill=\"%1\">").arg(QColor(penOf(pixels[start])).name());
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
