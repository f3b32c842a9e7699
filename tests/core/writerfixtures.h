#pragma once

#include "sequentialdevice.h"

#include "conversionprogress.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTest>

#include <algorithm>
#include <functional>

// Pictures of the kinds the program writes, for the picture writers' tests.
namespace WriterFixtures {

// A runeprint as the program paints it: a smooth made-up photograph `columns` characters wide
// at 6pt, "0" and "1" at random with a fixed seed, on `background`. A translucent background
// gives a translucent, premultiplied picture.
QImage runeprint(int columns, const QColor &background);

// Smooth colours with noise, like a photograph, converted to `format`; translucent (alpha from
// 0 to 255 across it) when `translucent` and the format has alpha.
QImage photograph(int width, int height, QImage::Format format, bool translucent);

// A writer on a device that takes `capacity` bytes and then refuses the rest, with `reason` or
// none of its own: the write fails, not as stopped, with the device's reason or a plain one,
// never Qt's "Unknown error".
template <typename Writer> void checkRefusingDevice(qint64 capacity, const QString &reason)
{
    SequentialDevice device(capacity, reason);
    Writer writer;
    QVERIFY(!writer.write(runeprint(300, Qt::black), &device));
    QVERIFY(!writer.wasStopped());
    QCOMPARE(device.written().size(), capacity);
    if (!reason.isEmpty())
        QCOMPARE(writer.errorString(), reason);
    QVERIFY(!writer.errorString().isEmpty());
    QVERIFY(writer.errorString() != QBuffer().errorString());
}

// A picture of several bands written whole: one start with the picture's size, then the lines
// done after each band, rising strictly to the picture's height.
template <typename Writer> void checkProgressInOrder()
{
    const QImage picture = runeprint(300, Qt::black);
    QList<QSize> starts;
    QList<int> lines;
    ConversionProgress progress;
    progress.started = [&](int width, int height) { starts.append(QSize(width, height)); };
    progress.rowDone = [&](int done) {
        lines.append(done);
        return true;
    };
    SequentialDevice device;
    Writer writer;
    QVERIFY(writer.write(picture, &device, progress));
    QCOMPARE(starts, QList<QSize>{picture.size()});
    QVERIFY2(lines.size() > 1, "the picture should take several bands");
    QVERIFY(lines.first() > 0);
    QVERIFY(std::adjacent_find(lines.begin(), lines.end(), std::greater_equal<int>()) ==
            lines.end());
    QCOMPARE(lines.last(), picture.height());
}

} // namespace WriterFixtures
