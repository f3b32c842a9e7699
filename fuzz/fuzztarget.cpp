// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzone.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The fonts and the screen's resolution need an application; libFuzzer never returns to a
// main that could end it, so it lives as long as the process.
QGuiApplication *application = nullptr;

// The readers warn about every broken picture, thousands of times a second here. Fatal
// messages are still printed; Qt aborts after them.
void keepFatalOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepFatalOnly);
    // Qt takes the arguments it knows out of argv; libFuzzer's own stay untouched.
    static int argc = 1;
    static char name[] = "runeprint_fuzz";
    static char *argv[] = {name, nullptr};
    application = new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Raw, so that a reader running past the end of the input meets AddressSanitizer.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const FuzzOne::Outcome outcome = FuzzOne::run(bytes);
    if (!outcome.broken.isEmpty()) {
        std::fprintf(stderr, "broken: %s\n", qPrintable(outcome.broken.join(QStringLiteral("; "))));
        std::abort();
    }
    return 0;
}
