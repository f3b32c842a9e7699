// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

// A message box whose texts show as written: file names hold whatever characters the file
// system allows, "<" and "&" included, and must never be read as markup.
namespace PlainMessage {

QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                 const QString &text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                 const QString &informativeText = QString());

} // namespace PlainMessage
