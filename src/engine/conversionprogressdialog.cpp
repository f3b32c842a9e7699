/*
 * Wraps a QProgressDialog that exists only once a conversion reports its grid size. perRow() and
 * startOnly() hand out callbacks that capture this object, so it must outlive the conversion.
 * start() creates the dialog, rowDone() moves it on and reports Abort, and finish() fills it.
 */
#include "conversionprogressdialog.h"

ConversionProgressDialog::ConversionProgressDialog(QWidget *parent, const QString &label,
                                                   const QString &cancelText, Qt::WindowFlags flags)
    : parent(parent), label(label), cancelText(cancelText), flags(flags)
{
}

ConversionProgressDialog::~ConversionProgressDialog() = default;

ConversionProgress ConversionProgressDialog::perRow()
{
    ConversionProgress progress = startOnly();
    progress.rowDone = [this](int rowsDone) { return rowDone(rowsDone); };
    return progress;
}

ConversionProgress ConversionProgressDialog::startOnly()
{
    ConversionProgress progress;
    progress.started = [this](int gridColumns, int gridRows) { start(gridColumns, gridRows); };
    return progress;
}

void ConversionProgressDialog::start(int gridColumns, int gridRows)
{
    columns = gridColumns;
    // The maximum counts cells: 80 columns by 50 rows gives 4000.
    dialog = std::make_unique<QProgressDialog>(label, cancelText, 0, gridColumns * gridRows, parent,
                                               flags);
    // The dialog appears only if the work takes longer than 50 ms.
    dialog->setMinimumDuration(50);
    dialog->setWindowModality(Qt::WindowModal);
}

bool ConversionProgressDialog::rowDone(int rowsDone)
{
    // A window-modal dialog that is showing processes events here, which is how a press on
    // Abort arrives.
    dialog->setValue((rowsDone - 1) * columns);
    return !dialog->wasCanceled();
}

void ConversionProgressDialog::finish()
{
    // Does nothing when start() never ran, as with a conversion that failed its checks.
    if (dialog)
        dialog->setValue(dialog->maximum());
}
