#pragma once

#include <QByteArray>
#include <QIODevice>

#include <limits>

// A device that cannot seek, like standard output. It keeps what is written to it, up to
// `capacity` bytes: a write that does not fit is taken in part, and every later one is
// refused, with `reason` as the device's error when one is given.
class SequentialDevice : public QIODevice
{
    Q_OBJECT

public:
    explicit SequentialDevice(qint64 capacity = std::numeric_limits<qint64>::max(),
                              const QString &reason = QString());

    bool isSequential() const override { return true; }
    const QByteArray &written() const { return bytes; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QByteArray bytes;
    qint64 capacity;
    QString reason;
};
