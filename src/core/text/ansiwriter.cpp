#include "ansiwriter.h"

#include "cellcharacters.h"
#include "charactersupply.h"

#include <QVarLengthArray>

// "ESC[<layer>;2;R;G;Bm": 38 colours the characters, 48 the ground behind them.
static void appendColour(QString &text, int layer, QRgb colour)
{
    text += QStringLiteral("\x1b[%1;2;%2;%3;%4m")
                .arg(layer)
                .arg(qRed(colour))
                .arg(qGreen(colour))
                .arg(qBlue(colour));
}

QString AnsiWriter::write(const PageGrid &grid, const QColor &backgroundColour,
                          CharacterSupply &supply, const Progress &progress)
{
    if (grid.error != ConversionError::None)
        return QString();
    const QImage &words = grid.words;
    const int columns = words.width();
    const int rows = words.height();
    progress.start(columns, rows);

    const QRgb background = backgroundColour.toRgb().rgb();
    QString text;
    text.reserve(qsizetype(rows) * (columns + 40));
    QVarLengthArray<char32_t, 1024> characters(columns);
    for (int row = 0; row < rows; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(words.constScanLine(row));
        supply.take(characters.data(), columns);
        appendColour(text, 48, background);
        for (int column = 0; column < columns; ++column) {
            if (column == 0 || pixels[column] != pixels[column - 1])
                appendColour(text, 38, pixels[column]);
            text += CellCharacters::toString(characters[column]);
        }
        text += QLatin1String("\x1b[0m\n");
        if (!progress.stepDone(row + 1))
            break;
    }
    return text;
}
