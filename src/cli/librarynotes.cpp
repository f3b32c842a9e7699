// SPDX-License-Identifier: GPL-3.0-or-later
#include "librarynotes.h"

#include "shownnames.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace LibraryNotes {

namespace {

// Qt's message handler runs on the thread that speaks, which is the thread whose picture the
// remark is about.
thread_local QString last;

std::mutex &standardError()
{
    static std::mutex shared;
    return shared;
}

void keep(const QString &message)
{
    const QString trimmed = message.trimmed();
    // What libjpeg says when its caller stops it with no message of its own (Qt's JPEG writer
    // does on a failed write): it explains nothing.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("Bogus message code")))
        return;
    last = trimmed;
}

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    keep(message);
}

} // namespace

void install()
{
    qInstallMessageHandler(keepMessage);
}

QString takeLast()
{
    const QString note = ShownNames::oneLine(last);
    last.clear();
    return note;
}

std::unique_lock<std::mutex> holdStandardError()
{
    return std::unique_lock<std::mutex>(standardError());
}

#ifdef Q_OS_UNIX
StandardErrorCapture::StandardErrorCapture() : exclusive(standardError())
{
    std::fflush(stderr);
    FILE *file = std::tmpfile();
    if (!file)
        return;
    captured = dup(fileno(file));
    std::fclose(file);
    savedError = dup(STDERR_FILENO);
    if (captured < 0 || savedError < 0 || dup2(captured, STDERR_FILENO) < 0) {
        if (savedError >= 0)
            close(savedError);
        if (captured >= 0)
            close(captured);
        savedError = captured = -1;
    }
}

StandardErrorCapture::~StandardErrorCapture()
{
    if (captured < 0)
        return;
    std::fflush(stderr);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    QByteArray text;
    char buffer[4096];
    lseek(captured, 0, SEEK_SET);
    for (ssize_t got; (got = read(captured, buffer, sizeof buffer)) > 0 && text.size() < 65536;)
        text.append(buffer, got);
    close(captured);
    const QStringList lines =
        QString::fromLocal8Bit(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        keep(lines.constLast());
}
#else
StandardErrorCapture::StandardErrorCapture() : exclusive(standardError()) {}
StandardErrorCapture::~StandardErrorCapture() = default;
#endif

} // namespace LibraryNotes
