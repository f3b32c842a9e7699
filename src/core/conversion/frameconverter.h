// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ansiwriter.h"
#include "cellmetrics.h"
#include "choices.h"
#include "conversion.h"
#include "convertersettings.h"
#include "picturerenderer.h"
#include "resultsink.h"

#include <QImage>

#include <optional>

// The frames of an animation converted one after another with the settings and effects of one
// run: each frame is a Conversion of its own whose characters go on where the frame before
// stopped, so that the whole animation draws from one supply seeded once.
class FrameConverter
{
public:
    FrameConverter(const ConverterSettings &settings, const Choices::Effects &effects,
                   quint32 seed);

    // As Conversion's. Without a cell, the first frame measures it for the rest.
    void setCell(const CellMetrics &cell);
    void setTerminalStyle(const AnsiWriter::Style &style);
    void setPictureRenderer(const PictureRenderer &renderer);
    void setWidth(int width);

    // Converts the next frame (in Format_RGB32, the effects not yet applied), handing the
    // results wanted to the sink as Conversion::run() does.
    void convert(QImage frame, Results wanted, ResultSink &sink);
    // Moves the characters on as converting `frame` would, making nothing.
    void skip(const QImage &frame, Results wanted);

private:
    Conversion prepared(const QImage *frame);

    ConverterSettings settings;
    Choices::Effects effects;
    quint32 seed;
    std::optional<CellMetrics> cell;
    AnsiWriter::Style terminalStyle;
    PictureRenderer renderer;
    std::optional<Conversion::Characters> characters;
};
