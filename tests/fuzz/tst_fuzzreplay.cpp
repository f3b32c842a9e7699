// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzone.h"
#include "testfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QTest>

// Every seed of the fuzz corpus and every input that once made the fuzz target fail, run
// again through the fuzz target's own run.
class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
    void everyFormatHasASeed();

private:
    static QStringList files(const QString &folder);
};

QStringList TestFuzzReplay::files(const QString &folder)
{
    const QDir dir(QStringLiteral(RUNEPRINT_FUZZ_FOLDER "/") + folder);
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name != QLatin1String(".gitkeep"))
            paths << dir.filePath(name);
    return paths;
}

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("seed");

    const QStringList seeds = files(QStringLiteral("corpus"));
    QVERIFY(!seeds.isEmpty());
    for (const QString &fileName : seeds)
        QTest::newRow(qPrintable(QStringLiteral("corpus/") + QFileInfo(fileName).fileName()))
            << fileName << true;
    for (const QString &fileName : files(QStringLiteral("regressions")))
        QTest::newRow(qPrintable(QStringLiteral("regressions/") + QFileInfo(fileName).fileName()))
            << fileName << false;
}

void TestFuzzReplay::replay()
{
    QFETCH(QString, fileName);
    QFETCH(bool, seed);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));

    const FuzzOne::Outcome outcome = FuzzOne::run(file.readAll());

    QVERIFY2(outcome.broken.isEmpty(), qPrintable(outcome.broken.join(QStringLiteral("; "))));
    QCOMPARE(outcome.problem.isEmpty(), outcome.read);
    if (seed) {
        // A seed that no longer reads would leave its format unfuzzed.
        QVERIFY2(outcome.read, qPrintable(outcome.problem));
        QVERIFY(!outcome.size.isEmpty());
        QVERIFY(outcome.width >= 1 && outcome.width <= 64);
    }
}

// The formats are recognised from the contents alone, as the fuzz target reads them.
void TestFuzzReplay::everyFormatHasASeed()
{
    QSet<QByteArray> seeded;
    for (const QString &fileName : files(QStringLiteral("corpus"))) {
        QByteArray bytes = TestFiles::contents(fileName);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        seeded << QImageReader::imageFormat(&buffer).toLower();
    }
    // The readers answer to several names for one format.
    const QList<QSet<QByteArray>> sameFormat = {{"jpeg", "jpg"}, {"tif", "tiff"}, {"ico", "cur"}};
    QStringList missing;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        bool covered = seeded.contains(format);
        for (const QSet<QByteArray> &names : sameFormat)
            covered = covered || (names.contains(format) && names.intersects(seeded));
        if (!covered)
            missing << QString::fromLatin1(format);
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no seed in fuzz/corpus for ") + missing.join(u' ')));
}

QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
