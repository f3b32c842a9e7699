// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ansiwriter.h"
#include "choices.h"
#include "conversion.h"
#include "convertersettings.h"
#include "result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What one call of the command-line converter is to do, worked out from its arguments.

// One result written to one place. The path "-" stands for standard output.
struct OutputTarget
{
    Result kind = Result::Picture;
    QByteArray pictureFormat; // "png", "jpg" or "bmp" for a picture; empty otherwise
    QString path;

    bool toStandardOutput() const { return path == QLatin1String("-"); }
};

// One picture and the results to write for it.
struct ConversionJob
{
    QString picture;
    QList<OutputTarget> outputs;

    Results wanted() const
    {
        Results results;
        for (const OutputTarget &output : outputs)
            results |= output.kind;
        return results;
    }
};

// The terminal that standard output shows on, as the program finds it, and the colours the
// environment asks terminal text for.
struct OutputTerminal
{
    int columns = 0; // 0: standard output is no terminal
    int rows = 0;
    int widthPixels = 0; // 0 when the terminal does not report its size in pixels
    int heightPixels = 0;
    ColourDepth colours = ColourDepth::Full;
};

struct CliOptions
{
    ConverterSettings settings = Choices::startSettings();
    Choices::Effects effects;
    // Without one, each picture is seeded as the window seeds a conversion: with the clock.
    std::optional<quint32> seed;
    bool quiet = false;
    // At most this many pictures are converted at once; 0 for one per processor core.
    int picturesAtOnce = 0;
    AnsiWriter::Style terminalStyle;
    // The limits the width of each picture's results is fitted to; none when `fit.results` is
    // empty.
    WidthFit fit;
    // The frame of an animation that the still results (JPEG, BMP, SVG, HTML, ASCII art and
    // a PNG that is not an animation) show, counted from 1. Terminal text and PNG play every
    // frame.
    int frame = 1;
    // How many times an animation plays, overriding its file; 0 for until stopped.
    std::optional<int> plays;
    // The terminal text goes to a terminal on standard output: an animation plays there.
    bool playOnTerminal = false;
    // Created when missing; empty when the results go to files named one by one.
    QString outputFolder;
    QList<ConversionJob> jobs;
};

// The exit status of the command-line converter.
enum ExitCode
{
    ExitSuccess = 0,
    ExitSomeFailed = 1, // a picture could not be read or converted, or a result not written
    ExitUsage = 2,      // the arguments were wrong; nothing was converted
    ExitInterrupted = 130,
    ExitReaderGone = 141, // a reader of the results went away, as if ended by SIGPIPE
};
