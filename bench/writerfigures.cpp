// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own picture writers against Qt's on the pictures that matter: runeprints of
// the photograph at widths 1000 and 3000, 6pt, "01" at random with seed 12345. For each width:
// PngWriter against QImageWriter's PNG at its default setting on the same pixels (time, bytes,
// pixels read back), how soon PngWriter stops when asked, BmpWriter against Qt's BMP writer
// (time, same bytes), the peak memory of processes that paint the picture and write it one way
// or the other, and a whole runeprint-cli --png run against Qt's writer alone. Times are the
// best of a few runs; the processor time of all threads is given beside them, as the machine
// may be shared.

#include "writerfigures.h"

#include "benchfigures.h"
#include "bmpwriter.h"
#include "cellmetrics.h"
#include "charactersupply.h"
#include "choices.h"
#include "convertersettings.h"
#include "picturerenderer.h"
#include "pngwriter.h"
#include "straightband.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <thread>

#include <sys/resource.h>

using namespace BenchFigures;

namespace WriterFigures {

namespace {

QTextStream out(stdout);

QImage runeprint(const QImage &photo, int width)
{
    ConverterSettings settings = Choices::startSettings();
    settings.width = width;
    const CellMetrics cell = CellMetrics::measure(6, CellMetrics::screenDpi());
    CharacterSupply supply(settings.characters, settings.random, 12345);
    return PictureRenderer().render(PictureRenderer::plan(photo, settings, cell), supply).picture;
}

// Writes the picture to the file as `format` with Qt's writer or ours; false on failure.
bool writePicture(const QImage &picture, const QString &path, const QByteArray &format, bool ours,
                  const Progress &progress = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (!ours)
        return QImageWriter(&file, format).write(picture);
    if (format == "png")
        return PngWriter().write(picture, &file, progress);
    return BmpWriter().write(picture, &file, progress);
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// Seconds of processor time used so far by this process's threads, or by its children.
double processorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run
{
    double wall = 1e9;
    double processor = 0;

    QString text() const
    {
        return QStringLiteral("%1 (processor %2)").arg(seconds(wall), seconds(processor));
    }
};

// The fastest of `runs` runs, with the processor time that run took.
Run bestRun(const std::function<void()> &work, int runs, int who = RUSAGE_SELF)
{
    Run best;
    for (int run = 0; run < runs; ++run) {
        const double processor = processorSeconds(who);
        QElapsedTimer timer;
        timer.start();
        work();
        const double wall = double(timer.nsecsElapsed()) / 1e9;
        if (wall < best.wall)
            best = {wall, processorSeconds(who) - processor};
    }
    return best;
}

struct Timing
{
    Run qt;
    Run ours;
};

Timing comparePng(const QImage &picture, const QString &folder)
{
    const QString qtPath = folder + QStringLiteral("/qt.png");
    const QString ourPath = folder + QStringLiteral("/ours.png");
    Timing timing;
    // Qt's writer takes many seconds on the large picture: once there, twice otherwise.
    timing.qt = bestRun([&] { writePicture(picture, qtPath, "png", false); },
                        picture.width() > 10000 ? 1 : 2);
    timing.ours = bestRun([&] { writePicture(picture, ourPath, "png", true); }, 3);
    const qint64 qtBytes = QFile(qtPath).size();
    const qint64 ourBytes = QFile(ourPath).size();
    const QImage back = QImage(ourPath).convertToFormat(QImage::Format_ARGB32);
    const bool same = back == picture.convertToFormat(QImage::Format_ARGB32);
    QElapsedTimer timer;
    timer.start();
    const bool opaque = StraightBand::isOpaque(picture);
    const double search = double(timer.nsecsElapsed()) / 1e9;
    out << QStringLiteral("  PNG: Qt %1 for %2\n       ours %3 for %4 (%5 of Qt's bytes): %6 "
                          "faster; same pixels read back: %7\n")
               .arg(timing.qt.text(), megabytes(qtBytes), timing.ours.text(), megabytes(ourBytes),
                    ratio(double(ourBytes) / double(qtBytes)),
                    ratio(timing.qt.wall / timing.ours.wall),
                    same ? QStringLiteral("yes") : QStringLiteral("NO"));
    out << QStringLiteral("       of ours, the search for translucent pixels (%1): %2\n")
               .arg(opaque ? QStringLiteral("none") : QStringLiteral("found"), seconds(search));
    out.flush();
    return timing;
}

// How long write() takes to return once its progress has said stop, a few bands in.
void stopLatency(const QImage &picture, const QString &folder)
{
    QElapsedTimer sinceStop;
    int bands = 0;
    Progress progress;
    progress.advanced = [&](int) {
        if (++bands == 5)
            sinceStop.start();
    };
    progress.stopRequested = [&] { return bands >= 5; };
    const bool written =
        writePicture(picture, folder + QStringLiteral("/stopped.png"), "png", true, progress);
    out << QStringLiteral("       stopped after %1 bands: write() returned %2 after the request "
                          "(%3)\n")
               .arg(bands)
               .arg(seconds(double(sinceStop.nsecsElapsed()) / 1e9))
               .arg(written ? QStringLiteral("but wrote the whole file") : QStringLiteral("ok"));
    out.flush();
}

void compareBmp(const QImage &picture, const QString &folder)
{
    const QString qtPath = folder + QStringLiteral("/qt.bmp");
    const QString ourPath = folder + QStringLiteral("/ours.bmp");
    const Run qt = bestRun([&] { writePicture(picture, qtPath, "bmp", false); }, 2);
    const Run ours = bestRun([&] { writePicture(picture, ourPath, "bmp", true); }, 2);
    const bool same = fileHash(qtPath) == fileHash(ourPath);
    out << QStringLiteral("  BMP: Qt %1, ours %2 (%3 faster) for %4; same bytes: %5\n")
               .arg(qt.text(), ours.text(), ratio(qt.wall / ours.wall),
                    megabytes(QFile(ourPath).size()),
                    same ? QStringLiteral("yes") : QStringLiteral("NO"));
    QFile::remove(qtPath);
    QFile::remove(ourPath);
    out.flush();
}

// The peak memory of a process that paints the picture and writes it one way.
void peakMemory(const QString &photoPath, int width, const QString &format, const QString &writer)
{
    const std::optional<PeakFigures> figures = peakOfChild(
        {QStringLiteral("--writer-peak"), format, writer, QString::number(width), photoPath});
    if (!figures) {
        out << "  the measuring process failed\n";
        return;
    }
    const qint64 before = figures->before;
    const qint64 peak = figures->peak;
    const qint64 picture = figures->picture;
    out << QStringLiteral("  peak memory, %1 by %2: %3 (%4 before writing) for a picture of %5: "
                          "%6 the picture\n")
               .arg(format.toUpper(),
                    writer == QLatin1String("qt") ? QStringLiteral("Qt") : QStringLiteral("ours"),
                    megabytes(peak), megabytes(before), megabytes(picture),
                    ratio(double(peak) / double(picture)));
    out.flush();
}

// A whole runeprint-cli --png run: start, read the photograph, paint, write the file and sync
// it, against Qt's writer alone on the same pixels.
void wholeCliRun(const QString &cli, const QString &photoPath, int width, const Timing &png,
                 const QString &folder)
{
    bool ran = true;
    const Run run = bestRun(
        [&] {
            QProcess process;
            process.start(cli, {QStringLiteral("--quiet"), QStringLiteral("--seed"),
                                QStringLiteral("12345"), QStringLiteral("-w"),
                                QString::number(width), QStringLiteral("--png"),
                                folder + QStringLiteral("/cli.png"), photoPath});
            ran = ran && process.waitForFinished(600000) && process.exitCode() == 0;
        },
        width > 1000 ? 2 : 3, RUSAGE_CHILDREN);
    if (!ran) {
        out << "  whole run: runeprint-cli failed\n";
        return;
    }
    out << QStringLiteral("  whole run: runeprint-cli --png %1, %2 faster than Qt's PNG writer "
                          "alone\n")
               .arg(run.text(), ratio(png.qt.wall / run.wall));
    out.flush();
}

} // namespace

int measurePeak(const QStringList &arguments, const QImage &photo)
{
    const QString format = arguments.value(0);
    const bool ours = arguments.value(1) == QLatin1String("ours");
    const QImage picture = runeprint(photo, arguments.value(2).toInt());
    const qint64 before = peakResidentBytes();
    if (!writePicture(picture, QStringLiteral("/dev/null"), format.toLatin1(), ours))
        return 1;
    printPeak(before, picture.sizeInBytes());
    return 0;
}

void print(const QString &photoPath, const QImage &photo, const QString &cli)
{
    QTemporaryDir folder;
    out << "\nPicture writers: ours against Qt's, and a whole runeprint-cli --png run\n";
    for (const int width : {1000, 3000}) {
        const QImage picture = runeprint(photo, width);
        out << QStringLiteral("Width %1, 6pt: picture %2 x %3 (%4)\n")
                   .arg(width)
                   .arg(picture.width())
                   .arg(picture.height())
                   .arg(megabytes(picture.sizeInBytes()));
        out.flush();
        const Timing png = comparePng(picture, folder.path());
        stopLatency(picture, folder.path());
        compareBmp(picture, folder.path());
        for (const QString &writer : {QStringLiteral("qt"), QStringLiteral("ours")})
            peakMemory(photoPath, width, QStringLiteral("bmp"), writer);
        peakMemory(photoPath, width, QStringLiteral("png"), QStringLiteral("ours"));
        wholeCliRun(cli, photoPath, width, png, folder.path());
    }
}

} // namespace WriterFigures
