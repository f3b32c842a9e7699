// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clioptions.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

class QIODevice;

// The command-line converter from its arguments to its exit code: help, version and argument
// errors, then the conversions with their problems on the error stream, one line each.
namespace CommandLine {

struct Streams
{
    QIODevice *input = nullptr;  // the picture named "-"
    QIODevice *output = nullptr; // help, version and the results bound for "-"
    QIODevice *errors = nullptr;
    bool errorsAreTerminal = false; // a progress bar is drawn there unless --quiet
    OutputTerminal terminal;        // the terminal standard output shows on, if any
};

// Whether the run the arguments ask for draws with the font, which needs a GUI application:
// terminal text alone does not.
bool needsFonts(const QStringList &arguments);

// `arguments` starts with the program's name. `stopRequested` is polled while converting;
// `readerGone` tells once a write found no reader left, which ends the run without a word.
int run(const QStringList &arguments, const Streams &streams,
        const std::function<bool()> &stopRequested = {},
        const std::function<bool()> &readerGone = {});

} // namespace CommandLine
