#include "commandline.h"
#include "projectidentity.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

volatile std::sig_atomic_t interrupted = 0;

// The first interrupt lets the current result be left out cleanly; a second one ends the
// program at once.
extern "C" void onInterrupt(int signal)
{
    interrupted = 1;
    std::signal(signal, SIG_DFL);
}

bool isTerminal(FILE *stream)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // No display needed: the fonts and pictures work without one. A platform the user names
    // still counts, e.g. to measure the cells at a real screen's resolution.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the program's own problems, one line each: the platform's
    // start-up remarks (such as a missing XDG_RUNTIME_DIR on a server) are left out, and each
    // picture that cannot be opened is reported once, by the program.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QGuiApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.warning=false"));
    QCoreApplication::setApplicationName(QStringLiteral("runeprint-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RUNEPRINT_VERSION));
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);

#ifdef Q_OS_WIN
    // Pictures go to standard output byte for byte, with no line ends translated.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile output, errors;
    output.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    errors.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const CommandLine::Streams streams{&output, &errors, isTerminal(stderr)};
    return CommandLine::run(application.arguments(), streams, [] { return interrupted != 0; });
}
