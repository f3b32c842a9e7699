// SPDX-License-Identifier: GPL-3.0-or-later
#include "apngwriter.h"
#include "sequentialdevice.h"
#include "writerfixtures.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Pillow runs under this fixed interpreter path, both in initTestCase and in readWithPillow.
const QString python = QStringLiteral("/usr/bin/python3");

// Pillow's account of an animated PNG: its frame count, loop count and each frame's duration
// in milliseconds, and each frame as Pillow composes it, saved as an RGBA PNG in the folder.
const char *const pillowReader = R"(
import json, sys
from PIL import Image
source, folder = sys.argv[1], sys.argv[2]
image = Image.open(source)
durations = []
for index in range(image.n_frames):
    image.seek(index)
    durations.append(image.info.get("duration"))
    image.convert("RGBA").save(f"{folder}/frame{index}.png")
print(json.dumps({"format": image.format, "frames": image.n_frames,
                  "loop": image.info.get("loop"), "durations": durations}))
)";

// problem stays empty on success; otherwise facts and frames are empty.
struct PillowReading
{
    QString problem;
    QJsonObject facts;
    QList<QImage> frames; // in QImage::Format_ARGB32
};

// Writes the bytes to a temporary file, runs pillowReader on it, parses the JSON that it prints,
// then loads each frame that it saved.
PillowReading readWithPillow(const QByteArray &apng)
{
    PillowReading reading;
    // The folder holds both the animation and Pillow's frames. It is removed when the function
    // returns, so every frame is loaded before then.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("animation.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(apng) != apng.size()) {
        reading.problem = QStringLiteral("cannot write %1").arg(path);
        return reading;
    }
    file.close();
    QProcess pillow;
    pillow.start(python,
                 {QStringLiteral("-c"), QString::fromLatin1(pillowReader), path, folder.path()});
    // Waits up to 60 seconds; a timeout, a crash or a non-zero exit becomes the problem, with
    // Pillow's stderr.
    if (!pillow.waitForFinished(60000) || pillow.exitStatus() != QProcess::NormalExit ||
        pillow.exitCode() != 0) {
        reading.problem =
            QStringLiteral("Pillow failed: %1 %2")
                .arg(pillow.errorString(), QString::fromLocal8Bit(pillow.readAllStandardError()));
        return reading;
    }
    // If stdout is not a JSON object, facts is empty, frames reads as 0 and no frames are loaded.
    reading.facts = QJsonDocument::fromJson(pillow.readAllStandardOutput()).object();
    for (int index = 0; index < reading.facts.value(QStringLiteral("frames")).toInt(); ++index)
        reading.frames.append(QImage(folder.filePath(QStringLiteral("frame%1.png").arg(index)))
                                  .convertToFormat(QImage::Format_ARGB32));
    return reading;
}

// pngcheck -v on the file: its exit code and what it printed.
QPair<int, QString> pngcheck(const QByteArray &png)
{
    // Writes the bytes to a temporary file for pngcheck; -1 stands for a file that could not be
    // written or a pngcheck that did not run.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("animation.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
        return {-1, QStringLiteral("cannot write %1").arg(path)};
    file.close();
    QProcess check;
    check.start(QStringLiteral("pngcheck"), {QStringLiteral("-v"), path});
    if (!check.waitForFinished(60000) || check.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("pngcheck did not run: %1").arg(check.errorString())};
    // stdout and stderr are joined, so a failing QVERIFY2 shows everything pngcheck said.
    return {check.exitCode(),
            QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError())};
}

// A frame of known, different pixels for each index: colours that change across it and from
// frame to frame, with alpha that does too when translucent.
QImage frameOf(QSize size, int index, bool translucent)
{
    // Opaque frames use RGB32, so their alpha is ignored; translucent ones use straight ARGB32.
    QImage frame(size, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Alpha cycles along both axes and shifts by 70 per frame, so neighbouring pixels and
            // frames differ; at x = 1, y = 0, frame 1 it is 71.
            const int alpha = translucent ? (x + 3 * y + 70 * index) % 256 : 255;
            // Each channel wraps at 256: red at x = 40, frame 0 is 280 % 256 = 24.
            line[x] = qRgba((7 * x + 50 * index) % 256, (11 * y + 30 * index) % 256,
                            (x * y + index) % 256, alpha);
        }
    }
    return frame;
}

} // namespace

class TestApngWriter : public QObject
{
    Q_OBJECT

private slots:
    // Fails the whole run at once if pngcheck or Pillow is missing, instead of failing every row.
    void initTestCase();
    void readsBackFrameByFrame_data();
    void readsBackFrameByFrame();
    void delayFraction_data();
    void delayFraction();
    void fewerFramesThanAnnounced();
    void fewerFramesOnADeviceThatCannotSeek();
    void refusesWhatItCannotWrite();
    void stopsWithinAFrame();
    void reportsEachFramesLines();
};

void TestApngWriter::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pngcheck")).isEmpty(),
             "pngcheck is missing: install Debian's pngcheck (scripts/test.sh does)");
    QProcess pillow;
    pillow.start(python, {QStringLiteral("-c"), QStringLiteral("import PIL")});
    QVERIFY2(pillow.waitForFinished(60000) && pillow.exitCode() == 0,
             "Pillow is missing: install Debian's python3-pil (scripts/test.sh does)");
}

// Written and read back by independent decoders: Pillow finds every frame with its pixels and
// delay, and the loop count; pngcheck accepts the file; Qt's PNG reader, which knows nothing of
// animation, shows the first frame. Frames of several bands check that the bands' fdAT chunks
// are numbered in order on every number of threads.
void TestApngWriter::readsBackFrameByFrame_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<QList<int>>("delays");
    QTest::addColumn<int>("loops");
    QTest::addColumn<int>("threads");

    // Odd sizes, so that lines fill no round number of bytes; 1000 x 1500 is large enough to take
    // several bands.
    const QSize small(37, 23);
    const QSize banded(1000, 1500);
    QTest::newRow("opaque, for ever")
        << small << QImage::Format_RGB32 << false << QList<int>{100, 40, 1234} << 0 << 1;
    QTest::newRow("opaque premultiplied, as runeprints are")
        << small << QImage::Format_ARGB32_Premultiplied << false << QList<int>{100, 40} << 0 << 1;
    // Delays of 0 and 65535 ms are at both ends of what fits in milliseconds; three loops means
    // three plays.
    QTest::newRow("translucent, three times")
        << small << QImage::Format_ARGB32 << true << QList<int>{20, 0, 65535, 7} << 3 << 1;
    QTest::newRow("translucent premultiplied")
        << small << QImage::Format_ARGB32_Premultiplied << true << QList<int>{20, 30} << 1 << 1;
    QTest::newRow("one frame") << QSize(5, 4) << QImage::Format_RGB32 << false << QList<int>{500}
                               << 1 << 1;
    QTest::newRow("bands, one thread")
        << banded << QImage::Format_ARGB32 << true << QList<int>{30, 60} << 0 << 1;
    // Several threads compress bands at once, and the order of their fdAT chunks in the file must
    // still be right.
    QTest::newRow("bands, four threads")
        << banded << QImage::Format_RGB32 << false << QList<int>{30, 60, 90} << 2 << 4;
}

void TestApngWriter::readsBackFrameByFrame()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QFETCH(bool, translucent);
    QFETCH(QList<int>, delays);
    QFETCH(int, loops);
    QFETCH(int, threads);

    QByteArray apng;
    QBuffer buffer(&apng);
    buffer.open(QIODevice::WriteOnly);
    ApngWriter writer(threads);
    // Arguments: the device, the frame size, whether frames carry alpha, the frame count announced
    // and the loop count, 0 for ever.
    QVERIFY2(writer.begin(&buffer, size, translucent, int(delays.size()), loops),
             qPrintable(writer.errorString()));
    QList<QImage> expected;
    for (int index = 0; index < delays.size(); ++index) {
        // Written in the row's format, but expected in straight ARGB32, the form Pillow's frames
        // are loaded in.
        const QImage frame = frameOf(size, index, translucent).convertToFormat(format);
        expected.append(frame.convertToFormat(QImage::Format_ARGB32));
        QVERIFY2(writer.writeFrame(frame, delays[index]), qPrintable(writer.errorString()));
    }
    QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
    QCOMPARE(writer.framesWritten(), delays.size());

    const PillowReading reading = readWithPillow(apng);
    QVERIFY2(reading.problem.isEmpty(), qPrintable(reading.problem));
    QCOMPARE(reading.facts.value(QStringLiteral("format")).toString(), QStringLiteral("PNG"));
    QCOMPARE(reading.facts.value(QStringLiteral("frames")).toInt(), delays.size());
    // toInt(-1) makes a missing loop count read as -1, which matches no row's loops.
    QCOMPARE(reading.facts.value(QStringLiteral("loop")).toInt(-1), loops);
    const QJsonArray durations = reading.facts.value(QStringLiteral("durations")).toArray();
    QCOMPARE(durations.size(), delays.size());
    for (int index = 0; index < delays.size(); ++index) {
        // Pillow gives durations in milliseconds; an exact match shows the delay fraction
        // round-trips.
        QCOMPARE(durations[index].toDouble(), double(delays[index]));
        const QString problem = WriterFixtures::difference(reading.frames[index], expected[index]);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("frame %1: %2").arg(index).arg(problem)));
    }

    const auto [exitCode, report] = pngcheck(apng);
    QVERIFY2(exitCode == 0, qPrintable(report));
    QVERIFY2(report.contains(QLatin1String("acTL")) && report.contains(QLatin1String("fcTL")),
             qPrintable(report));

    // Qt's PNG reader ignores the animation chunks and decodes only the default image, which must
    // be the first frame.
    const QImage first = QImage::fromData(apng, "png");
    const QString problem =
        WriterFixtures::difference(first.convertToFormat(QImage::Format_ARGB32), expected[0]);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestApngWriter::delayFraction_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");

    // A delay is written as a fraction of a second, with numerator and denominator of 16 bits
    // each.
    QTest::newRow("none") << 0 << 0 << 1;
    QTest::newRow("negative, as none") << -40 << 0 << 1;
    QTest::newRow("a tenth") << 100 << 1 << 10;
    QTest::newRow("a millisecond") << 1 << 1 << 1000;
    // 1234 ms is 1234/1000 s, reduced by 2 to 617/500.
    QTest::newRow("not a round number") << 1234 << 617 << 500;
    // 65535/1000 reduced by 5 is 13107/200; both parts fit.
    QTest::newRow("the largest in milliseconds") << 65535 << 13107 << 200;
    // 70000/1000 needs a numerator over 65535, but reduces exactly to 70/1.
    QTest::newRow("whole seconds beyond it") << 70000 << 70 << 1;
    // 70001/1000 cannot fit; 65521/936 is 70 + 1/936 s, about 70.00107 s, off by less than a tenth
    // of a millisecond.
    QTest::newRow("beyond it, nearly exact") << 70001 << 65521 << 936;
    // Too long for any fraction, so it is clamped to 65535 seconds.
    QTest::newRow("longer than 16 bits of seconds") << 2147483647 << 65535 << 1;
}

void TestApngWriter::delayFraction()
{
    QFETCH(int, delayMs);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    const auto [actualNumerator, actualDenominator] = ApngWriter::delayFraction(delayMs);
    QCOMPARE(int(actualNumerator), numerator);
    QCOMPARE(int(actualDenominator), denominator);
}

// An animation that ends early on a file corrects the count it announced, so that players
// neither wait for frames that never come nor refuse the file.
void TestApngWriter::fewerFramesThanAnnounced()
{
    const QSize size(16, 9);
    QByteArray apng;
    QBuffer buffer(&apng);
    buffer.open(QIODevice::WriteOnly);
    ApngWriter writer;
    // Announces 5 frames, then writes only 2.
    QVERIFY(writer.begin(&buffer, size, false, 5, 0));
    QVERIFY(writer.writeFrame(frameOf(size, 0, false), 50));
    QVERIFY(writer.writeFrame(frameOf(size, 1, false), 70));
    QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
    // After rewriting the count, the writer leaves the buffer at its end.
    QCOMPARE(buffer.pos(), apng.size());

    const PillowReading reading = readWithPillow(apng);
    QVERIFY2(reading.problem.isEmpty(), qPrintable(reading.problem));
    QCOMPARE(reading.facts.value(QStringLiteral("frames")).toInt(), 2);
    QCOMPARE(reading.frames.size(), 2);
    // The last frame written compares pixel for pixel, so the correction damaged nothing.
    QCOMPARE(reading.frames[1], frameOf(size, 1, false).convertToFormat(QImage::Format_ARGB32));
    const auto [exitCode, report] = pngcheck(apng);
    QVERIFY2(exitCode == 0, qPrintable(report));
}

void TestApngWriter::fewerFramesOnADeviceThatCannotSeek()
{
    const QSize size(16, 9);
    // A device that cannot seek, so the announced count cannot be rewritten.
    SequentialDevice device;
    device.open(QIODevice::WriteOnly);
    ApngWriter writer;
    QVERIFY(writer.begin(&device, size, false, 3, 0));
    QVERIFY(writer.writeFrame(frameOf(size, 0, false), 50));
    // finish fails as an error, not as a stop, and its message counts the frames written against
    // those announced.
    QVERIFY(!writer.finish());
    QVERIFY(!writer.wasStopped());
    QVERIFY2(writer.errorString().contains(QLatin1String("1 of the 3 frames")),
             qPrintable(writer.errorString()));
}

// Each mistake is refused with a reason, and ends the animation rather than leaving a file that
// players would read wrong.
void TestApngWriter::refusesWhatItCannotWrite()
{
    const QSize size(16, 9);
    QByteArray apng;
    QBuffer buffer(&apng);
    ApngWriter writer;
    // The buffer is not open yet, so begin fails with a reason.
    QVERIFY(!writer.begin(&buffer, size, false, 2, 0));
    QVERIFY(!writer.errorString().isEmpty());
    buffer.open(QIODevice::WriteOnly);
    // Refused at begin: an empty size, no frames and a negative loop count.
    QVERIFY(!writer.begin(&buffer, QSize(0, 9), false, 2, 0));
    QVERIFY(!writer.begin(&buffer, size, false, 0, 0));
    QVERIFY(!writer.begin(&buffer, size, false, 2, -1));
    // After those refusals, no animation is in progress, and nothing reaches the buffer.
    QVERIFY(!writer.writeFrame(frameOf(size, 0, false), 10));
    QCOMPARE(writer.errorString(), QStringLiteral("No animation is being written"));
    QVERIFY(apng.isEmpty());

    QVERIFY(writer.begin(&buffer, size, false, 2, 0));
    // A frame one pixel too wide is refused; that counts as an error, not as a stop.
    QVERIFY(!writer.writeFrame(frameOf(QSize(17, 9), 0, false), 10));
    QCOMPARE(writer.errorString(),
             QStringLiteral("The frame is 17 x 9 pixels, not the animation's 16 x 9"));
    QVERIFY(!writer.wasStopped());
    // The refusal ended the animation: even a frame of the right size is refused after it, and
    // finish fails.
    QVERIFY(!writer.writeFrame(frameOf(size, 0, false), 10));
    QVERIFY(!writer.finish());

    QVERIFY(writer.begin(&buffer, size, false, 2, 0));
    // A null image is refused; begin then starts a new animation on the same buffer.
    QVERIFY(!writer.writeFrame(QImage(), 10));
    QVERIFY(writer.begin(&buffer, size, false, 2, 0));
    // A translucent frame cannot go into an animation begun as opaque.
    QVERIFY(!writer.writeFrame(frameOf(size, 0, true), 10));
    QVERIFY2(writer.errorString().contains(QLatin1String("translucent")),
             qPrintable(writer.errorString()));

    QVERIFY(writer.begin(&buffer, size, false, 1, 0));
    QVERIFY(writer.writeFrame(frameOf(size, 0, false), 10));
    // One frame more than announced is refused.
    QVERIFY(!writer.writeFrame(frameOf(size, 1, false), 10));
    QCOMPARE(writer.errorString(), QStringLiteral("The animation has only 1 frames"));

    QVERIFY(writer.begin(&buffer, size, false, 1, 0));
    // finish with no frame written fails as well.
    QVERIFY(!writer.finish());
    QCOMPARE(writer.errorString(), QStringLiteral("The animation has no frames"));
}

void TestApngWriter::stopsWithinAFrame()
{
    // 2000 lines of 1000 pixels take several bands, so progress is reported more than once within
    // the frame.
    const QSize size(1000, 2000);
    SequentialDevice device;
    device.open(QIODevice::WriteOnly);
    int reports = 0;
    Progress progress;
    progress.advanced = [&](int) { ++reports; };
    // The stop is asked for as soon as the second report arrives; reports staying at 2 shows that
    // the writer reported no more after stopping.
    progress.stopRequested = [&] { return reports == 2; };
    ApngWriter writer;
    QVERIFY(writer.begin(&device, size, false, 2, 0));
    QVERIFY(!writer.writeFrame(frameOf(size, 0, false), 10, progress));
    QVERIFY(writer.wasStopped());
    QCOMPARE(reports, 2);
    QVERIFY(!writer.finish());
}

// Within a frame, its lines as PngWriter reports a picture's: started with the frame's size,
// then rising to its height, afresh for every frame.
void TestApngWriter::reportsEachFramesLines()
{
    // Two frames of several bands each, with every start and every line count recorded.
    const QSize size(1000, 1500);
    QList<QSize> starts;
    QList<int> lines;
    Progress progress;
    progress.started = [&](int width, int height) { starts.append(QSize(width, height)); };
    progress.advanced = [&](int done) { lines.append(done); };
    SequentialDevice device;
    device.open(QIODevice::WriteOnly);
    ApngWriter writer;
    QVERIFY(writer.begin(&device, size, false, 2, 0));
    QVERIFY(writer.writeFrame(frameOf(size, 0, false), 10, progress));
    // A copy of the reports from the first frame alone.
    const QList<int> firstFrame = lines;
    QVERIFY(writer.writeFrame(frameOf(size, 1, false), 10, progress));
    QVERIFY(writer.finish());
    QCOMPARE(starts, QList<QSize>({size, size}));
    QVERIFY2(firstFrame.size() > 1, "a frame should take several bands");
    QCOMPARE(firstFrame.last(), size.height());
    // The second frame reports the same line counts as the first, starting over at its own
    // beginning rather than going on from the first frame's height.
    QCOMPARE(lines, firstFrame + firstFrame);
}

QTEST_MAIN(TestApngWriter)
#include "tst_apngwriter.moc"
