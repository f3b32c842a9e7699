// SPDX-License-Identifier: GPL-3.0-or-later
#include "svgwriter.h"

#include "cellcharacters.h"
#include "charactersupply.h"
#include "gridrules.h"
#include "pictureplan.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QStringView>
#include <QtEndian>
#include <QVarLengthArray>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>
#include <unordered_map>
#include <vector>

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

// Where the text goes: counted first, so that the SVG is written into a string of its exact
// length, then written in place. Both run the same code, so the count cannot differ from what
// is written.
class Counter
{
public:
    void put(QLatin1String text) { length += text.size(); }
    void put(QStringView text) { length += text.size(); }
    void put(QChar) { ++length; }
    qsizetype length = 0;
};

class Filler
{
public:
    explicit Filler(QChar *at) : at(at) {}
    void put(QLatin1String text) { at = std::copy(text.begin(), text.end(), at); }
    void put(QStringView text) { at = std::copy(text.begin(), text.end(), at); }
    void put(QChar character) { *at++ = character; }
    QChar *at;
};

template <typename Out> void putNumber(Out &out, qint64 value)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    out.put(QLatin1String(digits, length));
}

// XML 1.0 cannot hold most control characters, lone surrogates, U+FFFE and U+FFFF, not even as
// references: they stand as U+FFFD. The three characters with a meaning in XML are entities;
// tab, CR and LF are references, since a parser would fold CR LF into one character and a cell
// would be lost.
template <typename Out> void putCharacter(Out &out, char32_t character)
{
    switch (character) {
    case U'<':
        return out.put(QLatin1String("&lt;"));
    case U'>':
        return out.put(QLatin1String("&gt;"));
    case U'&':
        return out.put(QLatin1String("&amp;"));
    case U'\t':
        return out.put(QLatin1String("&#9;"));
    case U'\n':
        return out.put(QLatin1String("&#10;"));
    case U'\r':
        return out.put(QLatin1String("&#13;"));
    default:
        break;
    }
    const bool allowed = (character >= 0x20 && character < 0xd800) ||
                         (character >= 0xe000 && character < 0xfffe) || character > 0xffff;
    if (!allowed)
        character = 0xfffd;
    if (character > 0xffff) {
        out.put(QChar(QChar::highSurrogate(character)));
        out.put(QChar(QChar::lowSurrogate(character)));
    } else {
        out.put(QChar(char16_t(character)));
    }
}

// How a character is set. Marks draw on the character before them: each is set on a space, as
// a terminal shows a lone mark, and the pair takes the space's place and advance. Format
// characters (joiners, zero-width spaces, bidi controls), controls and line separators act on
// their neighbours: renderers join them to a cluster and lose the positions that follow, or
// reorder the rest of the row, so each stands in a piece of its own, as does a character that
// would not advance by the letter spacing.
enum class Setting
{
    InLine,
    OnSpace,
    Alone
};

Setting settingOf(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return Setting::OnSpace;
    case QChar::Mark_SpacingCombining:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return Setting::Alone;
    default:
        return Setting::InLine;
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
// drawText(cell, Qt::AlignCenter) centres it, the line of text centred in the cell. The x of
// every column is written out once for each advance in use, so that a row copies its x list
// rather than formatting numbers.
class Placement
{
public:
    struct Glyph
    {
        Setting setting = Setting::InLine;
        int positions = 0; // which of the x lists gives its x
    };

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

    double baseline() const
    {
        return (plan.cell.height() - metrics.height()) / 2 + metrics.ascent();
    }

    // Asked for every cell: a table indexed by the character's low bits answers most, as the
    // characters in use are few.
    const Glyph &glyph(char32_t character)
    {
        Remembered &slot = remembered[character % std::size(remembered)];
        if (slot.glyph && slot.character == character)
            return *slot.glyph;
        auto found = glyphs.find(character);
        if (found == glyphs.end())
            found = glyphs.emplace(character, measure(character)).first;
        slot = {character, &found->second};
        return found->second;
    }

    // The x of the character of `column` whose glyph gives `positions`, as text.
    QStringView x(int positions, int column) const
    {
        const XList &list = lists[size_t(positions)];
        return QStringView(list.text).mid(list.starts[size_t(column)],
                                          list.starts[size_t(column) + 1] -
                                              list.starts[size_t(column)]);
    }

private:
    struct XList
    {
        double advance = 0;
        QString text;
        std::vector<qsizetype> starts;
    };

    Glyph measure(char32_t character)
    {
        Glyph glyph;
        glyph.setting = settingOf(character);
        // A mark takes the place of the space it is set on.
        const char32_t placed = glyph.setting == Setting::OnSpace ? U' ' : character;
        // A wider character from a fallback font, or one that takes no room, would move all that
        // follow it in the piece.
        if (glyph.setting != Setting::Alone && qAbs(outlineAdvance(placed) - step) >= 0.001)
            glyph.setting = Setting::Alone;
        glyph.positions = positionsFor(metrics.horizontalAdvance(CellCharacters::toString(placed)));
        return glyph;
    }

    int positionsFor(double advance)
    {
        for (size_t index = 0; index < lists.size(); ++index) {
            if (lists[index].advance == advance)
                return int(index);
        }
        XList list;
        list.advance = advance;
        list.starts.reserve(size_t(plan.columns) + 1);
        for (int column = 0; column < plan.columns; ++column) {
            list.starts.push_back(list.text.size());
            list.text +=
                number(plan.cellRect(column, 0).left() + (plan.cell.width() - advance) / 2);
        }
        list.starts.push_back(list.text.size());
        lists.push_back(std::move(list));
        return int(lists.size() - 1);
    }

    // The character's advance in the font itself; -1 for one the font has no glyph for.
    double outlineAdvance(char32_t character) const
    {
        const QList<quint32> indexes =
            outlines.glyphIndexesForString(CellCharacters::toString(character));
        if (indexes.size() != 1 || indexes[0] == 0)
            return -1;
        QPointF advance;
        outlines.advancesForGlyphIndexes(indexes.constData(), &advance, 1,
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
    double step = 0;
    // Its values stay in place as it grows, so the table and the rows may point to them.
    std::unordered_map<char32_t, Glyph> glyphs;
    struct Remembered
    {
        char32_t character = 0;
        const Glyph *glyph = nullptr;
    };
    Remembered remembered[256];
    std::vector<XList> lists;
};

// The colours of a row's cells as a PNG picture one pixel high and as wide as the row, each
// cell's colour as wide as the cell, in base64. With the Sub filter a cell is the difference
// of its first pixel and zeros, which deflate folds to a few bytes; the buffers and the
// compressor are kept from row to row.
class StripEncoder
{
public:
    StripEncoder()
    {
        ready = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) == Z_OK;
    }
    ~StripEncoder()
    {
        if (ready)
            deflateEnd(&stream);
    }
    StripEncoder(const StripEncoder &) = delete;
    StripEncoder &operator=(const StripEncoder &) = delete;

    QByteArray base64(const QRgb *pixels, int columns, int cellWidth)
    {
        if (!ready)
            throw std::bad_alloc();
        const int width = columns * cellWidth;
        line.assign(1 + size_t(width) * 3, 0);
        line[0] = 1; // Sub: each byte less the one a pixel to its left
        QRgb before = 0;
        unsigned char *at = line.data() + 1;
        for (int column = 0; column < columns; ++column, at += 3 * cellWidth) {
            const QRgb pen = pixels[column];
            at[0] = static_cast<unsigned char>(qRed(pen) - qRed(before));
            at[1] = static_cast<unsigned char>(qGreen(pen) - qGreen(before));
            at[2] = static_cast<unsigned char>(qBlue(pen) - qBlue(before));
            before = pen;
        }
        deflateReset(&stream);
        packed.resize(deflateBound(&stream, uLong(line.size())));
        stream.next_in = line.data();
        stream.avail_in = uInt(line.size());
        stream.next_out = packed.data();
        stream.avail_out = uInt(packed.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
            throw std::bad_alloc();
        const size_t packedSize = packed.size() - stream.avail_out;

        static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        png.assign(std::begin(signature), std::end(signature));
        unsigned char header[13] = {};
        qToBigEndian<quint32>(quint32(width), header);
        qToBigEndian<quint32>(1, header + 4);
        header[8] = 8; // bits per channel
        header[9] = 2; // red, green, blue
        appendChunk("IHDR", header, sizeof header);
        appendChunk("IDAT", packed.data(), packedSize);
        appendChunk("IEND", nullptr, 0);
        return QByteArray::fromRawData(reinterpret_cast<const char *>(png.data()),
                                       qsizetype(png.size()))
            .toBase64();
    }

private:
    void appendChunk(const char *type, const unsigned char *data, size_t size)
    {
        unsigned char word[4];
        qToBigEndian<quint32>(quint32(size), word);
        png.insert(png.end(), word, word + 4);
        const size_t typeAt = png.size();
        png.insert(png.end(), type, type + 4);
        if (size > 0)
            png.insert(png.end(), data, data + size);
        const uLong crc =
            crc32(crc32(0, nullptr, 0), png.data() + typeAt, uInt(png.size() - typeAt));
        qToBigEndian<quint32>(quint32(crc), word);
        png.insert(png.end(), word, word + 4);
    }

    z_stream stream{};
    bool ready = false;
    std::vector<unsigned char> line;
    std::vector<unsigned char> packed;
    std::vector<unsigned char> png;
};

// Renderers load at most so many elements (librsvg refuses an SVG of more than 1,000,000); the
// SVG keeps a tenth below.
constexpr qint64 elementLimit = 900000;

// Renderers that set a piece by its first x and the advances round each advance a little:
// after a hundred characters librsvg is a pixel or more off. A piece starts anew at its own x
// after so many characters.
constexpr int longestPiece = 48;

// The pieces of text a row may have: its own elements are the text, and the pattern and its
// picture; the document adds four.
int piecesPerRow(int rows)
{
    return int(std::max<qint64>(1, (elementLimit - 4) / std::max(rows, 1) - 3));
}

// One row of the SVG: the pattern of its colours (when they change) and its text. `pattern`
// is the base64 PNG of the row's colours, empty for a row of one colour.
class RowWriter
{
public:
    RowWriter(const PicturePlan &plan, Placement &placement)
        : plan(plan), placement(placement), rise(placement.baseline()),
          pieceLimit(piecesPerRow(plan.rows)), breaks(size_t(plan.columns) + 1),
          glyphs(size_t(plan.columns))
    {
    }

    template <typename Out>
    void write(Out &out, int row, const char32_t *characters, const QRgb *pixels,
               const QByteArray &pattern)
    {
        const QRect band = plan.cellRect(0, row).united(plan.cellRect(plan.columns - 1, row));
        if (!pattern.isEmpty()) {
            out.put(QLatin1String("<pattern id=\"row"));
            putNumber(out, row);
            out.put(QLatin1String("\" patternUnits=\"userSpaceOnUse\" x=\""));
            putNumber(out, band.left());
            out.put(QLatin1String("\" y=\""));
            putNumber(out, band.top());
            out.put(QLatin1String("\" width=\""));
            putNumber(out, band.width());
            out.put(QLatin1String("\" height=\"1\"><image width=\""));
            putNumber(out, band.width());
            out.put(QLatin1String("\" height=\"1\" xlink:href=\"data:image/png;base64,"));
            out.put(QLatin1String(pattern.constData(), pattern.size()));
            out.put(QLatin1String("\"/></pattern>\n"));
        }
        out.put(QLatin1String("<text y=\""));
        out.put(QStringView(number(band.top() + rise)));
        out.put(QLatin1String("\" fill=\""));
        if (pattern.isEmpty()) {
            out.put(QStringView(QColor(penOf(pixels[0])).name()));
        } else {
            out.put(QLatin1String("url(#row"));
            putNumber(out, row);
            out.put(QLatin1Char(')'));
        }
        // Pieces of text, each with the x of every character it holds. Renderers that take only
        // a piece's first x set the rest by the letter spacing, so a character that would not
        // advance by it, or that acts on its neighbours, stands alone, and the piece after it
        // starts at its own place. An x on the text element itself is not snapped to the pixel
        // grid as a piece's is, so even a row of one piece has its text in a tspan.
        out.put(QLatin1String("\" unicode-bidi=\"bidi-override\">"));
        const int pieces = placeRow(characters);
        for (int piece = 0; piece < pieces; ++piece) {
            const int start = breaks[size_t(piece)];
            const int end = breaks[size_t(piece) + 1];
            out.put(QLatin1String("<tspan x=\""));
            for (int column = start; column < end; ++column) {
                const Placement::Glyph &glyph = *glyphs[size_t(column)];
                const QStringView x = placement.x(glyph.positions, column);
                if (column > start)
                    out.put(QLatin1Char(' '));
                out.put(x);
                // The space a mark is set on has the same x.
                if (glyph.setting == Setting::OnSpace) {
                    out.put(QLatin1Char(' '));
                    out.put(x);
                }
            }
            out.put(QLatin1String("\">"));
            for (int column = start; column < end; ++column) {
                if (glyphs[size_t(column)]->setting == Setting::OnSpace)
                    out.put(QLatin1Char(' '));
                putCharacter(out, characters[column]);
            }
            out.put(QLatin1String("</tspan>"));
        }
        out.put(QLatin1String("</text>\n"));
    }

private:
    // Looks up each cell's glyph, and finds where the row's pieces start, and its end; returns
    // the number of pieces. A row with more pieces than it may have is cut into pieces of equal
    // length instead: every character keeps its own x, though a renderer that takes only the
    // first may move some a little.
    int placeRow(const char32_t *characters)
    {
        int pieces = 0;
        bool afterAlone = false;
        for (int column = 0; column < plan.columns; ++column) {
            const Placement::Glyph &glyph = placement.glyph(characters[column]);
            glyphs[size_t(column)] = &glyph;
            const bool alone = glyph.setting == Setting::Alone;
            if (column == 0 || alone || afterAlone ||
                column - breaks[size_t(pieces - 1)] >= longestPiece)
                breaks[size_t(pieces++)] = column;
            afterAlone = alone;
        }
        if (pieces > pieceLimit) {
            const int length = (plan.columns + pieceLimit - 1) / pieceLimit;
            pieces = 0;
            for (int column = 0; column < plan.columns; column += length)
                breaks[size_t(pieces++)] = column;
        }
        breaks[size_t(pieces)] = plan.columns;
        return pieces;
    }

    const PicturePlan &plan;
    Placement &placement;
    const double rise;
    const int pieceLimit;
    std::vector<int> breaks;
    std::vector<const Placement::Glyph *> glyphs; // of the row's cells
};

bool oneColour(const QRgb *pixels, int columns)
{
    const QRgb first = penOf(pixels[0]);
    return std::all_of(pixels, pixels + columns,
                       [first](QRgb pixel) { return penOf(pixel) == first; });
}

} // namespace

double SvgWriter::baseline(const PicturePlan &plan)
{
    return Placement(plan).baseline();
}

// The paint of each row is made first, on a copy of the supply, and the length of the whole is
// counted with it; the rows are then written into a string of that length. Growing one string
// row by row copied it again and again and took the system's time to map and unmap its memory.
QString SvgWriter::write(const PicturePlan &plan, CharacterSupply &supply, const Progress &progress)
{
    Placement placement(plan);
    const QString head = header(plan, placement.letterSpacing());
    static constexpr QLatin1String tail("</g>\n</svg>\n");
    const QImage colours = GridRules::pixelWords(plan.grid);
    RowWriter rows(plan, placement);
    progress.start(plan.columns, plan.rows);

    // Each row's colours, one pixel high, repeated down the row's band of cells, so that every
    // glyph takes its cell's colour. The picture is not scaled, so no renderer blends the
    // colours of neighbouring cells; a pattern per row, not one for the whole picture, keeps
    // what a renderer paints a text element with small.
    std::vector<QByteArray> patterns(size_t(plan.rows));
    StripEncoder encoder;
    CharacterSupply ahead = supply;
    QVarLengthArray<char32_t, 1024> characters(plan.columns);
    Counter counter;
    counter.put(QStringView(head));
    counter.put(tail);
    for (int row = 0; row < plan.rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(colours.constScanLine(row));
        ahead.take(characters.data(), plan.columns);
        if (!oneColour(pixels, plan.columns))
            patterns[size_t(row)] = encoder.base64(pixels, plan.columns, plan.cell.width());
        rows.write(counter, row, characters.constData(), pixels, patterns[size_t(row)]);
        if (!progress.stepDone(row + 1))
            return head;
    }

    QString svg(counter.length, Qt::Uninitialized);
    Filler filler(svg.data());
    filler.put(QStringView(head));
    for (int row = 0; row < plan.rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(colours.constScanLine(row));
        supply.take(characters.data(), plan.columns);
        rows.write(filler, row, characters.constData(), pixels, patterns[size_t(row)]);
    }
    filler.put(tail);
    Q_ASSERT(filler.at == svg.constData() + svg.size());
    return svg;
}
