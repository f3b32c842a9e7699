// SPDX-License-Identifier: GPL-3.0-or-later
#include "clifixtures.h"
#include "testanimations.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using CliFixtures::Finished;

namespace {

// This is the 24-bit foreground colour parameter without the escape introducer, so it is found
// inside any escape that carries it; qRgb(255, 0, 10) gives "38;2;255;0;10m".
QByteArray colourEscape(QRgb colour)
{
    return QStringLiteral("38;2;%1;%2;%3m")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour))
        .toLatin1();
}

} // namespace

// Animated GIF and WebP through the program: terminal text of every frame in files and pipes,
// animated PNG read back by Pillow, and the still results of the frame asked for.
class TestCliAnimation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void terminalTextHoldsEveryFrameOnce_data();
    void terminalTextHoldsEveryFrameOnce();
    void animatedPngOfEveryFrame_data();
    void animatedPngOfEveryFrame();
    void frameThatIsNotThere_data();
    void frameThatIsNotThere();

private:
    // Writes a 40 x 30 animation named moving.gif or moving.webp into the work folder, with one
    // frame per delay; it returns an empty path, after a warning that gives the reason, when it
    // cannot be made.
    QString animation(const char *format, int loop, const QList<int> &delays) const;
    Finished run(const QStringList &arguments, const QString &input = {}) const;

    // init() makes a new folder before each test, so files from one test never reach the next.
    std::unique_ptr<QTemporaryDir> work;
};

void TestCliAnimation::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

QString TestCliAnimation::animation(const char *format, int loop, const QList<int> &delays) const
{
    QString problem;
    // The format's name, lowered, gives the suffix: "WEBP" becomes moving.webp.
    const QString path = TestAnimations::make(
        work->filePath(QStringLiteral("moving.") + QString::fromLatin1(format).toLower()), format,
        QSize(40, 30), loop, delays, &problem);
    if (path.isEmpty())
        qWarning("%s", qPrintable(problem));
    return path;
}

Finished TestCliAnimation::run(const QStringList &arguments, const QString &input) const
{
    return CliFixtures::runProgram(QStringLiteral(RUNEPRINT_CLI), arguments, work->path(),
                                   [&](QProcess &process) {
                                       // With no input file given, the child's standard input is
                                       // left as QProcess sets it.
                                       if (!input.isEmpty())
                                           process.setStandardInputFile(input);
                                   });
}

void TestCliAnimation::terminalTextHoldsEveryFrameOnce_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("target"); // "-": a pipe
    QTest::addColumn<bool>("fromStandardInput");
    QTest::newRow("GIF to a pipe") << QByteArray("GIF") << "-" << false;
    QTest::newRow("GIF to a file") << QByteArray("GIF") << "moving.ans" << false;
    QTest::newRow("GIF from standard input") << QByteArray("GIF") << "-" << true;
    QTest::newRow("WebP to a pipe") << QByteArray("WEBP") << "-" << false;
}

// Each frame once, in order, after a cursor-home escape: the file plays for ever, the text
// holds one play.
void TestCliAnimation::terminalTextHoldsEveryFrameOnce()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, target);
    QFETCH(bool, fromStandardInput);
    const QList<int> delays{40, 80, 40, 120, 60};
    // Loop 0 makes the file play for ever, yet the text must hold only one play of the five
    // frames.
    const QString path = animation(format.constData(), 0, delays);
    QVERIFY(!path.isEmpty());
    const Finished finished =
        run({"-w", "6", "--colors", "full", "--ansi", target, fromStandardInput ? "-" : path},
            fromStandardInput ? path : QString());
    // Errors are compared first, so a failing run shows its message instead of only a wrong exit
    // code.
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 0);
    const QByteArray text = target == QLatin1String("-")
                                ? finished.output
                                : CliFixtures::contents(work->filePath(target));
    QVERIFY(text.startsWith("\x1b[H"));
    QList<QByteArray> shown;
    // The search starts past the first three-byte cursor-home escape. Each piece runs up to the
    // next escape, and the last piece runs to the end; "\x1b[HA\x1b[HB" gives "A" and "B".
    qsizetype from = 3;
    for (;;) {
        const qsizetype next = text.indexOf("\x1b[H", from);
        shown << text.mid(from, next < 0 ? -1 : next - from);
        if (next < 0)
            break;
        from = next + 3;
    }
    // Five delays must give five pieces; a second play would double the count.
    QCOMPARE(shown.size(), delays.size());
    for (int frame = 0; frame < shown.size(); ++frame) {
        // Each frame's colour appears in its own piece and in no other, which checks both the
        // order and that no frame repeats.
        for (int other = 0; other < shown.size(); ++other)
            QCOMPARE(shown[frame].contains(colourEscape(TestAnimations::colour(other))),
                     frame == other);
        QVERIFY(shown[frame].endsWith("\x1b[0m\n"));
    }
}

void TestCliAnimation::animatedPngOfEveryFrame_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("loop"); // as the file stores it
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("plays");
    // The loop column is what the file stores, and plays is what readApng() reports: a GIF storing
    // 2 gives 3 plays, and 0 stands for playing for ever, whether stored or asked for with --loops
    // 0.
    QTest::newRow("GIF, 2 more plays") << QByteArray("GIF") << 2 << QStringList() << 3;
    QTest::newRow("WebP, for ever, sequence")
        << QByteArray("WEBP") << 0 << QStringList{"--sequence", "-c", "RUNE"} << 0;
    QTest::newRow("GIF, --loops 5") << QByteArray("GIF") << 0 << QStringList{"--loops", "5"} << 5;
    QTest::newRow("GIF, --loops 0 inverted")
        << QByteArray("GIF") << 2 << QStringList{"--loops", "0", "-i"} << 0;
}

// Read back by Pillow: the frames, their delays and plays, and each frame the still runeprint
// of that frame, its characters where the frames before it left them.
void TestCliAnimation::animatedPngOfEveryFrame()
{
    QFETCH(QByteArray, format);
    QFETCH(int, loop);
    QFETCH(QStringList, options);
    QFETCH(int, plays);
    const QList<int> delays{50, 120, 80};
    const QString path = animation(format.constData(), loop, delays);
    QVERIFY(!path.isEmpty());
    // A fixed seed lets the separate runs below draw the same characters, so their stills can be
    // compared with the animation's frames.
    const QStringList common = QStringList{"-w", "12", "--seed", "4242"} + options;

    // The still result of a frame made beside the animation, in one run.
    Finished finished = run(
        common + QStringList{"--png", "moving.png", "--bmp", "second.bmp", "--frame", "2", path});
    QCOMPARE(QString::fromUtf8(finished.errors), QString());
    QCOMPARE(finished.exitCode, 0);
    const TestAnimations::Apng apng =
        TestAnimations::readApng(work->filePath(QStringLiteral("moving.png")), work->path());
    QVERIFY2(apng.problem.isEmpty(), qPrintable(apng.problem));
    QCOMPARE(apng.frames, delays.size());
    QCOMPARE(apng.delays, delays);
    QCOMPARE(apng.loop, plays);

    QList<QImage> frames;
    for (int frame = 1; frame <= delays.size(); ++frame) {
        const QString still = QStringLiteral("still-%1.bmp").arg(frame);
        finished =
            run(common + QStringList{"--bmp", still, "--frame", QString::number(frame), path});
        QCOMPARE(finished.exitCode, 0);
        // Both pictures are converted to RGB32, so the BMP and the PNG are compared by their
        // pixels, whatever format each was read in.
        const QImage expected = QImage(work->filePath(still)).convertToFormat(QImage::Format_RGB32);
        const QImage shown = QImage(work->filePath(QStringLiteral("frame-%1.png").arg(frame)))
                                 .convertToFormat(QImage::Format_RGB32);
        QVERIFY(!expected.isNull());
        QCOMPARE(shown, expected);
        frames << shown;
    }
    // Frame 2 is at index 1, since the frames are numbered from 1.
    QCOMPARE(
        QImage(work->filePath(QStringLiteral("second.bmp"))).convertToFormat(QImage::Format_RGB32),
        frames[1]);
}

void TestCliAnimation::frameThatIsNotThere_data()
{
    QTest::addColumn<bool>("animated");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("error"); // empty: written
    // The animation made for these rows has three frames, so frame 3 is the last one there is.
    QTest::newRow("last frame") << true << 3 << QString();
    QTest::newRow("past the last")
        << true << 4 << "the animation has 3 frames, no frame 4 (--frame)";
    QTest::newRow("first of a still picture") << false << 1 << QString();
    QTest::newRow("second of a still picture")
        << false << 2 << "the picture is not an animation: it has no frame 2 (--frame)";
}

void TestCliAnimation::frameThatIsNotThere()
{
    QFETCH(bool, animated);
    QFETCH(int, frame);
    QFETCH(QString, error);
    QString path = CliFixtures::photo();
    if (animated)
        path = animation("GIF", 0, {40, 40, 40});
    QVERIFY(!path.isEmpty());
    // Two results are asked for, so a refusal must leave neither of them.
    const Finished finished = run({"-w", "10", "--jpg", "out.jpg", "--ascii", "out.txt", "--frame",
                                   QString::number(frame), path});
    if (error.isEmpty()) {
        QCOMPARE(QString::fromUtf8(finished.errors), QString());
        QCOMPARE(finished.exitCode, 0);
        QVERIFY(!QImage(work->filePath(QStringLiteral("out.jpg"))).isNull());
        return;
    }
    // The failure line names the picture by the path it was given, followed by the reason from the
    // data row.
    QCOMPARE(finished.exitCode, 1);
    QCOMPARE(QString::fromUtf8(finished.errors),
             QStringLiteral("runeprint-cli: %1: %2\n").arg(path, error));
    QVERIFY(!QFileInfo::exists(work->filePath(QStringLiteral("out.jpg"))));
    QVERIFY(!QFileInfo::exists(work->filePath(QStringLiteral("out.txt"))));
}

QTEST_GUILESS_MAIN(TestCliAnimation)
#include "tst_clianimation.moc"
