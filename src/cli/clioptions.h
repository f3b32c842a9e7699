#pragma once

#include "choices.h"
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

struct CliOptions
{
    ConverterSettings settings = Choices::startSettings();
    Choices::Effects effects;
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
    ExitReaderGone = 141, // a reader of the results went away, as if ended by SIGPIPE
};
