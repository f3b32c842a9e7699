// SPDX-License-Identifier: GPL-3.0-or-later
#include "argumentbytes.h"

#include <QTest>

// The rule both programs apply to their arguments' bytes, and how they name the bytes.
class TestArgumentBytes : public QObject
{
    Q_OBJECT

private slots:
    // A data function and its test are paired by the name suffix "_data", so each row added in
    // undecodable_data runs once through undecodable.
    void undecodable_data();
    void undecodable();
    void quoted_data();
    void quoted();
};

void TestArgumentBytes::undecodable_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("refused"); // the argument named, or empty
    QTest::newRow("none") << QList<QByteArray>{} << "";
    QTest::newRow("ASCII and UTF-8")
        << QList<QByteArray>{"-w", "photo.png", "caf\xc3\xa9.png"} << "";
    // The byte 0xE9 is 233, octal 351, so the refusal names the argument as quoted() shows it,
    // with \351 inside $'...'.
    QTest::newRow("Latin-1 e acute")
        << QList<QByteArray>{"-w", "20", "caf\xe9.png"} << "$'caf\\351.png'";
    // Both arguments fail, but only the first is named.
    QTest::newRow("the first of two")
        << QList<QByteArray>{"\xff.png", "\xfe.png"} << "$'\\377.png'";
    QTest::newRow("a sequence cut short") << QList<QByteArray>{"prints\xc3"} << "$'prints\\303'";
    // The three bytes follow the lead and continuation pattern, yet they are still refused.
    QTest::newRow("an encoded surrogate")
        << QList<QByteArray>{"\xed\xa0\x80"} << "$'\\355\\240\\200'";
}

void TestArgumentBytes::undecodable()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, refused);
    const QString reason = ArgumentBytes::undecodable(arguments);
    // An empty column means no refusal is expected, which holds for an empty list too.
    if (refused.isEmpty())
        QCOMPARE(reason, QString());
    else
        QCOMPARE(reason, QStringLiteral("the argument %1 is not valid UTF-8; the program takes "
                                        "names and texts in UTF-8 only")
                             .arg(refused));
}

void TestArgumentBytes::quoted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("a b.png") << "$'a b.png'";
    // Inside $'...' a quote and a backslash each get a backslash of their own.
    QTest::newRow("quote and backslash") << QByteArray("it's\\") << "$'it\\'s\\\\'";
    QTest::newRow("named controls") << QByteArray("\a\b\t\n\v\f\r") << "$'\\a\\b\\t\\n\\v\\f\\r'";
    // Bytes without a named escape come out as three octal digits: 0x1b is 27, shown as \033, and
    // 0x7f is 127, shown as \177.
    QTest::newRow("escape and DEL") << QByteArray("\x1b[1m\x7f") << "$'\\033[1m\\177'";
    QTest::newRow("high bytes") << QByteArray("\x80\xff") << "$'\\200\\377'";
}

void TestArgumentBytes::quoted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(ArgumentBytes::quoted(bytes), shown);
}

QTEST_APPLESS_MAIN(TestArgumentBytes)
#include "tst_argumentbytes.moc"
