// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>

// Polls every 10 ms; the timer also fires inside the nested event loops of modal dialogs, so a
// dialog opened by exec() is still found.
DialogDriver::DialogDriver(QObject *parent) : QObject(parent)
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &DialogDriver::poll);
    timer.start();
}

void DialogDriver::expect(Handler handler)
{
    // Handlers are consumed in the order they were queued, one per newly seen modal dialog.
    handlers.append(std::move(handler));
}

QList<DialogDriver::Seen> DialogDriver::unexpected() const
{
    // Dialogs that appeared while no handler was queued; poll rejected each of them.
    QList<Seen> result;
    for (const Seen &seen : seenLog) {
        if (!seen.expected)
            result.append(seen);
    }
    return result;
}

// Records the class name and title, plus the text that identifies a message, file or colour
// dialog.
static DialogDriver::Seen describe(QWidget *dialog)
{
    DialogDriver::Seen seen;
    seen.className = QString::fromLatin1(dialog->metaObject()->className());
    seen.title = dialog->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.textFormat = box->textFormat();
        // The informative text's format is read from the label that displays it, found by its
        // object name.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            seen.informativeFormat = label->textFormat();
    } else if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
        // For a file dialog, the text holds the directory shown, and the file name is taken from
        // its name field.
        seen.text = files->directory().absolutePath();
        if (auto *nameField = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            seen.fileName = nameField->text();
    } else if (auto *colours = qobject_cast<QColorDialog *>(dialog))
        seen.text = colours->currentColor().name();
    return seen;
}

void DialogDriver::poll()
{
    // Destroyed dialogs leave null QPointers; dropping them keeps the list to live dialogs.
    handled.removeAll(QPointer<QWidget>());
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *dialog = qobject_cast<QDialog *>(window);
        // Hidden, modeless and progress dialogs are never answered, and each dialog is handled
        // only once.
        if (!dialog || !dialog->isVisible() || !dialog->isModal() ||
            qobject_cast<QProgressDialog *>(dialog) || handled.contains(QPointer<QWidget>(dialog)))
            continue;
        handled.append(dialog);
        Seen seen = describe(dialog);
        // A dialog is expected only if a handler is waiting; otherwise reject() answers it and it
        // is listed by unexpected().
        seen.expected = !handlers.isEmpty();
        seenLog.append(seen);
        Handler handler = seen.expected ? handlers.takeFirst() : reject();
        // Run the handler from a timer of its own: a handler may open a nested dialog (an
        // overwrite confirmation, say), and this poll must keep running meanwhile.
        QPointer<QDialog> target(dialog);
        // Using `this` as context drops the call if the driver is destroyed first, and `target`
        // skips a dialog that closed in the meantime.
        QTimer::singleShot(0, this, [target, handler] {
            if (target)
                handler(target);
        });
    }
}

DialogDriver::Handler DialogDriver::chooseFile(const QString &path, const QString &nameFilter)
{
    // A dialog that is not a file dialog is rejected rather than left open.
    return [path, nameFilter](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files) {
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        if (!nameFilter.isEmpty())
            files->selectNameFilter(nameFilter);
        files->selectFile(path);
        // selectFile() leaves the name field alone while it has the focus; type it there.
        if (auto *nameField = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameField->setText(path);
        // QFileDialog::accept() is protected; QDialog's public slot dispatches to it.
        static_cast<QDialog *>(files)->accept();
    };
}

DialogDriver::Handler DialogDriver::reject()
{
    return [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); };
}

DialogDriver::Handler DialogDriver::press(QMessageBox::StandardButton button)
{
    // If the dialog is not a message box, or lacks the requested button, it is rejected instead.
    return [button](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QAbstractButton *target = box ? box->button(button) : nullptr;
        if (target)
            target->click();
        else
            qobject_cast<QDialog *>(dialog)->reject();
    };
}

DialogDriver::Handler DialogDriver::pickColour(const QColor &colour)
{
    // Any other kind of dialog is rejected; a colour dialog gets the colour set before it is
    // accepted.
    return [colour](QWidget *dialog) {
        auto *colours = qobject_cast<QColorDialog *>(dialog);
        if (!colours) {
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        colours->setCurrentColor(colour);
        static_cast<QDialog *>(colours)->accept();
    };
}
