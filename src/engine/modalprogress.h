// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "progress.h"

#include <QProgressDialog>
#include <QString>

#include <memory>

class QWidget;

// The window's progress of one long step, a conversion or a save: a dialog window-modal over
// `parent` with an "Abort" button. It is made when the work starts its rows, with the maximum
// columns * rows, so work that fails its checks never has one. After row y (from 0) the value
// is y * columns; finish() sets the maximum.
class ModalProgress
{
public:
    ModalProgress(QWidget *parent, const QString &label, const QString &cancelText,
                  Qt::WindowFlags flags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    ~ModalProgress();

    // Progress that shows each row and stops on Abort.
    Progress perRow();
    // Progress that only shows the dialog, for work that is not stopped.
    Progress startOnly();
    void finish();

    // How long work runs before its dialog shows; work done sooner never shows one. Tests
    // set 0 to reach the dialog of work that is quick on a fast machine.
    static void setShowAfter(int milliseconds);

private:
    void start(int columns, int rows);
    void rowDone(int rowsDone);
    bool aborted() const;

    QWidget *parent;
    QString label;
    QString cancelText;
    Qt::WindowFlags flags;
    std::unique_ptr<QProgressDialog> dialog;
    int columns = 0;
};
