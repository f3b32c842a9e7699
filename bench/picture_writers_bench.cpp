// Times the program's own picture writers against Qt's on the pictures that matter: runeprints
// of bench/data/astronaut-1000.jpg at widths 1000 and 3000, 6pt, "01" at random with seed
// 12345, as runeprint_bench paints them.
//
//   picture_writers_bench [photo]
//
// For each width: PngWriter against QImageWriter's PNG at its default setting on the same
// pixels (time, bytes, pixels read back), how soon PngWriter stops when asked, BmpWriter
// against Qt's BMP writer (time, same bytes), and the peak memory of processes that paint the
// picture and write it one way or the other. Last, a whole runeprint-cli --png run as it is
// today (with Qt's writer), and the same run with PngWriter's time in place of Qt's.
//
// With --peak FORMAT WRITER WIDTH the program paints one picture, writes it to /dev/null as
// FORMAT (png, bmp) with WRITER (qt, ours) and prints the peak memory before and after, and
// the picture's size; the main run starts itself that way.

#include "benchfigures.h"
#include "bmpwriter.h"
#include "cellmetrics.h"
#include "charactersupply.h"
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

using namespace BenchFigures;

static QTextStream out(stdout);

static QImage runeprint(const QImage &photo, int width)
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("characters"), QStringLiteral("01"));
    map.insert(QStringLiteral("random"), true);
    map.insert(QStringLiteral("fontsize"), 6);
    map.insert(QStringLiteral("width"), width);
    map.insert(QStringLiteral("background"), QColor(0, 0, 0));
    const ConverterSettings settings = ConverterSettings::fromMap(map);
    const CellMetrics cell = CellMetrics::measure(6, CellMetrics::screenDpi());
    CharacterSupply supply(settings.characters, settings.random, 12345);
    return PictureRenderer().render(PictureRenderer::plan(photo, settings, cell), supply).picture;
}

// Writes the picture to the file as `format` with Qt's writer or ours; false on failure.
static bool writePicture(const QImage &picture, const QString &path, const QByteArray &format,
                         bool ours, const ConversionProgress &progress = {})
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

static QByteArray fileHash(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

struct Timing
{
    double qt = 0;
    double ours = 0;
};

static Timing comparePng(const QImage &picture, const QString &folder)
{
    const QString qtPath = folder + QStringLiteral("/qt.png");
    const QString ourPath = folder + QStringLiteral("/ours.png");
    Timing timing;
    // Qt's writer takes many seconds on the large picture: once there, twice otherwise.
    const int qtRuns = picture.width() > 10000 ? 1 : 2;
    timing.qt = bestSeconds([&] { writePicture(picture, qtPath, "png", false); }, 0, qtRuns);
    timing.ours = bestSeconds([&] { writePicture(picture, ourPath, "png", true); }, 0.5, 3);
    const qint64 qtBytes = QFile(qtPath).size();
    const qint64 ourBytes = QFile(ourPath).size();
    const QImage back = QImage(ourPath).convertToFormat(QImage::Format_ARGB32);
    const bool same = back == picture.convertToFormat(QImage::Format_ARGB32);
    QElapsedTimer timer;
    timer.start();
    const bool opaque = StraightBand::isOpaque(picture);
    const double search = double(timer.nsecsElapsed()) / 1e9;
    out << QStringLiteral("  PNG: Qt %1 for %2; ours %3 for %4 (%5 of Qt's bytes): %6 faster; "
                          "same pixels read back: %7\n")
               .arg(seconds(timing.qt), megabytes(qtBytes), seconds(timing.ours),
                    megabytes(ourBytes), ratio(double(ourBytes) / double(qtBytes)),
                    ratio(timing.qt / timing.ours),
                    same ? QStringLiteral("yes") : QStringLiteral("NO"));
    out << QStringLiteral("       of ours, the search for translucent pixels (%1): %2\n")
               .arg(opaque ? QStringLiteral("none") : QStringLiteral("found"), seconds(search));
    out.flush();
    return timing;
}

// How long write() takes to return once progress.proceed() has said stop, a few bands in.
static void stopLatency(const QImage &picture, const QString &folder)
{
    QElapsedTimer sinceStop;
    int bands = 0;
    ConversionProgress progress;
    progress.rowDone = [&](int) {
        if (++bands < 5)
            return true;
        sinceStop.start();
        return false;
    };
    const bool written =
        writePicture(picture, folder + QStringLiteral("/stopped.png"), "png", true, progress);
    out << QStringLiteral("       stopped after %1 bands: write() returned %2 after the request "
                          "(%3)\n")
               .arg(bands)
               .arg(seconds(double(sinceStop.nsecsElapsed()) / 1e9))
               .arg(written ? QStringLiteral("but wrote the whole file") : QStringLiteral("ok"));
    out.flush();
}

static void compareBmp(const QImage &picture, const QString &folder)
{
    const QString qtPath = folder + QStringLiteral("/qt.bmp");
    const QString ourPath = folder + QStringLiteral("/ours.bmp");
    const double qt = bestSeconds([&] { writePicture(picture, qtPath, "bmp", false); }, 0.5, 2);
    const double ours = bestSeconds([&] { writePicture(picture, ourPath, "bmp", true); }, 0.5, 2);
    const bool same = fileHash(qtPath) == fileHash(ourPath);
    out << QStringLiteral("  BMP: Qt %1, ours %2 (%3 faster) for %4; same bytes: %5\n")
               .arg(seconds(qt), seconds(ours), ratio(qt / ours), megabytes(QFile(ourPath).size()),
                    same ? QStringLiteral("yes") : QStringLiteral("NO"));
    QFile::remove(qtPath);
    QFile::remove(ourPath);
    out.flush();
}

// The peak memory of a process that paints the picture and writes it one way.
static void peakMemory(const QString &photoPath, int width, const QString &format,
                       const QString &writer)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--peak"), format, writer, QString::number(width), photoPath});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        out << "  the measuring process failed\n";
        return;
    }
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    const qint64 before = figures.value(0).toLongLong();
    const qint64 peak = figures.value(1).toLongLong();
    const qint64 picture = figures.value(2).toLongLong();
    out << QStringLiteral("  peak memory, %1 by %2: %3 (%4 before writing) for a picture of %5: "
                          "%6 the picture\n")
               .arg(format.toUpper(),
                    writer == QLatin1String("qt") ? QStringLiteral("Qt") : QStringLiteral("ours"),
                    megabytes(peak), megabytes(before), megabytes(picture),
                    ratio(double(peak) / double(picture)));
    out.flush();
}

static int measurePeak(const QStringList &arguments, const QImage &photo)
{
    const QString format = arguments.value(0);
    const bool ours = arguments.value(1) == QLatin1String("ours");
    const QImage picture = runeprint(photo, arguments.value(2).toInt());
    const qint64 before = peakResidentBytes();
    if (!writePicture(picture, QStringLiteral("/dev/null"), format.toLatin1(), ours))
        return 1;
    out << before << ' ' << peakResidentBytes() << ' ' << picture.sizeInBytes() << '\n';
    return 0;
}

// A whole runeprint-cli --png run as it is today; the same with our writer's time instead of
// Qt's is that run less Qt's time plus ours.
static void wholeCliRun(const QString &photoPath, int width, const Timing &png,
                        const QString &folder)
{
    const QString cli = QStringLiteral(RUNEPRINT_BENCH_CLI);
    const QStringList arguments = {QStringLiteral("--quiet"),
                                   QStringLiteral("--seed"),
                                   QStringLiteral("12345"),
                                   QStringLiteral("-w"),
                                   QString::number(width),
                                   QStringLiteral("--png"),
                                   folder + QStringLiteral("/cli.png"),
                                   photoPath};
    bool ran = true;
    const double run = bestSeconds(
        [&] {
            QProcess process;
            process.start(cli, arguments);
            ran = ran && process.waitForFinished(600000) && process.exitCode() == 0;
        },
        0, width > 1000 ? 1 : 2);
    if (!ran) {
        out << "  runeprint-cli did not run: " << cli << '\n';
        return;
    }
    const double withOurs = run - png.qt + png.ours;
    out << QStringLiteral("  runeprint-cli --png, whole run: %1 today; with our writer %2, "
                          "%3 faster than Qt's writer alone\n")
               .arg(seconds(run), seconds(withOurs), ratio(png.qt / withOurs));
    out.flush();
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageReader::setAllocationLimit(0);
    QStringList arguments = app.arguments().mid(1);
    const bool peakOnly = arguments.removeAll(QStringLiteral("--peak")) > 0;
    const QString photoPath = peakOnly              ? arguments.value(3)
                              : arguments.isEmpty() ? QStringLiteral(RUNEPRINT_BENCH_PHOTO)
                                                    : arguments.first();
    const QImage photo = QImage(photoPath).convertToFormat(QImage::Format_RGB32);
    if (photo.isNull()) {
        std::fprintf(stderr, "Cannot read the photograph %s\n", qPrintable(photoPath));
        return 1;
    }
    if (peakOnly)
        return measurePeak(arguments, photo);

    QTemporaryDir folder;
    out << QStringLiteral("Photograph %1, %2 hardware threads; files written to %3\n")
               .arg(photoPath)
               .arg(std::thread::hardware_concurrency())
               .arg(folder.path());
    for (const int width : {1000, 3000}) {
        const QImage picture = runeprint(photo, width);
        out << QStringLiteral("\nWidth %1, 6pt: picture %2 x %3 (%4)\n")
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
        wholeCliRun(photoPath, width, png, folder.path());
    }
    return 0;
}
