// SPDX-License-Identifier: GPL-3.0-or-later
#include "runeprintconverter.h"
#include "ui_runeprintconverter.h"

#include "choices.h"
#include "displayrules.h"
#include "htmlconverter.h"
#include "picturefile.h"
#include "plainmessage.h"
#include "resultpixmap.h"
#include "savenames.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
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
        this, tr("Open Image File"), SaveNames::dialogStart(lastFolder, documentsFolder),
        tr("Images (*.bmp *.gif *.jpg *.jpeg *.png *.tiff *.xpm);; All (*)"));
    if (fileName.isEmpty())
        return;
    loadImage(fileName);
}

void RuneprintConverter::loadImage(QString fileName)
{
    QString problem;
    bool released = false;
    QImage picture = PictureFile::open(fileName, &problem, [&] {
        releasePictures();
        released = true;
    });
    if (picture.isNull()) {
        // Read, but with no memory left to convert it: the old pictures are gone already.
        if (released)
            takePicture(QImage());
        PlainMessage::show(this, QMessageBox::Information, QCoreApplication::applicationName(),
                           tr("Unable to load %1.").arg(fileName), QMessageBox::Ok,
                           QMessageBox::NoButton, problem);
        return;
    }
    takePicture(std::move(picture));
    // The built-in picture has no file the save dialogs could name their proposals after.
    if (fileName.startsWith(QLatin1String(":/"))) {
        pictureFile.clear();
        return;
    }
    pictureFile = fileName;
    rememberFile(fileName);
}

void RuneprintConverter::rememberFile(const QString &fileName)
{
    lastFolder = QFileInfo(fileName).absolutePath();
}

// The old pictures go before a new one is converted to the working format, which may take a
// buffer of its own: the peak stays at the old picture plus the one just read.
void RuneprintConverter::releasePictures()
{
    sourceImage.reset();
    workingImage.reset();
    resultImage.reset();
}

// Makes a picture opened from a file or taken from the clipboard, in the working format, the
// one the window works on.
void RuneprintConverter::takePicture(QImage picture)
{
    releasePictures();
    sourceImage = std::make_unique<QImage>(std::move(picture));
    resultImage = std::make_unique<QImage>(*sourceImage);
    // The effects that are switched on apply to the new picture as well, so the check marks
    // and the preview keep telling the same story.
    rebuildWorkingImage();
    updateDisplay();
}

void RuneprintConverter::convert()
{
    writeSettings();
    ui->resultView->setText(tr("Please hold while converting..."));
    ui->resultView->adjustSize();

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
        ui->resultView->setText(tr("Error: Probably ran out of memory, try decreasing \"width\"."));
        ui->resultView->adjustSize();
        updateViewCommands();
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
        ui->textArea->setPlainText(*resultAscii);
    ui->textArea->setFont(QFont(QStringLiteral("Courier New"),
                                conversionSettings.value(QStringLiteral("fontsize")).toInt()));
    ui->originalView->adjustSize();
    ui->resultView->adjustSize();
    updateViewCommands();
}

void RuneprintConverter::showPreview()
{
    const QPixmap picture = workingImage ? QPixmap::fromImage(*workingImage) : QPixmap();
    if (picture.isNull()) {
        ui->originalView->setPixmap(QPixmap());
        return;
    }
    ui->originalView->setPixmap(picture.scaled(DisplayRules::previewSize(picture.size()),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Shows the result picture at full size, or the reason why there is none; true when the
// picture is on show.
bool RuneprintConverter::showResultPicture()
{
    if (!resultImage) {
        ui->resultView->setText(tr("The converted runeprint will show up here."));
        return false;
    }
    if (resultImage->isNull()) {
        ui->resultView->setText(tr("Error: No converted image in memory."));
        return false;
    }
    ui->resultView->setPixmap(ResultPixmap::make(*resultImage));
    if (!ui->resultView->pixmap().isNull())
        return true;
    ui->resultView->setText(tr("Error: Not enough memory available to display runeprint.\n"
                               "Please decrease conversion width."));
    return false;
}

void RuneprintConverter::invertMode()
{
    conversionSettings.insert(QStringLiteral("invert"), ui->actionInvert->isChecked());
    // Inverting is its own undo, so every toggle inverts, on or off.
    if (workingImage)
        workingImage->invertPixels(QImage::InvertRgb);
    updateDisplay();
}

void RuneprintConverter::grayscaleMode()
{
    conversionSettings.insert(QStringLiteral("grayscale"), ui->actionGrayscale->isChecked());
    rebuildWorkingImage();
    updateDisplay();
}

// Makes the working picture afresh from the loaded one with the effects that are on. Gray
// cannot be undone in place, hence the fresh copy.
void RuneprintConverter::rebuildWorkingImage()
{
    workingImage.reset();
    if (!sourceImage)
        return;
    workingImage = std::make_unique<QImage>(*sourceImage);
    Choices::applyEffects(*workingImage,
                          {conversionSettings.value(QStringLiteral("invert")).toBool(),
                           ui->actionGrayscale->isChecked()});
}

void RuneprintConverter::asciiMode()
{
    conversionSettings.insert(QStringLiteral("ascii"), ui->actionAscii->isChecked());
    ui->displayArea->setCurrentIndex(ui->displayArea->currentIndex() == 0 ? 1 : 0);
    updateViewCommands();
}

// Only "Custom..." needs work here: the fixed colours are read from the combo box when the
// next conversion starts.
void RuneprintConverter::pickColour(int index)
{
    if (ui->bgcolourComboBox->itemText(index) != tr(Choices::customBackground))
        return;
    const QColor current = conversionSettings.value(QStringLiteral("background")).value<QColor>();
    const QColor chosen = QColorDialog::getColor(current, nullptr);
    // A cancelled dialog gives an invalid colour. The combo box has moved to "Custom..."
    // already, and the next conversion takes the current entry's colour: the entry in use
    // before becomes current again.
    if (!chosen.isValid()) {
        ui->bgcolourComboBox->setCurrentIndex(backgroundInUse);
        return;
    }
    backgroundInUse = index;
    conversionSettings.insert(QStringLiteral("background"), chosen);
    ui->bgcolourComboBox->setItemData(index, chosen, Qt::UserRole);
}
