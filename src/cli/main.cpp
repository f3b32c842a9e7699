// SPDX-License-Identifier: GPL-3.0-or-later
#include "argumentbytes.h"
#include "clioptions.h"
#include "commandline.h"
#include "librarynotes.h"
#include "projectidentity.h"
#include "terminalcolours.h"

#include <QFile>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t readerGone = 0;

#ifdef Q_OS_UNIX
// A call that blocks (opening a FIFO that nobody reads) does not see the stop: what is still
// running this long after an interrupt is ended as the run would have ended.
constexpr unsigned stopSeconds = 2;

extern "C" void onStuck(int)
{
    static const char line[] = "runeprint-cli: interrupted\n";
    if (write(STDERR_FILENO, line, sizeof line - 1) < 0) {
        // Nothing more can be said.
    }
    _exit(ExitInterrupted);
}
#endif

// The first interrupt lets the current result be left out cleanly; a second one ends the
// program at once.
extern "C" void onInterrupt(int signal)
{
    interrupted = 1;
    std::signal(signal, SIG_DFL);
#ifdef Q_OS_UNIX
    std::signal(SIGALRM, onStuck);
    alarm(stopSeconds);
#endif
}

#ifdef SIGPIPE
// A write with no reader left fails with EPIPE after this has run; the run then ends quietly.
extern "C" void onReaderGone(int)
{
    readerGone = 1;
}
#endif

bool isTerminal(FILE *stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// The terminal that standard output shows on, with the colours the environment asks for.
OutputTerminal outputTerminal()
{
    OutputTerminal terminal;
    terminal.colours = TerminalColours::fromEnvironment(qEnvironmentVariable("NO_COLOR"),
                                                        qEnvironmentVariable("TERM"),
                                                        qEnvironmentVariable("COLORTERM"));
    if (!isTerminal(stdout))
        return terminal;
#ifdef TIOCGWINSZ
    winsize size{};
    if (ioctl(fileno(stdout), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        terminal.columns = size.ws_col;
        terminal.rows = size.ws_row;
        terminal.widthPixels = size.ws_xpixel;
        terminal.heightPixels = size.ws_ypixel;
        return terminal;
    }
#endif
    const int columns = qEnvironmentVariableIntValue("COLUMNS");
    const int rows = qEnvironmentVariableIntValue("LINES");
    terminal.columns = columns > 0 ? columns : 80;
    terminal.rows = rows > 0 ? rows : 24;
    return terminal;
}

} // namespace

int main(int argc, char *argv[])
{
    // No display needed: the fonts and pictures work without one. A platform the user names
    // still counts, e.g. to measure the cells at a real screen's resolution.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the program's own problems, one line each: the remarks of Qt and
    // the image libraries (a missing XDG_RUNTIME_DIR on a server, libpng's complaints about a
    // damaged file) are kept back, at most folded into the line of the failure they explain.
    LibraryNotes::install();
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    // Terminal text alone is made without the font, so a GUI application need not start.
    const std::unique_ptr<QCoreApplication> application(CommandLine::needsFonts(arguments)
                                                            ? new QGuiApplication(argc, argv)
                                                            : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("runeprint-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUNEPRINT_VERSION));
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
#ifdef SIGPIPE
    // A reader that goes away (`| head`) ends the run as it ends the shell's tools, with the
    // status of SIGPIPE and no message; the program still leaves no file half-written.
    struct sigaction pipeAction = {};
    pipeAction.sa_handler = onReaderGone;
    sigemptyset(&pipeAction.sa_mask);
    pipeAction.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &pipeAction, nullptr);
#endif

#ifdef Q_OS_WIN
    // Pictures go to standard output byte for byte, with no line ends translated.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // Opened on the descriptors, not on C's buffered streams, so that every write reaches the
    // system at once and its failure is seen.
    QFile input, output, errors;
    input.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered);
    output.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
    errors.open(fileno(stderr), QIODevice::WriteOnly | QIODevice::Unbuffered);
    const QString undecodable = ArgumentBytes::undecodable(ArgumentBytes::given(argc, argv));
    if (!undecodable.isEmpty()) {
        errors.write((QCoreApplication::applicationName() + QStringLiteral(": ") + undecodable +
                      QLatin1Char('\n'))
                         .toUtf8());
        return ExitUsage;
    }
    const CommandLine::Streams streams{&input, &output, &errors, isTerminal(stderr),
                                       outputTerminal()};
    const int exitCode = CommandLine::run(
        QCoreApplication::arguments(), streams, [] { return interrupted != 0; },
        [] { return readerGone != 0; });
    return readerGone ? int(ExitReaderGone) : exitCode;
}
