// SPDX-License-Identifier: GPL-3.0-or-later
#include "clifixtures.h"
#include "displaywidth.h"
#include "testanimations.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// How the program ended on a terminal, and what the terminal showed.
struct Shown
{
    int exitCode = -1;
    QStringList lines; // the escapes taken out, the line ends as the program wrote them
    QString text;      // as written, the terminal's carriage returns taken out
};

// The lines' widest display width in terminal columns.
int widestLine(const QStringList &lines)
{
    int widest = 0;
    for (const QString &line : lines) {
        int columns = 0;
        for (const char32_t character : line.toUcs4())
            columns += DisplayWidth::of(character);
        widest = std::max(widest, columns);
    }
    return widest;
}

} // namespace

// The terminal text on a real pseudo-terminal: it fits the terminal's columns and rows, keeps
// the picture's proportions as the terminal's cells show them, and takes its colours from the
// environment.
class TestCliTerminal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fitsTheTerminal_data();
    void fitsTheTerminal();
    void reportedCellShape_data();
    void reportedCellShape();
    void limitsAskedFor_data();
    void limitsAskedFor();
    void wideCharactersFit();
    void coloursFromTheEnvironment_data();
    void coloursFromTheEnvironment();
    void animationPlaysInPlace_data();
    void animationPlaysInPlace();
    void interruptLeavesTheTerminalTidy_data();
    void interruptLeavesTheTerminalTidy();

private:
    QString picture(int width, int height) const;
    QString animation(int loop, const QList<int> &delays) const;
    // `interruptAfter`: the signal to send once that many frames have been drawn over others.
    Shown show(const QStringList &arguments, int columns, int rows, int widthPixels = 0,
               int heightPixels = 0, const QStringList &environment = {},
               std::pair<int, int> interruptAfter = {0, 0}) const;

    std::unique_ptr<QTemporaryDir> work;
};

void TestCliTerminal::init()
{
#ifndef Q_OS_UNIX
    QSKIP("pseudo-terminals are a Unix thing");
#endif
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
}

// A picture of the size with a gradient, saved as PNG.
QString TestCliTerminal::picture(int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    }
    const QString path = work->filePath(QStringLiteral("%1x%2.png").arg(width).arg(height));
    return image.save(path) ? path : QString();
}

// Runs the program with its standard output on a new pseudo-terminal of the size given.
Shown TestCliTerminal::show(const QStringList &arguments, int columns, int rows, int widthPixels,
                            int heightPixels, const QStringList &environment,
                            std::pair<int, int> interruptAfter) const
{
    Shown shown;
#ifdef Q_OS_UNIX
    winsize size{};
    size.ws_col = ushort(columns);
    size.ws_row = ushort(rows);
    size.ws_xpixel = ushort(widthPixels);
    size.ws_ypixel = ushort(heightPixels);
    QList<QByteArray> argumentBytes{QByteArrayLiteral(RUNEPRINT_CLI), QByteArrayLiteral("-q")};
    for (const QString &argument : arguments)
        argumentBytes << argument.toUtf8();
    QList<QByteArray> environmentBytes{"TERM=xterm-256color", "COLORTERM=truecolor",
                                       "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    for (const QString &entry : environment) {
        const QByteArray name = entry.toUtf8().split('=').constFirst() + '=';
        environmentBytes.removeIf([&](const QByteArray &set) { return set.startsWith(name); });
        environmentBytes << entry.toUtf8();
    }
    std::vector<char *> argv, envp;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (QByteArray &entry : environmentBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (child < 0)
        return shown;
    QByteArray output;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, got);
            static const QRegularExpression drawnOver(QStringLiteral("\\x1b\\[\\d+A"));
            if (interruptAfter.first > 0 &&
                QString::fromLatin1(output).count(drawnOver) >= interruptAfter.first) {
                kill(child, interruptAfter.second);
                interruptAfter.first = 0;
            }
        } else if (got < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the program has ended and the terminal has closed
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        shown.exitCode = WEXITSTATUS(status);
    shown.text = QString::fromUtf8(output).remove(QLatin1Char('\r'));
    static const QRegularExpression escapes(QStringLiteral("\\x1b\\[[0-9;]*m"));
    shown.lines = QString(shown.text).remove(escapes).split(QLatin1Char('\n'));
    if (shown.lines.last().isEmpty())
        shown.lines.removeLast();
#else
    Q_UNUSED(arguments)
    Q_UNUSED(columns)
    Q_UNUSED(rows)
    Q_UNUSED(widthPixels)
    Q_UNUSED(heightPixels)
    Q_UNUSED(environment)
    Q_UNUSED(interruptAfter)
#endif
    return shown;
}

void TestCliTerminal::fitsTheTerminal_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("terminal");

    for (const QSize &terminal : {QSize(120, 50), QSize(80, 24), QSize(200, 60), QSize(40, 100)}) {
        const QString size = QStringLiteral("%1x%2").arg(terminal.width()).arg(terminal.height());
        QTest::addRow("wide photo, %s", qPrintable(size)) << QSize(640, 427) << terminal;
        QTest::addRow("portrait photo, %s", qPrintable(size)) << QSize(400, 600) << terminal;
        QTest::addRow("square, %s", qPrintable(size)) << QSize(300, 300) << terminal;
    }
    QTest::newRow("very wide, one row") << QSize(2000, 20) << QSize(80, 24);
}

// The whole picture shows at once: at most the terminal's columns wide and its rows less one
// high, as large as that allows, rows and columns in the picture's proportions for 1:2 cells.
void TestCliTerminal::fitsTheTerminal()
{
    QFETCH(QSize, source);
    QFETCH(QSize, terminal);
    const Shown shown =
        show({picture(source.width(), source.height())}, terminal.width(), terminal.height());
    QCOMPARE(shown.exitCode, 0);
    const int rows = int(shown.lines.size());
    const int columns = widestLine(shown.lines);
    QVERIFY2(rows <= terminal.height() - 1, qPrintable(QString::number(rows)));
    QVERIFY2(columns <= terminal.width(), qPrintable(QString::number(columns)));
    // As large as fits: the full width, or one column more would take another row.
    QVERIFY2(columns == terminal.width() || rows >= terminal.height() - 2,
             qPrintable(QStringLiteral("%1 x %2").arg(columns).arg(rows)));
    const double expectedRows = double(source.height()) / source.width() * columns * 0.5;
    QVERIFY2(qAbs(rows - std::max(1.0, expectedRows)) <= 0.5 + 1e-9,
             qPrintable(QStringLiteral("%1 rows for %2").arg(rows).arg(expectedRows)));
}

void TestCliTerminal::reportedCellShape_data()
{
    QTest::addColumn<QSize>("cell"); // in pixels; empty: none reported
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QSize>("shown"); // columns x rows of the text

    // A square picture on a 100 x 61 terminal.
    QTest::newRow("1:2 reported") << QSize(8, 16) << "" << QSize(100, 50);
    QTest::newRow("square cells reported") << QSize(10, 10) << "" << QSize(60, 60);
    QTest::newRow("nothing reported: 1:2") << QSize() << "" << QSize(100, 50);
    QTest::newRow("cell shape asked for") << QSize(8, 16) << "--cell-ratio=1/1" << QSize(60, 60);
}

// The rows follow the cell shape the terminal reports, or the one asked for.
void TestCliTerminal::reportedCellShape()
{
    QFETCH(QSize, cell);
    QFETCH(QString, arguments);
    QFETCH(QSize, shown);
    QStringList options{picture(300, 300)};
    if (!arguments.isEmpty())
        options.prepend(arguments);
    const Shown result = show(options, 100, 61, cell.isValid() ? 100 * cell.width() : 0,
                              cell.isValid() ? 61 * cell.height() : 0);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QSize(widestLine(result.lines), int(result.lines.size())), shown);
}

void TestCliTerminal::limitsAskedFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("shown");

    // A square picture on a 120 x 50 terminal.
    QTest::newRow("width") << QStringList{"-w", "30"} << QSize(30, 15);
    QTest::newRow("width past the terminal") << QStringList{"-w", "150"} << QSize(150, 75);
    QTest::newRow("height") << QStringList{"--height", "10"} << QSize(20, 10);
    QTest::newRow("height past the terminal") << QStringList{"--height", "70"} << QSize(140, 70);
    QTest::newRow("height within a width")
        << QStringList{"--height", "70", "-w", "50"} << QSize(50, 25);
    QTest::newRow("size") << QStringList{"--size", "40x30"} << QSize(40, 20);
}

// --width overrides the terminal; --height and --size fit whatever they are given.
void TestCliTerminal::limitsAskedFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, shown);
    const Shown result = show(arguments + QStringList{picture(300, 300)}, 120, 50);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(QSize(widestLine(result.lines), int(result.lines.size())), shown);
}

// Wide characters take two columns each: fewer of them fit, the rows follow their cells, and
// every line takes the same columns.
void TestCliTerminal::wideCharactersFit()
{
    const QString han = QString::fromUtf8("\xE6\xBC\xA2\xE5\xAD\x97") + QLatin1Char('a');
    const Shown result = show({"-c", han, "-s", picture(300, 300)}, 120, 50);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(widestLine(result.lines), 98);
    QCOMPARE(result.lines.size(), 49);
    for (const QString &line : result.lines)
        QCOMPARE(widestLine({line}), 98);
}

void TestCliTerminal::coloursFromTheEnvironment_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("escape"); // the first cell's; empty: no escape at all

    const QString full = QStringLiteral("\\x1b\\[48;2;0;0;0m\\x1b\\[38;2;\\d+;\\d+;\\d+m");
    QTest::newRow("true colour") << QStringList() << QStringList() << full;
    QTest::newRow("NO_COLOR") << QStringList{"NO_COLOR=1"} << QStringList() << "";
    QTest::newRow("dumb terminal") << QStringList{"TERM=dumb", "COLORTERM="} << QStringList() << "";
    QTest::newRow("256 colours") << QStringList{"COLORTERM="} << QStringList()
                                 << "\\x1b\\[48;5;16m\\x1b\\[38;5;\\d+m";
    QTest::newRow("Linux console") << QStringList{"TERM=linux", "COLORTERM="} << QStringList()
                                   << "\\x1b\\[40m\\x1b\\[(3|9)[0-7]m";
    QTest::newRow("asked for over the environment")
        << QStringList{"NO_COLOR=1"} << QStringList{"--colors", "full"} << full;
}

void TestCliTerminal::coloursFromTheEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, escape);
    const Shown result =
        show(arguments + QStringList{picture(300, 300)}, 80, 24, 0, 0, environment);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!result.lines.isEmpty());
    if (escape.isEmpty()) {
        QVERIFY(!result.text.contains(QLatin1Char('\x1b')));
    } else {
        const QRegularExpression start(QLatin1Char('^') + escape);
        QVERIFY2(start.match(result.text).hasMatch(),
                 qPrintable(result.text.left(40).toUtf8().toPercentEncoding()));
    }
}

QString TestCliTerminal::animation(int loop, const QList<int> &delays) const
{
    QString problem;
    const QString path = TestAnimations::make(work->filePath(QStringLiteral("moving.gif")), "GIF",
                                              QSize(40, 30), loop, delays, &problem);
    if (path.isEmpty())
        qWarning("%s", qPrintable(problem));
    return path;
}

namespace {

// The frames drawn, each after the escape that moves the cursor back over the one before.
QStringList framesDrawn(const QString &text)
{
    static const QRegularExpression drawnOver(QStringLiteral("\\x1b\\[\\d+A"));
    return text.split(drawnOver);
}

QString colourEscape(int frame)
{
    const QRgb colour = TestAnimations::colour(frame);
    return QStringLiteral("38;2;%1;%2;%3m")
        .arg(qRed(colour))
        .arg(qGreen(colour))
        .arg(qBlue(colour));
}

} // namespace

void TestCliTerminal::animationPlaysInPlace_data()
{
    QTest::addColumn<int>("loop"); // as the GIF stores it: the plays after the first
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("frames"); // drawn in all

    QTest::newRow("once, no loop in the file") << -1 << QStringList() << 3;
    QTest::newRow("as the file says") << 1 << QStringList() << 6;
    QTest::newRow("--loops over the file") << 0 << QStringList{"--loops", "3"} << 9;
}

// Each frame over the one before, in order, moved back up by its rows; the cursor hidden
// meanwhile and shown after, the colours reset, the prompt below the picture.
void TestCliTerminal::animationPlaysInPlace()
{
    QFETCH(int, loop);
    QFETCH(QStringList, arguments);
    QFETCH(int, frames);
    const QString path = animation(loop, {30, 20, 40});
    QVERIFY(!path.isEmpty());
    const Shown shown = show(arguments + QStringList{path}, 80, 24);
    QCOMPARE(shown.exitCode, 0);
    QVERIFY(shown.text.startsWith(QStringLiteral("\x1b[?25l")));
    QVERIFY(shown.text.endsWith(QStringLiteral("\x1b[0m\n\x1b[0m\x1b[?25h")));
    QCOMPARE(shown.text.count(QStringLiteral("\x1b[?25l")), 1);
    const QStringList drawn = framesDrawn(shown.text);
    QCOMPARE(drawn.size(), frames);
    const int rows = int(drawn.constFirst().count(QLatin1Char('\n')));
    QVERIFY(rows > 1 && rows <= 23);
    QCOMPARE(shown.text.count(QStringLiteral("\x1b[%1A").arg(rows)), frames - 1);
    for (int index = 0; index < frames; ++index) {
        for (int other = 0; other < 3; ++other)
            QCOMPARE(drawn[index].contains(colourEscape(other)), other == index % 3);
        QCOMPARE(int(drawn[index].count(QLatin1Char('\n'))), rows);
    }
}

void TestCliTerminal::interruptLeavesTheTerminalTidy_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl+C") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

// An animation that plays until stopped ends at the signal with the terminal as it was: the
// colours reset, the cursor shown, the line on the interrupt below the picture.
void TestCliTerminal::interruptLeavesTheTerminalTidy()
{
    QFETCH(int, signal);
    const QString path = animation(0, {40, 40, 40});
    QVERIFY(!path.isEmpty());
    const Shown shown = show({path}, 80, 24, 0, 0, {}, {4, signal});
    QCOMPARE(shown.exitCode, 130);
    QVERIFY2(shown.text.endsWith(
                 QStringLiteral("\x1b[0m\n\x1b[0m\x1b[?25hruneprint-cli: interrupted\n")),
             qPrintable(shown.text.right(60).toUtf8().toPercentEncoding()));
    const QStringList drawn = framesDrawn(shown.text);
    QVERIFY2(drawn.size() >= 5, qPrintable(QString::number(drawn.size())));
    for (int index = 0; index < drawn.size(); ++index)
        QVERIFY(drawn[index].contains(colourEscape(index % 3)));
}

QTEST_MAIN(TestCliTerminal)
#include "tst_cliterminal.moc"
