// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewsourcedialogue.h"

#include "imagemarkup.h"
#include "ui_viewsourcedialogue.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>

ViewSourceDialogue::ViewSourceDialogue(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ViewSourceDialogue>())
{
    // setupUi builds the form's widgets onto this dialog. The ui object is owned through the
    // unique_ptr.
    ui->setupUi(this);
}

ViewSourceDialogue::ViewSourceDialogue(const QString &text, QWidget *parent)
    : ViewSourceDialogue(parent)
{
    // Delegating to the other constructor builds the form first, so textField exists before
    // setSource uses it.
    setSource(text);
}

// Defined here, where Ui::ViewSourceDialogue is a complete type, as the unique_ptr's destructor
// needs.
ViewSourceDialogue::~ViewSourceDialogue() = default;

void ViewSourceDialogue::setSource(const QString &text)
{
    ui->textField->setPlainText(ImageMarkup::excerpt(text));
}

void ViewSourceDialogue::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Rebuilds the form's texts in the new language after the base class has handled the event.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

void ViewSourceDialogue::on_copyButton_clicked()
{
    // Copies what the field shows, which is the excerpt rather than the whole text that was given
    // to setSource.
    QApplication::clipboard()->setText(ui->textField->document()->toPlainText(),
                                       QClipboard::Clipboard);
    // Selecting everything shows what went onto the clipboard.
    ui->textField->selectAll();
}
