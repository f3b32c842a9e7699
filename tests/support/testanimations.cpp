// SPDX-License-Identifier: GPL-3.0-or-later
#include "testanimations.h"

#include <QProcess>

namespace TestAnimations {

QRgb colour(int index)
{
    // Each channel steps by a different amount modulo 256, so neighbouring frames differ. Index 0
    // gives (0, 255, 0); index 1 gives (40, 225, 70), the green being (255 - 30 + 256) % 256.
    return qRgb((40 * index) % 256, (255 - 30 * index % 256 + 256) % 256, (70 * index) % 256);
}

QString make(const QString &path, const char *format, QSize size, int loop,
             const QList<int> &delays, QString *problem)
{
    // The script path comes from a build-time macro; the script gets path, format, width, height
    // and loop, then one argument per frame delay.
    QStringList arguments{QStringLiteral(RUNEPRINT_MAKE_ANIMATION),
                          path,
                          QString::fromLatin1(format),
                          QString::number(size.width()),
                          QString::number(size.height()),
                          QString::number(loop)};
    for (const int delay : delays)
        arguments << QString::number(delay);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    // Success needs all three: the run ends within 60 seconds, does not crash and exits with 0. A
    // python3 that cannot start also fails here, and errorString then carries the reason.
    const bool ran = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
                     python.exitCode() == 0;
    if (!ran && problem)
        *problem = QStringLiteral("Pillow could not make the animation (install python3-pil): ") +
                   QString::fromUtf8(python.readAllStandardError()) + python.errorString();
    // On failure `problem` is only written when the caller passed one.
    return ran ? path : QString();
}

Apng readApng(const QString &path, const QString &folder)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(RUNEPRINT_READ_APNG), path, folder});
    Apng apng;
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        apng.problem = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return apng;
    }
    // The script's output is read as lines: frame count, loop, then one delay per frame; trimmed()
    // drops the last line feed, so no empty line follows.
    const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
    // Missing lines read as 0 through value(), so an empty output gives 0 frames and loop 0, not
    // the struct's -1.
    apng.frames = lines.value(0).toInt();
    apng.loop = lines.value(1).toInt();
    for (qsizetype line = 2; line < lines.size(); ++line)
        apng.delays << lines.at(line).toInt();
    return apng;
}

} // namespace TestAnimations
