// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "jobrunner.h"
#include "optionparser.h"
#include "progressbar.h"
#include "resultwriter.h"
#include "shownnames.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <optional>

namespace CommandLine {

static void writeLine(QIODevice *device, const QString &text)
{
    // The newline is added before the text is encoded as UTF-8.
    device->write((text + QLatin1Char('\n')).toUtf8());
}

bool needsFonts(const QStringList &arguments)
{
    OptionParser parser;
    const OptionParser::Outcome outcome = parser.parse(arguments);
    // Any job that wants more than terminal text alone needs the fonts.
    return std::any_of(outcome.options.jobs.begin(), outcome.options.jobs.end(),
                       [](const ConversionJob &job) { return job.wanted() != Result::Ansi; });
}

int run(const QStringList &arguments, const Streams &streams,
        const std::function<bool()> &stopRequested, const std::function<bool()> &readerGone)
{
    const QString program = QCoreApplication::applicationName();
    OptionParser parser;
    // The terminal is passed to the parser, and `needsFonts` leaves it out.
    const OptionParser::Outcome outcome = parser.parse(arguments, streams.terminal);
    switch (outcome.action) {
    case OptionParser::Outcome::ShowHelp:
        streams.output->write(parser.helpText().toUtf8());
        return ExitSuccess;
    case OptionParser::Outcome::ShowVersion:
        writeLine(streams.output,
                  program + QLatin1Char(' ') + QCoreApplication::applicationVersion());
        return ExitSuccess;
    case OptionParser::Outcome::Fail:
        // The parser's error is flattened to one line, after the program's name.
        writeLine(streams.errors,
                  program + QStringLiteral(": ") + ShownNames::oneLine(outcome.error));
        return ExitUsage;
    case OptionParser::Outcome::Run:
        break;
    }

    std::optional<ProgressBar> bar;
    // A bar is drawn only on a terminal error stream, and never with --quiet.
    if (streams.errorsAreTerminal && !outcome.options.quiet)
        bar.emplace(streams.errors);
    ResultWriter writer(streams.output);
    // Each problem clears the bar first, so that its line does not run into the bar's drawing.
    JobRunner runner(outcome.options, writer, [&](const QString &problem) {
        if (bar)
            bar->clear();
        writeLine(streams.errors, program + QStringLiteral(": ") + problem);
    });
    // Every check, stream and the bar is handed over before `run()`, which reads them while
    // converting.
    runner.setStopCheck(stopRequested);
    runner.setReaderGoneCheck(readerGone);
    runner.setStandardInput(streams.input);
    runner.setStandardOutput(streams.output);
    if (bar)
        runner.setProgressBar(&*bar);
    const int exitCode = runner.run();
    // Clearing the bar again after the run leaves the terminal without a half-drawn bar before the
    // exit code returns.
    if (bar)
        bar->clear();
    return exitCode;
}

} // namespace CommandLine
