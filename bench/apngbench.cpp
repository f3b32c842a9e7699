// SPDX-License-Identifier: GPL-3.0-or-later
// How fast animated PNG is written: 100 frames, each the runeprint of a 480 x 270 picture, at
// widths 80, 130 and 300 with the start-up settings, written through
// ResultWriter::writeAnimatedPng to a file as runeprint-cli would. Ten frames of different
// seeds are painted before the clock starts and taken in turn, as each frame is compressed on
// its own; the same frames written as still pictures by PngWriter are the reference. Figures
// are the best of three runs, with the processor time of all threads beside them, as the
// machine may be shared.
//
//   runeprint_apng_bench [photo]

#include "cellmetrics.h"
#include "charactersupply.h"
#include "choices.h"
#include "convertersettings.h"
#include "picturerenderer.h"
#include "pngwriter.h"
#include "resultwriter.h"
#include "straightband.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int frameCount = 100;
constexpr int distinctFrames = 10;
constexpr int runs = 3;

QTextStream out(stdout);

double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run
{
    double wall = 1e9;
    double processor = 0;
};

// The fastest of a few runs, with the processor time that run took; false when one failed.
bool bestRun(const std::function<bool()> &work, Run &best)
{
    for (int run = 0; run < runs; ++run) {
        const double processor = processorSeconds();
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return false;
        const double wall = double(timer.nsecsElapsed()) / 1e9;
        if (wall < best.wall)
            best = {wall, processorSeconds() - processor};
    }
    return true;
}

// The middle of the photograph at 16:9, scaled to 480 x 270.
QImage sourcePicture(const QImage &photo)
{
    const QSize wide = QSize(16, 9).scaled(photo.size(), Qt::KeepAspectRatio);
    const QRect middle(
        QPoint((photo.width() - wide.width()) / 2, (photo.height() - wide.height()) / 2), wide);
    return photo.copy(middle).scaled(480, 270, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::vector<QImage> runeprints(const QImage &picture, int width)
{
    ConverterSettings settings = Choices::startSettings();
    settings.width = width;
    const CellMetrics cell = CellMetrics::measure(settings.fontsize, CellMetrics::screenDpi());
    const PicturePlan plan = PictureRenderer::plan(picture, settings, cell);
    std::vector<QImage> frames;
    for (int seed = 1; seed <= distinctFrames; ++seed) {
        CharacterSupply supply(settings.characters, settings.random, quint32(seed));
        frames.push_back(PictureRenderer().render(plan, supply).picture);
    }
    return frames;
}

QString perSecond(const Run &run)
{
    return QString::number(frameCount / run.wall, 'f', 1);
}

QString millisecondsPerFrame(double seconds)
{
    return QString::number(seconds * 1000 / frameCount, 'f', 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString photoPath = app.arguments().value(1, QStringLiteral(RUNEPRINT_BENCH_PHOTO));
    const QImage photo = QImage(photoPath).convertToFormat(QImage::Format_RGB32);
    if (photo.isNull()) {
        std::fprintf(stderr, "Cannot read the photograph %s\n", qPrintable(photoPath));
        return 1;
    }
    const QImage picture = sourcePicture(photo);
    QTemporaryDir folder;
    const QString animationPath = folder.filePath(QStringLiteral("animation.png"));
    const QString stillPath = folder.filePath(QStringLiteral("still.png"));

    out << QStringLiteral("Animated PNG: %1 frames of the runeprint of %2 at 480 x 270, %3 "
                          "hardware threads\n")
               .arg(frameCount)
               .arg(photoPath)
               .arg(std::thread::hardware_concurrency());
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("width"), 6)
               .arg(QStringLiteral("frame"), 12)
               .arg(QStringLiteral("APNG fps"), 9)
               .arg(QStringLiteral("cpu ms/fr"), 10)
               .arg(QStringLiteral("file MB"), 8)
               .arg(QStringLiteral("stills fps"), 11)
               .arg(QStringLiteral("cpu ms/fr"), 10);
    out.flush();
    for (const int width : {80, 130, 300}) {
        const std::vector<QImage> frames = runeprints(picture, width);
        const QSize size = frames.front().size();
        // Runeprints are premultiplied ARGB even on an opaque background.
        const bool withAlpha = std::any_of(frames.begin(), frames.end(), [](const QImage &frame) {
            return !StraightBand::isOpaque(frame);
        });
        ResultWriter writer;
        Run animation;
        const bool animationWritten = bestRun(
            [&] {
                int next = 0;
                const auto nextFrame = [&](QImage &frame, int &delayMs) {
                    frame = frames[size_t(next++ % distinctFrames)];
                    delayMs = 40;
                    return true;
                };
                const ResultWriter::Outcome outcome = writer.writeAnimatedPng(
                    animationPath, size, withAlpha, frameCount, 0, nextFrame);
                if (!outcome.written())
                    std::fprintf(stderr, "%s\n", qPrintable(outcome.reason));
                return outcome.written();
            },
            animation);
        Run stills;
        const bool stillsWritten = bestRun(
            [&] {
                for (int index = 0; index < frameCount; ++index) {
                    QFile file(stillPath);
                    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                        !PngWriter().write(frames[size_t(index % distinctFrames)], &file))
                        return false;
                }
                return true;
            },
            stills);
        if (!animationWritten || !stillsWritten) {
            out << QStringLiteral("%1  writing failed\n").arg(width, 6);
            continue;
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(width, 6)
                   .arg(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), 12)
                   .arg(perSecond(animation), 9)
                   .arg(millisecondsPerFrame(animation.processor), 10)
                   .arg(QString::number(double(QFileInfo(animationPath).size()) / 1e6, 'f', 2), 8)
                   .arg(perSecond(stills), 11)
                   .arg(millisecondsPerFrame(stills.processor), 10);
        out.flush();
    }
    return 0;
}
