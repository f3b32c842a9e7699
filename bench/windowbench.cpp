// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowbench.h"

#include "benchfigures.h"
#include "choices.h"
#include "htmlconverter.h"
#include "runeprintconverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QWindow>

#include <algorithm>
#include <limits>

// The window's resources live in a static library; the program that links it registers them.
static void initWindowResources()
{
    // Registers the resources built into the static library under the name runeprint;
    // ":/default.jpg" in builtInPicture() only resolves once this has run in the process.
    Q_INIT_RESOURCE(runeprint);
}

namespace WindowBench {

using namespace BenchFigures;

// runAlone() looks for this argument. A process started with it measures one case and prints its
// figures instead of running the whole benchmark.
static const QString childOption = QStringLiteral("--window-bench-child");
// Columns of the conversion. Both the window's spin box and the settings of convertAlone() get
// this value, so the two compare the same work.
static constexpr int width = 3000;

// The resident set of this process now, in bytes (VmRSS); 0 where it is unknown.
static qint64 residentBytes()
{
    // The file exists only on Linux; elsewhere open() fails and the figure is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Notes when a label is painted with a picture other than the one it showed when armed.
class PaintWatch : public QObject
{
public:
    // As an event filter, this object sees each of the label's events before the label handles it.
    explicit PaintWatch(QLabel *watched) : watched(watched) { watched->installEventFilter(this); }
    void arm()
    {
        // Remembers which pixmap is shown now. A later repaint of that same pixmap does not count,
        // so only the new result ends waitForPaint().
        shownBefore = watched->pixmap().cacheKey();
        painted = false;
    }
    // Lets the event loop run until that paint is done.
    void waitForPaint()
    {
        // Only eventFilter() setting painted ends this loop; events are processed in slices of up
        // to 10 ms meanwhile.
        while (!painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

protected:
    // Called before the label paints; the paint is done when the event loop returns.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !watched->pixmap().isNull() &&
            watched->pixmap().cacheKey() != shownBefore)
            painted = true;
        // Returning false lets the label still handle and paint the event.
        return false;
    }

private:
    QLabel *watched;
    qint64 shownBefore = 0;
    bool painted = false;
};

// The real main window, shown, set to convert at the benchmark's width.
class BenchWindow
{
public:
    BenchWindow()
    {
        initWindowResources();
        window.show();
        // Waits until the window is exposed, so the paint after the first conversion can actually
        // happen.
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Relies on the window having children with these object names. The width is set once
        // here, before any click.
        window.findChild<QSpinBox *>(QStringLiteral("imagewidthSpinBox"))->setValue(width);
        view = window.findChild<QLabel *>(QStringLiteral("resultView"));
        watch = std::make_unique<PaintWatch>(view);
    }

    struct Times
    {
        double converted = 0; // "Convert!" returned
        double shown = 0;     // the result view painted
    };

    Times convert()
    {
        // Must come before the click, while the view still shows the previous picture.
        watch->arm();
        QElapsedTimer timer;
        timer.start();
        // click() returns once the button's handlers return; whatever they leave to the event
        // loop, such as the paint, runs inside waitForPaint().
        window.findChild<QPushButton *>(QStringLiteral("convertButton"))->click();
        Times times;
        times.converted = double(timer.nsecsElapsed()) / 1e9;
        watch->waitForPaint();
        times.shown = double(timer.nsecsElapsed()) / 1e9;
        return times;
    }

    // Estimated from the pixmap at 4 bytes a pixel; for example, 3000 x 2000 pixels gives 24000000
    // bytes.
    qint64 pictureBytes() const
    {
        const QPixmap shown = view->pixmap();
        return qint64(shown.width()) * shown.height() * 4;
    }

    // Public so timeBoth() can give it to convertAlone() as the parent.
    RuneprintConverter window;

private:
    QLabel *view = nullptr;
    std::unique_ptr<PaintWatch> watch;
};

// The picture the window starts with, as the window holds it.
static QImage builtInPicture()
{
    initWindowResources();
    return QImage(QStringLiteral(":/default.jpg")).convertToFormat(QImage::Format_RGB32);
}

struct Results
{
    QImage picture;
    QString page;
    QString text;
};

// What "Convert!" runs, without the window: the three results from one converter, kept as the
// window keeps them.
static Results convertAlone(QImage &picture, QWidget *parent)
{
    ConverterSettings settings = Choices::startSettings();
    settings.width = width;
    // The converter is given the picture's address, so the picture must outlive it.
    HtmlConverter converter(&picture, settings.toMap());
    Results results;
    results.picture = converter.convertToImage(parent);
    results.page = converter.convertToHtml(parent);
    results.text = converter.convertToAscii(parent);
    return results;
}

static void timeBoth(QTextStream &out)
{
    out << "\nThe window's \"Convert!\" against the conversion alone, built-in picture, width "
        << width << ", 6pt (\"Smallest\")\n";
    out.flush();
    BenchWindow bench;
    QImage picture = builtInPicture();
    // Starting at the largest double lets the first std::min take the first measurement.
    double alone = std::numeric_limits<double>::max();
    BenchWindow::Times best{alone, alone};
    for (int run = 0; run < 4; ++run) {
        // alone keeps the smallest time so far, so each run line shows the best conversion-alone
        // time up to that run, not that run's own time.
        alone = std::min(alone, bestSeconds([&] { convertAlone(picture, &bench.window); }, 0));
        const BenchWindow::Times times = bench.convert();
        best.converted = std::min(best.converted, times.converted);
        best.shown = std::min(best.shown, times.shown);
        out << QStringLiteral("  run %1: conversion alone %2; window: \"Convert!\" returned after "
                              "%3, runeprint painted after %4\n")
                   .arg(run + 1)
                   .arg(seconds(alone))
                   .arg(seconds(times.converted))
                   .arg(seconds(times.shown));
        out.flush();
    }
    // Ratio of the best click-to-paint time to the best time alone; for example, 1.2 s against 1.0
    // s prints 1.2.
    out << QStringLiteral("  best: conversion alone %1, \"Convert!\" until painted %2 (%3 of the "
                          "conversion alone)\n")
               .arg(seconds(alone))
               .arg(seconds(best.shown))
               .arg(ratio(best.shown / alone));
}

static void measureMemory(QTextStream &out, const QString &which)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs this same program again as the measuring child. Its error output is forwarded here; its
    // standard output is read below.
    child.start(QCoreApplication::applicationFilePath(), {childOption, which});
    // Allows up to 600000 ms, that is ten minutes. A timeout or a nonzero exit code gives no
    // figures.
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        out << "  " << which << ": the measuring process failed\n";
        return;
    }
    // The child prints three numbers separated by spaces: peak, resident now and picture bytes. A
    // missing one reads as 0.
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    const qint64 peak = figures.value(0).toLongLong();
    const qint64 after = figures.value(1).toLongLong();
    const qint64 picture = figures.value(2).toLongLong();
    // A field width of -9 left-aligns the case name in nine columns.
    out << QStringLiteral("  %1: peak resident %2 (%3 of the picture), resident afterwards %4 "
                          "(%5); picture %6\n")
               .arg(which, -9)
               .arg(megabytes(peak))
               .arg(ratio(double(peak) / double(picture)))
               .arg(megabytes(after))
               .arg(ratio(double(after) / double(picture)))
               .arg(megabytes(picture));
    out.flush();
}

void run(QTextStream &out)
{
    timeBoth(out);
    out << "\nMemory of a process that does one conversion of the built-in picture at width "
        << width << "\n";
    out.flush();
    // Each case runs in a fresh process, so this process's own window and buffers do not count
    // toward its figures.
    measureMemory(out, QStringLiteral("window"));
    measureMemory(out, QStringLiteral("converter"));
}

std::optional<int> runAlone(const QStringList &arguments)
{
    QTextStream out(stdout);
    // --window is checked before the child option and wins over it.
    if (arguments.contains(QStringLiteral("--window"))) {
        run(out);
        return 0;
    }
    const qsizetype at = arguments.indexOf(childOption);
    // Empty when the arguments are not for this benchmark, so the caller can go on with its own
    // work.
    if (at < 0)
        return std::nullopt;
    // Only "window" picks the window case; any other word, or none, runs the converter alone.
    if (arguments.value(at + 1) == QLatin1String("window")) {
        BenchWindow bench;
        bench.convert();
        out << peakResidentBytes() << ' ' << residentBytes() << ' ' << bench.pictureBytes() << '\n';
        return 0;
    }
    QImage picture = builtInPicture();
    QWidget parent;
    // The converter calls take a parent widget, as in the window; here a plain shown widget
    // serves.
    parent.show();
    const Results results = convertAlone(picture, &parent);
    out << peakResidentBytes() << ' ' << residentBytes() << ' ' << results.picture.sizeInBytes()
        << '\n';
    return 0;
}

} // namespace WindowBench
