// SPDX-License-Identifier: GPL-3.0-or-later
#include "runeprintconverter.h"
#include "ui_runeprintconverter.h"

#include "choices.h"
#include "modalprogress.h"
#include "plainmessage.h"
#include "printplacement.h"
#include "resultwriter.h"
#include "savenames.h"
#include "viewsourcedialogue.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QStyle>

// The file dialog asks before it replaces the file the user named; a name that the save
// commands completed with a suffix gets the same question here.
static bool mayReplace(QWidget *parent, const QString &caption, const QString &typedName,
                       const QString &fileName)
{
    if (fileName == typedName || !QFileInfo::exists(fileName))
        return true;
    const QString question =
        RuneprintConverter::tr("%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(fileName).fileName());
    return PlainMessage::show(parent, QMessageBox::Warning, caption, question,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

// An existing file that the user may write is saved in place when its folder takes no new
// file, where a fresh file would otherwise be written and renamed over it.
static ResultWriter saveWriter()
{
    ResultWriter writer;
    writer.setDirectWriteFallback(true);
    return writer;
}

static void reportSave(QWidget *parent, bool saved, const QString &fileName)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    if (saved)
        PlainMessage::show(parent, QMessageBox::Information, RuneprintConverter::tr("File Saved"),
                           RuneprintConverter::tr("Successfully saved as %1").arg(shownName));
    else
        PlainMessage::show(parent, QMessageBox::Information,
                           RuneprintConverter::tr("Unable to save file"),
                           RuneprintConverter::tr("Unable to save file: %1").arg(shownName));
}

void RuneprintConverter::save()
{
    const QString caption = tr("Save Runeprint");
    QString selectedFilter = tr("PNG (*.png)");
    const QString start = SaveNames::dialogStart(
        lastFolder, documentsFolder, SaveNames::proposedName(pictureFile, QStringLiteral(".png")));
    const QString typedName = QFileDialog::getSaveFileName(
        this, caption, start, SaveNames::pictureFilters(), &selectedFilter);
    if (typedName.isEmpty())
        return;
    const QString fileName = SaveNames::completePictureName(typedName, selectedFilter);
    if (!mayReplace(this, caption, typedName, fileName))
        return;
    if (!resultImage) {
        reportSave(this, false, fileName);
        return;
    }
    // A large picture takes seconds to write: a progress dialog shows, and Abort leaves any
    // older file as it was.
    ModalProgress progress(this, tr("Saving runeprint..."), tr("Abort"));
    const ResultWriter::Outcome outcome = saveWriter().writePicture(
        *resultImage, Choices::pictureFormatOf(fileName), fileName, progress.perRow());
    progress.finish();
    if (outcome.written())
        rememberFile(fileName);
    if (outcome.status != ResultWriter::Outcome::Stopped)
        reportSave(this, outcome.written(), fileName);
}

void RuneprintConverter::saveHTML()
{
    if (!resultHtml) {
        QMessageBox::information(this, tr("Save HTML Error"),
                                 tr("No runeprint in memory yet! Convert something first."));
        return;
    }
    const QString caption = tr("Save Runeprint in HTML");
    const QString start = SaveNames::dialogStart(
        lastFolder, documentsFolder, SaveNames::proposedName(pictureFile, QStringLiteral(".html")));
    const QString typedName =
        QFileDialog::getSaveFileName(this, caption, start, tr("HTML (*.html)"));
    if (typedName.isEmpty())
        return;
    const QString fileName = SaveNames::completeHtmlName(typedName);
    if (!mayReplace(this, caption, typedName, fileName))
        return;
    ModalProgress progress(this, tr("Saving HTML..."), tr("Abort"));
    const ResultWriter::Outcome outcome =
        saveWriter().writeText(*resultHtml, fileName, progress.perRow());
    progress.finish();
    if (outcome.status == ResultWriter::Outcome::Stopped)
        return;
    if (outcome.status == ResultWriter::Outcome::NotOpened) {
        PlainMessage::show(this, QMessageBox::Information, tr("Unable to open file"),
                           outcome.reason);
        return;
    }
    if (outcome.written())
        rememberFile(fileName);
    reportSave(this, outcome.written(), fileName);
}

void RuneprintConverter::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this, Qt::WindowFlags());
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            &RuneprintConverter::printDocument);
    preview.exec();
}

// The picture is printed as large as the result view shows it at its own size: each of its
// pixels takes on paper the room a pixel of the screen takes.
void RuneprintConverter::printDocument(QPrinter *printer)
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    const QRect page = painter.viewport();
    // While the result view shows a message instead of a picture, the page stays empty.
    const QPixmap picture = ui->resultView->pixmap();
    if (picture.isNull())
        return;
    const QSize printed = PrintPlacement::printedSize(
        picture.size(), QPointF(ui->resultView->logicalDpiX(), ui->resultView->logicalDpiY()),
        QPointF(printer->logicalDpiX(), printer->logicalDpiY()));
    const bool scaleDown =
        PrintPlacement::exceedsPage(printed, page.size()) &&
        QMessageBox::question(this, tr("Print Size Problem"),
                              tr("The runeprint is larger than the resolution of your "
                                 "printer.\nWould you like to scale it down to fit?"),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    painter.drawPixmap(PrintPlacement::target(page, printed, scaleDown), picture);
}

void RuneprintConverter::ctxMenu(const QPoint &position)
{
    QMenu menu;
    menu.addAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                   tr("&View Source"), this, &RuneprintConverter::viewSource);
    menu.addAction(copyAction);
    menu.exec(ui->resultView->mapToGlobal(position));
}

void RuneprintConverter::viewSource()
{
    ViewSourceDialogue dialogue(this);
    dialogue.setSource(resultHtml ? *resultHtml : tr("No conversion made yet."));
    dialogue.exec();
}
