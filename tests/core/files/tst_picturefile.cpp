// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefile.h"
#include "testfiles.h"
#include "testpictures.h"

#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void bytesReadAsTheirFile_data();
    void bytesReadAsTheirFile();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void hopelessSizesAreRefusedFromTheHeader_data();
    void hopelessSizesAreRefusedFromTheHeader();
};

void TestPictureFile::bytesReadAsTheirFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected"); // null: no picture
    QTest::addColumn<QString>("reason");

    // The channels stay within 0 to 255: x × 60 is at most 240 and y × 100 is at most 200.
    QImage gradient(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 60, y * 100, 7));
    QTest::newRow("PNG") << TestPictures::encoded(gradient, "PNG") << gradient << QString();
    QTest::newRow("GIF with a palette")
        << TestPictures::paletteGif() << TestPictures::paletteReference() << QString();
    // Bytes that no decoder takes give Qt's own reason, the same whether they come from a file or
    // from memory.
    QTest::newRow("text") << QByteArray("shopping list") << QImage() << "Unsupported image format";
    // The header claims 3.6 billion pixels, and the size alone is over the limit named in the
    // reason.
    QTest::newRow("claims gigapixels")
        << TestPictures::jpegClaiming(60000, 60000) << QImage()
        << "the picture is 60000 x 60000 pixels, more than the 1024 MiB a picture may take once "
           "opened";
}

// The file's name tells the reader nothing here, so both ways must come to the same picture
// or the same reason.
void TestPictureFile::bytesReadAsTheirFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    QFETCH(QString, reason);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The name has no extension, so the file's format must come from its bytes alone.
    const QString fileName = folder.filePath(QStringLiteral("picture"));
    QVERIFY(TestFiles::writeFile(fileName, bytes));

    QString fileProblem;
    QString dataProblem;
    const QImage fromFile = PictureFile::read(fileName, &fileProblem);
    const QImage fromData = PictureFile::fromData(bytes, &dataProblem);

    // The null checks come before the reasons and pixels, so a missing or unexpected picture is
    // reported plainly. Each reason must match exactly, and is empty on success.
    QCOMPARE(fromData.isNull(), expected.isNull());
    QCOMPARE(fromFile.isNull(), expected.isNull());
    QCOMPARE(dataProblem, reason);
    QCOMPARE(fileProblem, reason);
    if (!expected.isNull()) {
        // Both pictures are converted because the decoded format need not be RGB32, while the
        // pixels must be equal.
        QCOMPARE(fromData.convertToFormat(QImage::Format_RGB32), expected);
        QCOMPARE(fromFile.convertToFormat(QImage::Format_RGB32), expected);
    }
}

void TestPictureFile::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO fed a picture") << "fifo"
                                        << "not a picture file but a named pipe (FIFO)";
    QTest::newRow("character device") << "device"
                                      << "not a picture file but a device";
    QTest::newRow("socket") << "socket"
                            << "not a picture file but a socket";
}

// Refused before they are opened: a FIFO would hold the program until something writes to it,
// even when what comes is a picture.
void TestPictureFile::onlyRegularFilesAreOpened()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The file is named after its kind, so "fifo" is also the path the shell command below writes
    // to.
    QString fileName = folder.filePath(kind);
    QProcess feeder;
    int listening = -1;
    // A real PNG is fed into the FIFO, so a reader that opened the FIFO would get a picture; the
    // expected reason shows it is refused by kind anyway.
    if (kind == QLatin1String("fifo")) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        QVERIFY(TestFiles::writeFile(folder.filePath(QStringLiteral("picture.png")),
                                     TestPictures::encoded(picture, "PNG")));
        QCOMPARE(mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
        feeder.setWorkingDirectory(folder.path());
        // exec makes cat the process itself, so killing the feeder also ends the writer that holds
        // the FIFO.
        feeder.start(QStringLiteral("sh"), {"-c", "exec cat picture.png > fifo"});
        QVERIFY(feeder.waitForStarted());
    } else if (kind == QLatin1String("device")) {
        fileName = QStringLiteral("/dev/null");
    } else {
        listening = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(fileName);
        // sun_path has a fixed size, and the name plus its terminating zero must fit before
        // qstrcpy copies it.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        qstrcpy(address.sun_path, name.constData());
        // Binding the socket to the name creates a socket file at that path.
        QCOMPARE(bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    }

    QString problem;
    const QImage picture = PictureFile::open(fileName, &problem);
    // cat waits in its open of the FIFO until a reader comes; open refuses without reading, so the
    // feeder is still waiting and must be killed.
    if (feeder.state() != QProcess::NotRunning) {
        feeder.kill();
        feeder.waitForFinished();
    }
    // The descriptor is closed here, while the socket file goes with the temporary folder.
    if (listening >= 0)
        close(listening);
    QVERIFY(picture.isNull());
    QCOMPARE(problem, reason);
#else
    QSKIP("FIFOs, devices and sockets by name are a Unix thing");
#endif
}

void TestPictureFile::hopelessSizesAreRefusedFromTheHeader_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("16777215 x 8, as a 1.2 KB file once claimed")
        << QSize(16777215, 8)
        << "the picture is 16777215 x 8 pixels, too wide for its height to give a row of "
           "characters at any width up to 3000";
    // This row and the next sit on either side of the limit of 3000 characters across: one row of
    // 3000 passes, and 3001 is refused.
    QTest::newRow("just wide enough for one row at 3000") << QSize(3000, 1) << "";
    QTest::newRow("one row short") << QSize(3001, 1)
                                   << "the picture is 3001 x 1 pixels, too wide for its height to "
                                      "give a row of characters at any width up to 3000";
    // As above, these two rows fall on either side of the limit of 32768 rows at one character
    // across.
    QTest::newRow("1 x 80000, over 32768 rows of page at 1 character")
        << QSize(1, 80000)
        << "the picture is 1 x 80000 pixels, too high for its width to give at most 32768 rows "
           "of characters at any width";
    QTest::newRow("1 x 76000, within them") << QSize(1, 76000) << "";
}

// A picture that cannot give a runeprint at any width is refused from the size its header
// claims. The files hold the header and no pixel data: a decoder that ran would give its own
// reason, so the reason shows that none ran.
void TestPictureFile::hopelessSizesAreRefusedFromTheHeader()
{
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    // The rule is first checked on the size alone; it gives an empty reason for sizes it lets
    // through.
    QCOMPARE(PictureFile::sizeProblem(size), reason);

    // The 54 bytes are a 14-byte BMP file header followed by a 40-byte info header. The offsets
    // hold the pixel data offset (10), the info header size (14), the width (18), the height (22),
    // the planes (26) and the bits per pixel (28), all little-endian.
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian<quint32>(54, header.data() + 10);
    qToLittleEndian<quint32>(40, header.data() + 14);
    qToLittleEndian<qint32>(size.width(), header.data() + 18);
    qToLittleEndian<qint32>(size.height(), header.data() + 22);
    qToLittleEndian<quint16>(1, header.data() + 26);
    qToLittleEndian<quint16>(24, header.data() + 28);
    // claimedSize reads width and height from the header bytes without decoding any pixels.
    QCOMPARE(PictureFile::claimedSize(header), size);
    const QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("claims.bmp"));
    QVERIFY(TestFiles::writeFile(fileName, header));
    QString problem;
    QVERIFY(PictureFile::open(fileName, &problem).isNull());
    // For sizes the rule allows, opening still fails because there is no pixel data, but the
    // reason must be the decoder's and not the size rule's.
    if (reason.isEmpty())
        QVERIFY2(!problem.isEmpty() && !problem.contains(QLatin1String("any width")),
                 qPrintable(problem));
    else
        QCOMPARE(problem, reason);
}

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
