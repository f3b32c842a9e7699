// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainmessage.h"

#include <QLabel>

namespace PlainMessage {

QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                 const QString &text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton,
                                 const QString &informativeText)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Plain text keeps a "<" or "&" in a file name from being taken as markup in the main text.
    box.setTextFormat(Qt::PlainText);
    // NoButton leaves the choice of default button to the box.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Without informative text, the box shows none.
    if (!informativeText.isEmpty()) {
        box.setInformativeText(informativeText);
        // The box gives its informative text no format of its own to set.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    // exec() runs the box modally and returns the pressed button as an int, which is cast back to
    // the enum.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace PlainMessage
