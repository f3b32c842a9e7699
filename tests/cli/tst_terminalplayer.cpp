// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminalplayer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

// Frames "0\n", "1\n1\n", ... each of its number's rows, shown for `delays`; `makeMs` is how
// long each takes to make.
TerminalPlayer::NextFrame framesOf(const QList<int> &delays, const QList<int> &makeMs, int *made)
{
    // `made` is captured as a pointer, so every copy of the callback shares one count with the
    // test instead of each copy keeping its own.
    return [=](TerminalPlayer::Frame &frame) {
        // Returning false once every delay has been used tells the player that there are no more
        // frames.
        if (*made >= delays.size())
            return false;
        const int index = (*made)++;
        // makeMs.value() gives 0 past the list's end, so an empty makeMs means each frame is made
        // at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(makeMs.value(index)));
        frame.rows = index + 1;
        // For example, index 2 gives rows 3 and text "2\n2\n2\n". The row count is what the next
        // frame must move up over.
        frame.text = QByteArray::number(index).append('\n').repeated(frame.rows);
        frame.delayMs = delays.at(index);
        return true;
    };
}

} // namespace

// The animation on a terminal: frames drawn over each other in order, for their delays, a late
// frame shown late, and the terminal left tidy however it ends.
class TestTerminalPlayer : public QObject
{
    Q_OBJECT

private slots:
    void drawn_data();
    void drawn();
    void shownDelay_data();
    void shownDelay();
    void nextDue_data();
    void nextDue();
    void framesInOrderForTheirDelays();
    void lateFramesShownLateNotLeftOut();
    void stopEndsAtOnceAndTidies();
};

// The first frame is written as it is. A later frame is preceded by a carriage return and ESC[nA,
// the ANSI cursor-up by n rows, so that it overwrites the frame above it.
void TestTerminalPlayer::drawn_data()
{
    QTest::addColumn<int>("rowsAbove");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("first frame") << 0 << QByteArray("ab\ncd\n");
    QTest::newRow("over one row") << 1 << QByteArray("\r\x1b[1Aab\ncd\n");
    QTest::newRow("over 40 rows") << 40 << QByteArray("\r\x1b[40Aab\ncd\n");
}

void TestTerminalPlayer::drawn()
{
    QFETCH(int, rowsAbove);
    QFETCH(QByteArray, expected);
    QCOMPARE(TerminalPlayer::drawn("ab\ncd\n", rowsAbove), expected);
}

void TestTerminalPlayer::shownDelay_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("shown");
    // Delays of 0 and 10 ms are shown for 100 ms, while 20 ms and above are kept as given.
    QTest::newRow("none") << 0 << 100;
    QTest::newRow("10 ms") << 10 << 100;
    QTest::newRow("20 ms") << 20 << 20;
    QTest::newRow("a second") << 1000 << 1000;
}

void TestTerminalPlayer::shownDelay()
{
    QFETCH(int, delay);
    QFETCH(int, shown);
    QCOMPARE(TerminalPlayer::shownDelay(delay), shown);
}

void TestTerminalPlayer::nextDue_data()
{
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("shownAt");
    QTest::addColumn<int>("delay");
    QTest::addColumn<qint64>("next");
    // The next frame is normally due at due + delay (400 + 40 = 440), even when this one was shown
    // late. That makes the next frame sooner (at 425), or immediate (at 470). After a second's
    // lateness the timeline restarts from the show time: 1401 + 40 = 1441. A delay of 0 counts as
    // its shown 100 ms: 400 + 100 = 500.
    QTest::newRow("on time") << qint64(400) << qint64(400) << 40 << qint64(440);
    QTest::newRow("a little late: the next one sooner")
        << qint64(400) << qint64(425) << 40 << qint64(440);
    QTest::newRow("later than its delay: the next one at once")
        << qint64(400) << qint64(470) << 40 << qint64(440);
    QTest::newRow("a second late: the timeline again from it")
        << qint64(400) << qint64(1401) << 40 << qint64(1441);
    QTest::newRow("a delay of none") << qint64(400) << qint64(400) << 0 << qint64(500);
}

void TestTerminalPlayer::nextDue()
{
    QFETCH(qint64, due);
    QFETCH(qint64, shownAt);
    QFETCH(int, delay);
    QFETCH(qint64, next);
    QCOMPARE(TerminalPlayer::nextDueMs(due, shownAt, delay), next);
}

void TestTerminalPlayer::framesInOrderForTheirDelays()
{
    QBuffer terminal;
    terminal.open(QIODevice::WriteOnly);
    int made = 0;
    TerminalPlayer player(&terminal, {});
    // The clock spans the whole play. Only a lower bound is checked, 180 = 60 + 120, because the
    // last frame's 40 ms is not waited out.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(player.play(framesOf({60, 120, 40}, {}, &made)), TerminalPlayer::Ending::Played);
    // The last frame stays; the ones before it were shown for their delays.
    QVERIFY2(clock.elapsed() >= 180, qPrintable(QString::number(clock.elapsed())));
    // The cursor is hidden first, each frame moves up over the previous frame's rows, and the
    // attributes are reset and the cursor shown at the end.
    QCOMPARE(terminal.data(), QByteArray("\x1b[?25l"
                                         "0\n"
                                         "\r\x1b[1A1\n1\n"
                                         "\r\x1b[2A2\n2\n2\n"
                                         "\x1b[0m\x1b[?25h"));
}

void TestTerminalPlayer::lateFramesShownLateNotLeftOut()
{
    QBuffer terminal;
    terminal.open(QIODevice::WriteOnly);
    int made = 0;
    TerminalPlayer player(&terminal, {});
    QElapsedTimer clock;
    clock.start();
    // Each frame takes longer to make than the one before it is shown.
    QCOMPARE(player.play(framesOf({20, 20, 20, 20}, {0, 80, 80, 80}, &made)),
             TerminalPlayer::Ending::Played);
    // 240 is the 3 × 80 ms spent making frames 1 to 3, each longer than the 20 ms its predecessor
    // was due for.
    QVERIFY2(clock.elapsed() >= 240, qPrintable(QString::number(clock.elapsed())));
    const QByteArray shown = terminal.data();
    qsizetype at = 0;
    for (const QByteArray frame : {"0\n", "1\n1\n", "2\n2\n2\n", "3\n3\n3\n3\n"}) {
        // Searching on from the previous match checks that every frame appears in order, not
        // merely that it appears.
        at = shown.indexOf(frame, at);
        QVERIFY2(at >= 0, frame.constData());
    }
}

void TestTerminalPlayer::stopEndsAtOnceAndTidies()
{
    QBuffer terminal;
    terminal.open(QIODevice::WriteOnly);
    int made = 0;
    // The flag is atomic because the stopper thread writes it while the player reads it through
    // the callback.
    std::atomic<bool> stop{false};
    TerminalPlayer player(&terminal, [&] { return stop.load(); });
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop = true;
    });
    QElapsedTimer clock;
    clock.start();
    // The stop comes at about 150 ms, while frame 1 is showing for its 5000 ms delay.
    const TerminalPlayer::Ending ending = player.play(framesOf({100, 5000, 5000, 5000}, {}, &made));
    const qint64 took = clock.elapsed();
    // The thread is joined before any check: a failing QCOMPARE returns early, and destroying a
    // still-joinable std::thread calls std::terminate.
    stopper.join();
    QCOMPARE(ending, TerminalPlayer::Ending::Stopped);
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    // Even when stopped, the output ends with the last frame drawn and then the reset and
    // cursor-show sequence, and frame 2 is never written.
    QVERIFY(terminal.data().endsWith("1\n1\n\x1b[0m\x1b[?25h"));
    QVERIFY(!terminal.data().contains("2\n"));
}

// This test needs only a core application object, with no GUI.
QTEST_GUILESS_MAIN(TestTerminalPlayer)
#include "tst_terminalplayer.moc"
