#pragma once

#include "conversionprogress.h"

#include <QProgressDialog>
#include <QString>

#include <memory>

class QWidget;

// The progress dialog of one conversion, window-modal over `parent`, with an "Abort" button.
// It is made when the conversion starts its rows, with the maximum columns * rows, so a
// conversion that fails its checks never has one. After row y (from 0) the value is
// y * columns; finish() sets the maximum.
class ConversionProgressDialog
{
public:
    ConversionProgressDialog(QWidget *parent, const QString &label, const QString &cancelText,
                             Qt::WindowFlags flags = Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint);
    ~ConversionProgressDialog();

    // Progress that shows each row and stops on Abort.
    ConversionProgress perRow();
    // Progress that only shows the dialog, for work that cannot be stopped.
    ConversionProgress startOnly();
    void finish();

private:
    void start(int columns, int rows);
    bool rowDone(int rowsDone);

    QWidget *parent;
    QString label;
    QString cancelText;
    Qt::WindowFlags flags;
    std::unique_ptr<QProgressDialog> dialog;
    int columns = 0;
};
