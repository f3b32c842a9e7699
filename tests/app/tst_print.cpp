// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPixmap>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// Printing the picture on show: the preview, the question about oversized pictures, and what
// lands on the page.
class TestPrint : public WindowFixture
{
    Q_OBJECT

private slots:
    void previewShowsOnePage();
    void question_data();
    void question();
    void printedPage_data();
    void printedPage();
    void noPictureGivesEmptyPage();

private:
    void showInResultView(const QImage &picture);
    // The size in screen pixels of a picture that prints as `share` quarters of the width and
    // height of the printer's page.
    QSize screenPixels(const QPrinter &printer, const QSize &share) const;
    // Paints one page into a PDF file on `printer`, at the resolution print() asks for.
    QString printToPdf(QPrinter &printer);
    // The printed page rendered at renderDpi, or a null picture when no PDF renderer is
    // installed.
    QImage renderPage(const QString &pdf, int *pages);
};

static constexpr int printerDpi = 1200;
static constexpr int renderDpi = 100;

// A 50 mm x 40 mm page without margins, printed into a PDF file.
static void setUpSmallPage(QPrinter &printer, const QString &pdf)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(50, 40), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Left half red, right half blue: which part of a picture shows on the page is visible.
static QImage halves(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = size.width() / 2; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    return picture;
}

void TestPrint::showInResultView(const QImage &picture)
{
    widget<QLabel>("resultView")->setPixmap(QPixmap::fromImage(picture));
}

QSize TestPrint::screenPixels(const QPrinter &printer, const QSize &share) const
{
    const auto *view = widget<QLabel>("resultView");
    return {printer.width() * share.width() * view->logicalDpiX() / (4 * printer.logicalDpiX()),
            printer.height() * share.height() * view->logicalDpiY() / (4 * printer.logicalDpiY())};
}

QString TestPrint::printToPdf(QPrinter &printer)
{
    const QString pdf = path(QStringLiteral("page.pdf"));
    setUpSmallPage(printer, pdf);
    printer.setResolution(printerDpi);
    if (!QMetaObject::invokeMethod(window.get(), "printDocument", Q_ARG(QPrinter *, &printer)))
        return QString();
    return pdf;
}

QImage TestPrint::renderPage(const QString &pdf, int *pages)
{
    const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (renderer.isEmpty())
        return QImage();
    const QString base = path(QStringLiteral("rendered"));
    QProcess::execute(renderer, {QStringLiteral("-png"), QStringLiteral("-r"),
                                 QString::number(renderDpi), pdf, base});
    const QStringList files =
        QDir(folder->path()).entryList({QStringLiteral("rendered*.png")}, QDir::Files);
    *pages = int(files.size());
    return files.isEmpty() ? QImage() : QImage(path(files.first()));
}

void TestPrint::previewShowsOnePage()
{
    int pages = -1;
    driver->expect([&pages](QWidget *dialog) {
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
            pages = preview->pageCount();
        qobject_cast<QDialog *>(dialog)->reject();
    });
    action(QStringLiteral("&Print..."))->trigger();

    // The default picture fits on the page: no question.
    QCOMPARE(driver->log().size(), 1);
    QVERIFY(!window->findChild<QPrintPreviewDialog *>()); // gone when the command ends
    QCOMPARE(driver->log().first().className, QStringLiteral("QPrintPreviewDialog"));
    QCOMPARE(pages, 1);
}

void TestPrint::question_data()
{
    QTest::addColumn<QSize>("share"); // picture size in quarters of the page's width and height
    QTest::addColumn<bool>("asked");

    QTest::newRow("smaller") << QSize(2, 2) << false;
    QTest::newRow("as wide, less high") << QSize(4, 1) << false;
    QTest::newRow("wider") << QSize(8, 1) << true;
    QTest::newRow("higher") << QSize(1, 5) << true;
}

void TestPrint::question()
{
    QFETCH(QSize, share);
    QFETCH(bool, asked);

    QPrinter printer(QPrinter::HighResolution);
    setUpSmallPage(printer, path(QStringLiteral("page.pdf")));
    printer.setResolution(printerDpi);
    // At one picture pixel per printer pixel, every one of these would fit the page.
    const QSize picture = screenPixels(printer, share);
    QVERIFY(picture.width() < printer.width() && picture.height() < printer.height());
    showInResultView(halves(picture));

    if (asked)
        driver->expect(DialogDriver::press(QMessageBox::No));
    QVERIFY(!printToPdf(printer).isEmpty());

    QCOMPARE(driver->log().size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(driver->log().first().title, QStringLiteral("Print Size Problem"));
        QCOMPARE(driver->log().first().text,
                 QStringLiteral("The runeprint is larger than the resolution of your printer.\n"
                                "Would you like to scale it down to fit?"));
    }
}

void TestPrint::printedPage_data()
{
    QTest::addColumn<int>("widthShare");  // picture width in quarters of the page width
    QTest::addColumn<int>("heightShare"); // picture height in quarters of the page height
    QTest::addColumn<int>("answer");      // QMessageBox button, or 0 when nothing is asked
    QTest::addColumn<QRectF>("red");      // where the page shows red, in page fractions
    QTest::addColumn<QRectF>("blue");     // and blue; white elsewhere

    // Printed half as wide and high as the page: centred.
    QTest::newRow("fits, centred")
        << 2 << 2 << 0 << QRectF(0.25, 0.25, 0.25, 0.5) << QRectF(0.5, 0.25, 0.25, 0.5);
    // Twice as wide and a quarter as high, scaled down: the whole width, an eighth of the
    // height, at the top.
    QTest::newRow("too wide, scaled to the top-left")
        << 8 << 1 << int(QMessageBox::Yes) << QRectF(0, 0, 0.5, 0.125)
        << QRectF(0.5, 0, 0.5, 0.125);
    // The same at full size: centred, the outer quarters of the picture cut off.
    QTest::newRow("too wide, centred and cut")
        << 8 << 1 << int(QMessageBox::No) << QRectF(0, 0.375, 0.5, 0.25)
        << QRectF(0.5, 0.375, 0.5, 0.25);
}

// Whether `colour` is close to `expected` (the renderer smooths the edges only).
static bool near(QRgb colour, QRgb expected)
{
    return qAbs(qRed(colour) - qRed(expected)) < 40 &&
           qAbs(qGreen(colour) - qGreen(expected)) < 40 &&
           qAbs(qBlue(colour) - qBlue(expected)) < 40;
}

// Prints through the preview that File > Print opens, on the printer it made: the picture
// must take on paper the room it takes on the screen.
void TestPrint::printedPage()
{
    QFETCH(int, widthShare);
    QFETCH(int, heightShare);
    QFETCH(int, answer);
    QFETCH(QRectF, red);
    QFETCH(QRectF, blue);

    const QString pdf = path(QStringLiteral("page.pdf"));
    int questions = 0;
    // The preview paints its own page before the test prints, and asks each time.
    const DialogDriver::Handler answerOrPrint = [&](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            ++questions;
            DialogDriver::press(QMessageBox::StandardButton(answer))(box);
            return;
        }
        auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog);
        QVERIFY(preview);
        QPrinter *printer = preview->printer();
        setUpSmallPage(*printer, pdf);
        showInResultView(halves(screenPixels(*printer, QSize(widthShare, heightShare))));
        questions = 0;
        preview->findChild<QPrintPreviewWidget *>()->print();
        preview->reject();
    };
    for (int i = 0; i < 4; ++i)
        driver->expect(answerOrPrint);
    action(QStringLiteral("&Print..."))->trigger();
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(questions, answer ? 1 : 0);

    int pages = 0;
    const QImage rendered = renderPage(pdf, &pages);
    if (rendered.isNull())
        QSKIP("pdftoppm (poppler-utils) is needed to look at the printed page");
    QCOMPARE(pages, 1);
    // The page is stored in whole points, and the renderer rounds it up to whole pixels.
    QVERIFY(qAbs(rendered.width() - 50 * renderDpi / 25.4) <= 2);
    QVERIFY(qAbs(rendered.height() - 40 * renderDpi / 25.4) <= 2);

    // Sample a grid of points away from the edges of the coloured areas.
    const qreal margin = 3.0 / rendered.width();
    for (int gy = 0; gy < 40; ++gy) {
        for (int gx = 0; gx < 40; ++gx) {
            const QPointF at((gx + 0.5) / 40, (gy + 0.5) / 40);
            const auto inside = [&](const QRectF &area) {
                return area.adjusted(margin, margin, -margin, -margin).contains(at);
            };
            const auto outside = [&](const QRectF &area) {
                return !area.adjusted(-margin, -margin, margin, margin).contains(at);
            };
            const QRgb colour =
                rendered.pixel(int(at.x() * rendered.width()), int(at.y() * rendered.height()));
            const QString where = QStringLiteral("at %1, %2").arg(at.x()).arg(at.y());
            if (inside(red))
                QVERIFY2(near(colour, qRgb(255, 0, 0)), qPrintable("red " + where));
            else if (inside(blue))
                QVERIFY2(near(colour, qRgb(0, 0, 255)), qPrintable("blue " + where));
            else if (outside(red) && outside(blue))
                QVERIFY2(near(colour, qRgb(255, 255, 255)), qPrintable("white " + where));
        }
    }
}

void TestPrint::noPictureGivesEmptyPage()
{
    widget<QLabel>("resultView")->setText(QStringLiteral("Error: Probably ran out of memory"));

    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = printToPdf(printer);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(driver->log().isEmpty());

    int pages = 0;
    const QImage rendered = renderPage(pdf, &pages);
    if (rendered.isNull())
        QSKIP("pdftoppm (poppler-utils) is needed to look at the printed page");
    QCOMPARE(pages, 1);
    QImage white(rendered.size(), rendered.format());
    white.fill(Qt::white);
    QCOMPARE(rendered, white);
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
