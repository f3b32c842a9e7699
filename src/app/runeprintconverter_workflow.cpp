#include "runeprintconverter.h"

#include "displayrules.h"
#include "grayscale.h"
#include "htmlconverter.h"
#include "picturefile.h"
#include "resultpixmap.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QStackedWidget>
#include <QTextEdit>

void RuneprintConverter::open()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open Image File"), documentsFolder,
        tr("Images (*.bmp *.gif *.jpg *.jpeg *.png *.tiff *.xpm);; All (*)"));
    if (fileName.isEmpty())
        return;
    loadImage(fileName);
}

void RuneprintConverter::loadImage(QString fileName)
{
    QImage picture = PictureFile::read(fileName);
    if (picture.isNull()) {
        QMessageBox::information(this, QCoreApplication::applicationName(),
                                 tr("Unable to load %1.").arg(fileName), QMessageBox::Ok);
        return;
    }
    // The old pictures go before the new one is converted, which may take a buffer of its own:
    // the peak stays at the old picture plus the one just read.
    sourceImage.reset();
    workingImage.reset();
    resultImage.reset();
    sourceImage =
        std::make_unique<QImage>(std::move(picture).convertToFormat(QImage::Format_RGB32));
    resultImage = std::make_unique<QImage>(*sourceImage);
    // The effects that are switched on apply to the new picture as well, so the check marks
    // and the preview keep telling the same story.
    rebuildWorkingImage();
    updateDisplay();
}

void RuneprintConverter::convert()
{
    writeSettings();
    resultView->setText(tr("Please hold while converting..."));
    resultView->adjustSize();

    auto converter =
        std::make_unique<HtmlConverter>(workingImage.get(), conversionSettings, nullptr);
    resultImage.reset();
    resultHtml.reset();
    resultAscii.reset();
    resultImage = std::make_unique<QImage>(converter->convertToImage(this));
    resultHtml = std::make_unique<QString>(converter->convertToHtml(this));
    resultAscii = std::make_unique<QString>(converter->convertToAscii(this));
    converter.reset();

    updateDisplay();
    if (!resultImage || resultImage->isNull()) {
        resultView->setText(tr("Error: Probably ran out of memory, try decreasing \"width\"."));
        resultView->adjustSize();
    }
}

// Brings the preview, the result view, the text page and the title up to date with the
// pictures and texts the window holds; both pages are refreshed, the hidden one too.
void RuneprintConverter::updateDisplay()
{
    showPreview();
    const bool pictureShown = showResultPicture();
    setWindowTitle(DisplayRules::windowTitle(
        QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
        pictureShown ? std::optional<QSize>(resultImage->size()) : std::nullopt));
    // The ASCII text never holds markup.
    if (resultAscii)
        textArea->setPlainText(*resultAscii);
    textArea->setFont(QFont(QStringLiteral("Courier New"),
                            conversionSettings.value(QStringLiteral("fontsize")).toInt()));
    originalView->adjustSize();
    resultView->adjustSize();
}

void RuneprintConverter::showPreview()
{
    const QPixmap picture = workingImage ? QPixmap::fromImage(*workingImage) : QPixmap();
    if (picture.isNull()) {
        originalView->setPixmap(QPixmap());
        return;
    }
    originalView->setPixmap(picture.scaled(DisplayRules::previewSize(picture.size()),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Shows the result picture at full size, or the reason why there is none; true when the
// picture is on show.
bool RuneprintConverter::showResultPicture()
{
    if (!resultImage) {
        resultView->setText(tr("The converted runeprint will show up here."));
        return false;
    }
    if (resultImage->isNull()) {
        resultView->setText(tr("Error: No converted image in memory."));
        return false;
    }
    resultView->setPixmap(ResultPixmap::make(*resultImage));
    if (!resultView->pixmap().isNull())
        return true;
    resultView->setText(tr("Error: Not enough memory available to display runeprint.\n"
                           "Please decrease conversion width."));
    return false;
}

void RuneprintConverter::invertMode()
{
    conversionSettings.insert(QStringLiteral("invert"), actionInvert->isChecked());
    // Inverting is its own undo, so every toggle inverts, on or off.
    if (workingImage)
        workingImage->invertPixels(QImage::InvertRgb);
    updateDisplay();
}

void RuneprintConverter::grayscaleMode()
{
    conversionSettings.insert(QStringLiteral("grayscale"), actionGrayscale->isChecked());
    rebuildWorkingImage();
    updateDisplay();
}

// Makes the working picture afresh from the loaded one: inverted when Invert is on, then gray
// when Grayscale is on. Gray cannot be undone in place, hence the fresh copy.
void RuneprintConverter::rebuildWorkingImage()
{
    workingImage.reset();
    if (!sourceImage)
        return;
    workingImage = std::make_unique<QImage>(*sourceImage);
    if (conversionSettings.value(QStringLiteral("invert")).toBool())
        workingImage->invertPixels(QImage::InvertRgb);
    if (actionGrayscale->isChecked())
        makeGrayscale(*workingImage);
}

void RuneprintConverter::asciiMode()
{
    conversionSettings.insert(QStringLiteral("ascii"), actionAscii->isChecked());
    displayArea->setCurrentIndex(displayArea->currentIndex() == 0 ? 1 : 0);
}

void RuneprintConverter::makeGrayscale(QImage &picture)
{
    Grayscale::apply(picture);
}

// Only "Custom..." needs work here: the fixed colours are read from the combo box when the
// next conversion starts.
void RuneprintConverter::pickColour(int index)
{
    if (bgcolourComboBox->itemText(index) != tr("Custom..."))
        return;
    const QColor current = conversionSettings.value(QStringLiteral("background")).value<QColor>();
    const QColor chosen = QColorDialog::getColor(current, nullptr);
    // A cancelled dialog gives an invalid colour; the previous colour stays.
    if (!chosen.isValid())
        return;
    conversionSettings.insert(QStringLiteral("background"), chosen);
    bgcolourComboBox->setItemData(index, chosen, Qt::UserRole);
}
