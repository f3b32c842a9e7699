// SPDX-License-Identifier: GPL-3.0-or-later
#include "modalprogress.h"

static int showAfter = 50;

void ModalProgress::setShowAfter(int milliseconds)
{
    showAfter = milliseconds;
}

ModalProgress::ModalProgress(QWidget *parent, const QString &label, const QString &cancelText,
                             Qt::WindowFlags flags)
    : parent(parent), label(label), cancelText(cancelText), flags(flags)
{
}

ModalProgress::~ModalProgress() = default;

Progress ModalProgress::perRow()
{
    Progress progress = startOnly();
    progress.advanced = [this](int rowsDone) { rowDone(rowsDone); };
    progress.stopRequested = [this] { return aborted(); };
    return progress;
}

Progress ModalProgress::startOnly()
{
    Progress progress;
    progress.started = [this](int gridColumns, int gridRows) { start(gridColumns, gridRows); };
    return progress;
}

void ModalProgress::start(int gridColumns, int gridRows)
{
    columns = gridColumns;
    dialog = std::make_unique<QProgressDialog>(label, cancelText, 0, gridColumns * gridRows, parent,
                                               flags);
    dialog->setMinimumDuration(showAfter);
    dialog->setWindowModality(Qt::WindowModal);
}

// A window-modal dialog that is showing processes events here, which is how a press on Abort
// arrives.
void ModalProgress::rowDone(int rowsDone)
{
    dialog->setValue((rowsDone - 1) * columns);
}

bool ModalProgress::aborted() const
{
    return dialog && dialog->wasCanceled();
}

void ModalProgress::finish()
{
    if (dialog)
        dialog->setValue(dialog->maximum());
}
