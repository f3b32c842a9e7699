/*
 * Writes the grid as an SVG document rather than a raster picture. header() draws the background
 * rectangle and opens a group with the font settings. Each row then becomes a text element.
 * Neighbouring cells with the same opaque colour share one tspan, which lists an x position for
 * each character. Placement measures the font at the cell's DPI and reproduces where the raster
 * painter centres each character, caching one offset per distinct character. The supply is read
 * one row of job.columns characters at a time. If a stop comes after a row, the text built so far
 * is returned without the closing group and svg tags.
 */
#include "svgwriter.h"

#include "cellcharacters.h"
#include "charactersupply.h"
#include "gridrules.h"
#include "picturejob.h"

#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QVarLengthArray>

namespace {

// A number with at most two decimals, without trailing zeros.
QString number(double value)
{
    // Examples: 12.50 becomes "12.5", 3.00 becomes "3", and 0.333 becomes "0.33".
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
    // Alpha is dropped. For example, 0x80ff0000 becomes 0xffff0000, so cells that differ only in
    // alpha share a tspan.
    return pixel | 0xff000000u;
}

// XML 1.0 cannot hold most control characters, lone surrogates, U+FFFE and U+FFFF, not even as
// references: they stand as U+FFFD. The three characters with a meaning in XML are entities.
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
    default:
        break;
    }
    // Characters above 0xffff are allowed, so astral characters pass through unchanged; a control
    // character such as U+0001 becomes U+FFFD.
    const bool allowed = character == U'\t' || character == U'\n' || character == U'\r' ||
                         (character >= 0x20 && character < 0xd800) ||
                         (character >= 0xe000 && character < 0xfffe) || character > 0xffff;
    text += CellCharacters::toString(allowed ? character : char32_t(0xfffd));
}

QString header(const PictureJob &job)
{
    const QString width = QString::number(job.size.width());
    const QString height = QString::number(job.size.height());
    const QColor background = job.background.toRgb();
    // fill-opacity appears only for a background that is not opaque. For example, alpha 128 gives
    // alphaF of about 0.502, written as "0.5".
    const QString opacity =
        background.alpha() == 255
            ? QString()
            : QStringLiteral(" fill-opacity=\"%1\"").arg(number(background.alphaF()));
    // Points become pixels at the cell's DPI. For example, 10 pt at 96 dpi gives 13.33.
    const double fontPixels = job.cell.font().pointSizeF() * job.cell.dpi() / 72.0;
    // The viewBox equals the width and height, so one user unit is one picture pixel.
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
    // The metrics are tied to a device at the cell's DPI, so advances and heights match what the
    // painter measures.
    explicit Placement(const PictureJob &job) : job(job), metrics(job.cell.font(), device(job)) {}

    double baseline() const
    {
        // The line box is centred in the cell. For example, cell height 20, metrics height 16 and
        // ascent 12 put the baseline at 2 + 12 = 14.
        return (job.cell.height() - metrics.height()) / 2 + metrics.ascent();
    }

    double left(int column, char32_t character)
    {
        // The offset depends only on the character, so it is measured once per distinct character.
        // For example, cell width 10 and advance 8 give an offset of 1.
        auto found = offsets.constFind(character);
        if (found == offsets.constEnd()) {
            const double advance = metrics.horizontalAdvance(CellCharacters::toString(character));
            found = offsets.insert(character, (job.cell.width() - advance) / 2);
        }
        return job.cellRect(column, 0).left() + *found;
    }

private:
    static const QImage *device(const PictureJob &job)
    {
        // One image per thread, with its resolution reset for each job, so writers on different
        // threads do not share a device.
        static thread_local QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = CellMetrics::dotsPerMeter(job.cell.dpi());
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return &image;
    }

    const PictureJob &job;
    QFontMetricsF metrics;
    QHash<char32_t, double> offsets;
};

} // namespace

double SvgWriter::baseline(const PictureJob &job)
{
    return Placement(job).baseline();
}

QString SvgWriter::write(const PictureJob &job, CharacterSupply &supply,
                         const ConversionProgress &progress)
{
    QString svg = header(job);
    const QImage colours = GridRules::pixelWords(job.grid);
    Placement placement(job);
    // The baseline is the same for every row, so it is worked out once.
    const double rise = placement.baseline();
    progress.start(job.columns, job.rows);
    QVarLengthArray<char32_t, 1024> characters(job.columns);
    for (int row = 0; row < job.rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(colours.constScanLine(row));
        supply.take(characters.data(), job.columns);
        svg += QStringLiteral("<text y=\"%1\">").arg(number(job.cellRect(0, row).top() + rise));
        for (int start = 0; start < job.columns;) {
            int end = start + 1;
            // Cells are compared by opaque pen, the same colour the tspan's fill uses.
            while (end < job.columns && penOf(pixels[end]) == penOf(pixels[start]))
                ++end;
            svg += QLatin1String("<tspan x=\"");
            // Each x applies to the next character in turn, so there is one position per character
            // in the run.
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
        // A stop request ends the document here, after the row that was just finished.
        if (!progress.proceed(row + 1))
            return svg;
    }
    return svg + QLatin1String("</g>\n</svg>\n");
}
