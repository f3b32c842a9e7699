// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clioptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// Turns the command line into CliOptions: every value checked, the outputs worked out for each
// picture, and the mistakes that would make results overwrite each other or a picture refused
// before anything is converted.
class OptionParser
{
public:
    struct Outcome
    {
        enum Action
        {
            Run,
            ShowHelp,
            ShowVersion,
            Fail,
        };
        Action action = Fail;
        CliOptions options;
        QString error; // one line, for Fail
    };

    OptionParser();

    // `arguments` starts with the program's name, as QCoreApplication::arguments() does.
    // `terminal` is the one standard output shows on, if any.
    Outcome parse(const QStringList &arguments, const OutputTerminal &terminal = {});

    // The options, the ways to name the outputs, and the exit codes.
    QString helpText() const;

private:
    Outcome parseOnly(const QStringList &arguments);
    QString readTerminalText(CliOptions &options, const QList<OutputTarget> &named) const;
    QString parseProblem() const;
    QString readSettings(CliOptions &options) const;
    QString readOutputs(CliOptions &options) const;
    QString namedOutputs(QList<OutputTarget> &outputs) const;

    QCommandLineParser parser;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
    QCommandLineOption png, jpg, bmp, image, svg, html, ansi, ascii, outDir, formats;
    QCommandLineOption characters, sequence, random, fontSize, width, background, invert, grayscale,
        seed, quiet, jobs, colors, cellRatio, height, size, frame, loops;
    QStringList longNames; // every option's long name, for guessing what a misspelling meant
    OutputTerminal terminal;
};
