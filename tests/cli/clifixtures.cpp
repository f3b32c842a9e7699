// SPDX-License-Identifier: GPL-3.0-or-later
#include "clifixtures.h"

#include "optionparser.h"
#include "rowpainter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace CliFixtures {

QString photo()
{
    // The path comes from the RUNEPRINT_PHOTO macro, so it is fixed when the tests are built.
    return QStringLiteral(RUNEPRINT_PHOTO);
}

Finished runProgram(const QString &program, const QStringList &arguments,
                    const QString &workingFolder, const std::function<void(QProcess &)> &prepare)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these variables removed, the child has no display to reach, as when a script on a
    // server runs it, so any step that needs a windowing platform shows up as a failure here.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    // The hook runs before start(), so it can still set input or output files or a child process
    // modifier.
    if (prepare)
        prepare(process);
    process.start(program, arguments);
    Finished finished;
    // The wait is 120000 ms, two minutes; on a timeout or a crash the untouched Finished comes
    // back, with exitCode -1 and both outputs empty.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return finished;
    finished.exitCode = process.exitCode();
    finished.output = process.readAllStandardOutput();
    finished.errors = process.readAllStandardError();
    return finished;
}

namespace {

class CountingPainter : public RowPainter
{
public:
    explicit CountingPainter(PaintLog *log) : log(log) {}
    void begin(QImage &, const PicturePlan &) override {}
    // begin() and end() do nothing, so the image is left unpainted and the log counts only how
    // many rows were asked for.
    void paintRow(int, const char32_t *, const QRgb *) override { ++log->rowsPainted; }
    void end() override {}

private:
    PaintLog *log;
};

} // namespace

PictureRenderer countingRenderer(PaintLog *log)
{
    PictureRenderer renderer;
    // Each allocation is counted and then passed on to plainAllocation(), so the renderer still
    // gets real memory of the size and format it asked for.
    renderer.setAllocator([log](const QSize &size, QImage::Format format) {
        ++log->allocations;
        return PictureRenderer::plainAllocation(size, format);
    });
    // The factory makes a new painter on each call, and every painter writes to the same log, so
    // the log must outlive the renderer.
    renderer.setRowPainter([log] { return std::make_unique<CountingPainter>(log); });
    return renderer;
}

CliOptions parsed(const QStringList &arguments)
{
    OptionParser parser;
    const OptionParser::Outcome outcome =
        parser.parse(QStringList{QStringLiteral("runeprint-cli")} + arguments);
    // qFail() records the failure without leaving this function, so the options are still
    // returned, unchecked.
    if (outcome.action != OptionParser::Outcome::Run)
        QTest::qFail(qPrintable(QStringLiteral("arguments refused: ") + outcome.error), __FILE__,
                     __LINE__);
    return outcome.options;
}

} // namespace CliFixtures
