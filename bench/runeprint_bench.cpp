// SPDX-License-Identifier: GPL-3.0-or-later
// One run prints every performance figure of the conversion; see docs/performance.md.
//
//   runeprint_bench [photo]
//
// The photograph defaults to bench/data/astronaut-1000.jpg. With --conversion-only the program
// does nothing but one whole conversion at width 3000, "Smallest", and prints its peak memory;
// the main run starts itself that way to measure a process that holds just that conversion,
// and with --writer-peak to measure one picture written (WriterFigures).

#include "asciirenderer.h"
#include "benchfigures.h"
#include "cellmetrics.h"
#include "charactersupply.h"
#include "choices.h"
#include "convertersettings.h"
#include "drawtextrowpainter.h"
#include "htmlconverter.h"
#include "pagewriter.h"
#include "picturerenderer.h"
#include "windowbench.h"
#include "writerfigures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMainWindow>
#include <QTextStream>

#include <cstdio>
#include <thread>

using namespace BenchFigures;

// Each table row is flushed as soon as it is printed, so figures show while the slower
// measurements that follow are still running.
static QTextStream out(stdout);

// The window's start-up settings, at the given width and font size.
static ConverterSettings windowSettings(int width, int fontsize)
{
    // Only width and font size are changed; the characters, the random choice and everything else
    // stay as the window starts with them.
    ConverterSettings settings = Choices::startSettings();
    settings.width = width;
    settings.fontsize = fontsize;
    return settings;
}

// A new DrawTextRowPainter is made each time the renderer asks for a row painter. With plain
// allocation, this is the one-drawText-per-cell reference.
static PictureRenderer referenceRenderer()
{
    PictureRenderer renderer;
    renderer.setAllocator(PictureRenderer::plainAllocation);
    renderer.setRowPainter([] { return std::unique_ptr<RowPainter>(new DrawTextRowPainter); });
    return renderer;
}

static QImage renderPicture(const PictureRenderer &renderer, const QImage &photo, int width,
                            int fontsize)
{
    const ConverterSettings settings = windowSettings(width, fontsize);
    const CellMetrics cell = CellMetrics::measure(fontsize, CellMetrics::screenDpi());
    // The fixed seed gives both renderers the same character sequence, so the "identical" column
    // can compare their pixels.
    CharacterSupply supply(settings.characters, settings.random, 12345);
    return renderer.render(PictureRenderer::plan(photo, settings, cell), supply).picture;
}

static void comparePictures(const QImage &photo)
{
    out << "\nPicture: one drawText per cell (reference) against stamped glyph masks (product)\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(QStringLiteral("width"), 6)
               .arg(QStringLiteral("font"), 5)
               .arg(QStringLiteral("picture"), 14)
               .arg(QStringLiteral("reference"), 11)
               .arg(QStringLiteral("product"), 11)
               .arg(QStringLiteral("faster"), 8)
               .arg(QStringLiteral("identical"), 10);
    out.flush();
    const PictureRenderer reference = referenceRenderer();
    // The default-constructed renderer is the product path.
    const PictureRenderer product;
    for (const int fontsize : {6, 12}) {
        for (const int width : {130, 1000, 3000}) {
            // The product first, best of at least three runs, each in new memory; then the
            // reference, once for the large pictures, whose drawText calls take many seconds.
            QImage actual;
            const double productTime = bestSeconds(
                [&] {
                    // The previous picture is dropped before rendering, so each run starts with
                    // that memory already released.
                    actual = QImage();
                    actual = renderPicture(product, photo, width, fontsize);
                },
                0.5, 3);
            QImage expected;
            // Only the budget is passed, so minRuns stays 1. At width 3000 the budget of 0 means a
            // single call. At 130 and 1000, calls repeat until one second has passed, at most 20
            // of them.
            const double referenceTime =
                bestSeconds([&] { expected = renderPicture(reference, photo, width, fontsize); },
                            width > 1000 ? 0 : 1);
            // The last product picture is compared with the last reference picture. The speed-up
            // is reference over product, so 2.0 s against 0.25 s prints "8.00x".
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                       .arg(width, 6)
                       .arg(QStringLiteral("%1pt").arg(fontsize), 5)
                       .arg(QStringLiteral("%1 x %2").arg(actual.width()).arg(actual.height()), 14)
                       .arg(seconds(referenceTime), 11)
                       .arg(seconds(productTime), 11)
                       .arg(ratio(referenceTime / productTime), 8)
                       .arg(actual == expected ? QStringLiteral("yes") : QStringLiteral("NO"), 10);
            out.flush();
        }
    }
}

static void timePageAndText(const QImage &photo)
{
    out << "\nPage and text (6pt)\n";
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("width"), 6)
               .arg(QStringLiteral("page"), 11)
               .arg(QStringLiteral("page size"), 14)
               .arg(QStringLiteral("text"), 11)
               .arg(QStringLiteral("text size"), 12);
    for (const int width : {130, 1000, 3000}) {
        const ConverterSettings settings = windowSettings(width, 6);
        const CellMetrics cell = CellMetrics::measure(6, CellMetrics::screenDpi());
        QString page;
        QString text;
        const double pageTime = bestSeconds([&] {
            // The supply is rebuilt inside each run, so every run starts the seeded sequence
            // afresh and writes the same page.
            CharacterSupply supply(settings.characters, settings.random, 12345);
            page = QString();
            page = PageWriter::write(PageWriter::grid(&photo, settings), settings, supply);
        });
        const double textTime = bestSeconds([&] {
            text = QString();
            // The text is made from the photo, width and cell alone, with no character supply.
            text = AsciiRenderer::render(photo, width, cell);
        });
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(width, 6)
                   .arg(seconds(pageTime), 11)
                   .arg(megabytes(page.size() * 2), 14)
                   .arg(seconds(textTime), 11)
                   .arg(megabytes(text.size() * 2), 12);
        out.flush();
    }
}

struct WindowConversion
{
    QImage picture;
    QString page;
    QString text;
    double pictureTime = 0;
    double pageTime = 0;
    double textTime = 0;
};

// What the window's "Convert!" does, with the window as the progress dialogs' parent: one
// converter, the three results in order, copies kept, the converter deleted.
static WindowConversion convertLikeTheWindow(QImage &photo, QWidget *window)
{
    WindowConversion result;
    QElapsedTimer timer;
    // The converter keeps a pointer to photo, which must outlive it; it is deleted before this
    // function returns.
    auto converter = std::make_unique<HtmlConverter>(&photo, windowSettings(3000, 6).toMap());
    timer.start();
    result.picture = converter->convertToImage(window);
    result.pictureTime = double(timer.nsecsElapsed()) / 1e9;
    // The timer is restarted before each result, so each time covers that step alone, in the order
    // picture, page, text.
    timer.start();
    result.page = converter->convertToHtml(window);
    result.pageTime = double(timer.nsecsElapsed()) / 1e9;
    timer.start();
    result.text = converter->convertToAscii(window);
    result.textTime = double(timer.nsecsElapsed()) / 1e9;
    // After this, only the copies in result are left, as after the window's conversion.
    converter.reset();
    return result;
}

static void wholeConversion(QImage &photo, QWidget *window)
{
    out << "\nWhole conversion through HtmlConverter, width 3000, 6pt (\"Smallest\"), window "
           "as parent\n";
    WindowConversion conversion;
    for (int run = 0; run < 3; ++run) {
        // The last run's results are released before the next run makes its own, so two sets are
        // never held together.
        conversion = WindowConversion();
        conversion = convertLikeTheWindow(photo, window);
        out << QStringLiteral("  run %1: picture %2, page %3, text %4, total %5\n")
                   .arg(run + 1)
                   .arg(seconds(conversion.pictureTime))
                   .arg(seconds(conversion.pageTime))
                   .arg(seconds(conversion.textTime))
                   .arg(
                       seconds(conversion.pictureTime + conversion.pageTime + conversion.textTime));
        out.flush();
    }
    // These sizes are those of the third run.
    out << QStringLiteral("  picture %1 x %2 (%3), page %4, text %5\n")
               .arg(conversion.picture.width())
               .arg(conversion.picture.height())
               .arg(megabytes(conversion.picture.sizeInBytes()))
               .arg(megabytes(conversion.page.size() * 2))
               .arg(megabytes(conversion.text.size() * 2));
}

static void measurePeakMemory(const QString &photoPath)
{
    out << "\nPeak memory of a process that does only that conversion\n";
    out.flush();
    // The child takes the --conversion-only branch of main, which converts once and prints its
    // figures with printPeak.
    const std::optional<PeakFigures> figures =
        peakOfChild({QStringLiteral("--conversion-only"), photoPath});
    if (!figures) {
        out << "  the measuring process failed\n";
        return;
    }
    const qint64 before = figures->before;
    const qint64 peak = figures->peak;
    const qint64 picture = figures->picture;
    // The ratio is peak over picture, so a peak of 900 MB with a 300 MB picture prints "3.00x".
    out << QStringLiteral("  peak resident %1 (before converting %2); picture %3; peak / picture "
                          "%4\n")
               .arg(megabytes(peak))
               .arg(megabytes(before))
               .arg(megabytes(picture))
               .arg(ratio(double(peak) / double(picture)));
    out.flush();
}

int main(int argc, char *argv[])
{
    // Unless a platform is already chosen, the offscreen one is used, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pictures written are read back whole to compare them.
    QImageReader::setAllocationLimit(0);
    QStringList arguments = app.arguments().mid(1);
    // WindowBench sees the arguments first; when it returns a code, the program ends with it.
    if (const std::optional<int> code = WindowBench::runAlone(arguments))
        return *code;
    // The flags are removed from the list, so the remaining first argument can be taken as the
    // photograph.
    const bool conversionOnly = arguments.removeAll(QStringLiteral("--conversion-only")) > 0;
    const bool writerPeak = arguments.removeAll(QStringLiteral("--writer-peak")) > 0;
    // With --writer-peak the photograph is the fourth remaining argument, and the arguments are
    // handed whole to WriterFigures::measurePeak. Otherwise it is the first argument, or the
    // default when there is none.
    const QString photoPath = writerPeak            ? arguments.value(3)
                              : arguments.isEmpty() ? QStringLiteral(RUNEPRINT_BENCH_PHOTO)
                                                    : arguments.first();
    QImage photo = QImage(photoPath).convertToFormat(QImage::Format_RGB32);
    if (photo.isNull()) {
        std::fprintf(stderr, "Cannot read the photograph %s\n", qPrintable(photoPath));
        return 1;
    }
    // The writer peak is measured before any window is made.
    if (writerPeak)
        return WriterFigures::measurePeak(arguments, photo);
    // The shown window stands as the parent of the conversion's progress dialogs, as in the
    // program itself.
    QMainWindow window;
    window.resize(800, 600);
    window.show();

    if (conversionOnly) {
        // The peak before converting is read first, so the child reports the peak both before and
        // after the conversion.
        const qint64 before = peakResidentBytes();
        const WindowConversion conversion = convertLikeTheWindow(photo, &window);
        printPeak(before, conversion.picture.sizeInBytes());
        return 0;
    }

    out << QStringLiteral("Photograph %1 (%2 x %3), %4 hardware threads\n")
               .arg(photoPath)
               .arg(photo.width())
               .arg(photo.height())
               .arg(std::thread::hardware_concurrency());
    for (const int fontsize : {6, 12}) {
        const CellMetrics cell = CellMetrics::measure(fontsize, CellMetrics::screenDpi());
        out << QStringLiteral("Cell at %1pt: %2 x %3\n")
                   .arg(fontsize)
                   .arg(cell.width())
                   .arg(cell.height());
    }
    // The sections run in this order: pictures, page and text, whole conversion, its peak memory
    // in a child, writer figures, then the window measurements.
    comparePictures(photo);
    timePageAndText(photo);
    wholeConversion(photo, &window);
    measurePeakMemory(photoPath);
    WriterFigures::print(photoPath, photo, QStringLiteral(RUNEPRINT_BENCH_CLI));
    WindowBench::run(out);
    return 0;
}
