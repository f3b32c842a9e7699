// SPDX-License-Identifier: GPL-3.0-or-later
#include "ansiwriter.h"

#include "charactersupply.h"
#include "displaywidth.h"
#include "gridrules.h"

#include <QVarLengthArray>

// Rows are derived from the picture's size, `width` and the terminal cell's shape, checked against
// the grid limits, and only then scaled smoothly and turned into pixel words.
PageGrid AnsiWriter::grid(const QImage *source, int width, int cellColumns, double cellRatio)
{
    if (!source || source->isNull())
        return {QImage(), ConversionError::NoImage};
    const qint64 rows =
        TerminalGrid::rows(source->width(), source->height(), width, cellColumns, cellRatio);
    // Refused before any memory is taken for it.
    const ConversionError error = GridRules::textGridError(width, rows);
    if (error != ConversionError::None)
        return {QImage(), error};
    const QImage scaled = GridRules::scaleGrid(*source, width, rows, Qt::SmoothTransformation);
    // A scale that yields no picture is reported as TooManyCharacters, the same as a grid past the
    // limit.
    if (scaled.isNull())
        return {QImage(), ConversionError::TooManyCharacters};
    return {GridRules::pixelWords(scaled), ConversionError::None};
}

QString AnsiWriter::write(const PageGrid &grid, const QColor &backgroundColour,
                          CharacterSupply &supply, ColourDepth depth, const Progress &progress)
{
    if (grid.error != ConversionError::None)
        return QString();
    const QImage &words = grid.words;
    const int columns = words.width();
    const int rows = words.height();
    progress.start(columns, rows);

    const int cellColumns = DisplayWidth::widest(supply.alphabet());
    // Each row repeats the background escape because every row ends with ESC[0m, which clears it.
    const QString background = TerminalColours::escape(depth, true, backgroundColour.toRgb().rgb());
    const QLatin1String rowEnd(depth == ColourDepth::None ? "\n" : "\x1b[0m\n");
    const QString padding(cellColumns, QLatin1Char(' '));
    QString text;
    // The 40 units per row are a guess for the row's escapes; the text still grows if a row needs
    // more.
    text.reserve(qsizetype(rows) * (columns * cellColumns + 40));
    QVarLengthArray<char32_t, 1024> characters(columns);
    for (int row = 0; row < rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(words.constScanLine(row));
        supply.take(characters.data(), columns);
        text += background;
        quint32 runKey = 0;
        for (int column = 0; column < columns; ++column) {
            const quint32 key = TerminalColours::key(depth, pixels[column]);
            // Column 0 always emits its colour, so the starting runKey of 0 never suppresses the
            // first escape.
            if (column == 0 || key != runKey)
                TerminalColours::appendKeyEscape(text, depth, false, key);
            runKey = key;
            const char32_t character = characters[column];
            const int width = DisplayWidth::of(character);
            // A zero-width character stands on a space, which supplies its one column.
            if (width == 0)
                text += QLatin1Char(' ');
            if (character > 0xffff) {
                text += QChar::highSurrogate(character);
                text += QChar::lowSurrogate(character);
            } else {
                text += QChar(char16_t(character));
            }
            // With cellColumns 2, a narrow character gets one trailing space. A zero-width mark
            // gets the space before it and then 2 - max(0, 1) = 1 more.
            text += QStringView(padding).left(cellColumns - std::max(width, 1));
        }
        text += rowEnd;
        // When stopped, the row already ends with rowEnd, so the text stops at a line feed.
        if (!progress.stepDone(row + 1))
            break;
    }
    return text;
}
