// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameconverter.h"

FrameConverter::FrameConverter(const ConverterSettings &settings, const Choices::Effects &effects,
                               quint32 seed)
    : settings(settings), effects(effects), seed(seed)
{
}

void FrameConverter::setCell(const CellMetrics &measured)
{
    cell = measured;
}

void FrameConverter::setTerminalStyle(const AnsiWriter::Style &style)
{
    terminalStyle = style;
}

void FrameConverter::setPictureRenderer(const PictureRenderer &pictureRenderer)
{
    renderer = pictureRenderer;
}

void FrameConverter::setWidth(int width)
{
    settings.width = width;
}

// Each frame gets a fresh Conversion; a cell measured earlier spares measuring again, and the
// characters the previous frame left, once there are any, replace the seed as the starting point.
Conversion FrameConverter::prepared(const QImage *frame)
{
    Conversion conversion(frame, settings, seed);
    if (cell)
        conversion.setCell(*cell);
    conversion.setTerminalStyle(terminalStyle);
    conversion.setPictureRenderer(renderer);
    if (characters)
        conversion.continueCharacters(*characters);
    return conversion;
}

void FrameConverter::convert(QImage frame, Results wanted, ResultSink &sink)
{
    // The frame is taken by value, so the effects are applied to this function's own image, whose
    // address the conversion then reads.
    Choices::applyEffects(frame, effects);
    Conversion conversion = prepared(&frame);
    conversion.run(wanted, sink);
    // A run wanting only Ansi keeps no cell, since calling cell() would measure the font that the
    // terminal text never needs; the next frame that wants more measures it.
    if (!cell && (wanted & ~Results(Result::Ansi)))
        cell = conversion.cell();
    // Stored after every frame so that the next prepared() continues where this one stopped.
    characters = conversion.characters();
}

void FrameConverter::skip(const QImage &frame, Results wanted)
{
    // Unlike convert(), no effects are applied before skipRun() moves the characters on.
    Conversion conversion = prepared(&frame);
    conversion.skipRun(wanted);
    if (!cell && (wanted & ~Results(Result::Ansi)))
        cell = conversion.cell();
    characters = conversion.characters();
}
