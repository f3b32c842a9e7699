#pragma once

#include "choices.h"
#include "convertersettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What one call of the command-line converter is to do, worked out from its arguments.

enum class ResultKind
{
    Picture, // the runeprint picture
    Page,    // the HTML page
    Text,    // the ASCII art
    Svg,     // the runeprint picture as SVG
    Ansi,    // the page's cells for a terminal
};

// One result written to one place. The path "-" stands for standard output.
struct OutputTarget
{
    ResultKind kind = ResultKind::Picture;
    QByteArray pictureFormat; // "png", "jpg" or "bmp" for a picture; empty otherwise
    QString path;

    bool toStandardOutput() const { return path == QLatin1String("-"); }
};

// One picture and the results to write for it.
struct ConversionJob
{
    QString picture;
    QList<OutputTarget> outputs;

    bool wants(ResultKind kind) const
    {
        for (const OutputTarget &output : outputs) {
            if (output.kind == kind)
                return true;
        }
        return false;
    }
};

struct CliOptions
{
    ConverterSettings settings = Choices::startSettings();
    bool invert = false;
    bool grayscale = false;
    // Without one, each picture is seeded as the window seeds a conversion: with the clock.
    std::optional<quint32> seed;
    bool quiet = false;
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
};
