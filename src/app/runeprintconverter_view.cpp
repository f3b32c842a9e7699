// SPDX-License-Identifier: GPL-3.0-or-later
#include "runeprintconverter.h"
#include "ui_runeprintconverter.h"

#include "picturefile.h"
#include "resultview.h"
#include "zoomrules.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

// The window's conveniences beyond its menus: copying the runeprint and pasting a picture,
// pictures dropped on the window, and the zoom of the result view.

// Ctrl+C and Ctrl+V anywhere but in a text field, and the View menu with the zoom.
void RuneprintConverter::addViewCommands()
{
    copyAction = new QAction(tr("&Copy"), this);
    copyAction->setShortcut(QKeySequence::Copy);
    addAction(copyAction);
    connect(copyAction, &QAction::triggered, this, &RuneprintConverter::copyFromKeys);

    // Text fields take Ctrl+V before the window sees it.
    auto *pasteKeys = new QAction(this);
    pasteKeys->setShortcuts(QKeySequence::Paste);
    addAction(pasteKeys);
    connect(pasteKeys, &QAction::triggered, this, &RuneprintConverter::paste);

    auto *viewMenu = new QMenu(tr("&View"), ui->menuBar);
    viewMenu->setObjectName(QStringLiteral("menuView"));
    ui->menuBar->insertMenu(ui->menuHelp->menuAction(), viewMenu);
    const auto addZoom = [this, viewMenu](const QString &text, const QList<QKeySequence> &keys,
                                          void (RuneprintConverter::*slot)()) {
        QAction *entry = viewMenu->addAction(text, this, slot);
        entry->setShortcuts(keys);
        zoomActions.append(entry);
    };
    // Ctrl+= too: on many keyboards "+" needs Shift.
    addZoom(tr("Zoom &In"),
            {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            &RuneprintConverter::zoomIn);
    addZoom(tr("Zoom &Out"), {QKeySequence(QKeySequence::ZoomOut)}, &RuneprintConverter::zoomOut);
    viewMenu->addSeparator();
    addZoom(tr("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
            &RuneprintConverter::zoomToPictureSize);
    addZoom(tr("&Fit to Window"), {QKeySequence(Qt::CTRL | Qt::Key_9)},
            &RuneprintConverter::zoomToFit);

    zoomLevel = new QLabel(ui->scrollArea);
    zoomLevel->setObjectName(QStringLiteral("zoomLevel"));
    zoomLevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    zoomLevel->setAutoFillBackground(true);
    zoomLevel->setBackgroundRole(QPalette::ToolTipBase);
    zoomLevel->setForegroundRole(QPalette::ToolTipText);
    zoomLevel->setMargin(6);
    zoomLevel->hide();
    zoomLevelTimer = new QTimer(this);
    zoomLevelTimer->setSingleShot(true);
    zoomLevelTimer->setInterval(1500);
    connect(zoomLevelTimer, &QTimer::timeout, zoomLevel, &QWidget::hide);
    ui->scrollArea->viewport()->installEventFilter(this);
}

// Every widget of the window watches for dropped files, so that a picture can be dropped
// anywhere, fields that take dropped text included; the window itself takes the drops that
// reach it from widgets that take none.
void RuneprintConverter::acceptFileDrops()
{
    setAcceptDrops(true);
    installEventFilter(this);
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        widget->installEventFilter(this);
}

bool RuneprintConverter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Show && !shownBefore) {
        shownBefore = true;
        placeOnScreen(pos(), size());
    }
    if (event->type() == QEvent::Wheel && watched == ui->scrollArea->viewport()) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            wheelZoom(wheel);
            return true;
        }
    }
    if (takeDrag(event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// The local file that a drag brings first; empty when its first item is none.
static QString draggedFile(const QMimeData *data)
{
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

// Accepts a drag that brings a local file, and opens the file when it is dropped; leaves
// every other event, and drags of anything else, to the widget.
bool RuneprintConverter::takeDrag(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drag = static_cast<QDropEvent *>(event);
    const QString file = draggedFile(drag->mimeData());
    if (file.isEmpty())
        return false;
    drag->acceptProposedAction();
    if (type == QEvent::Drop) {
        // Opened once the drop is over: a message box inside it would hold up the program the
        // file came from until the box is closed.
        QMetaObject::invokeMethod(
            this, [this, file] { loadImage(file); }, Qt::QueuedConnection);
    }
    return true;
}

// The runeprint as a picture, as the page and as the ASCII art at once, so that each program
// pasting it takes the form it understands. Nothing before the first conversion.
void RuneprintConverter::copy()
{
    if (!resultHtml)
        return;
    auto *data = new QMimeData;
    if (resultImage && !resultImage->isNull())
        data->setImageData(*resultImage);
    data->setHtml(*resultHtml);
    data->setText(resultAscii ? *resultAscii : QString());
    QApplication::clipboard()->setMimeData(data);
}

// Editable text fields take Ctrl+C before the window sees it; the ASCII page, which is read
// only, does not, and copies its own selection here when it has one.
void RuneprintConverter::copyFromKeys()
{
    auto *page = qobject_cast<QTextEdit *>(QApplication::focusWidget());
    if (page && page->textCursor().hasSelection()) {
        page->copy();
        return;
    }
    copy();
}

void RuneprintConverter::paste()
{
    QImage picture = QApplication::clipboard()->image();
    if (picture.isNull())
        return;
    releasePictures();
    takePicture(PictureFile::toWorkingFormat(std::move(picture)));
    pictureFile.clear();
}

void RuneprintConverter::zoomIn()
{
    zoomResult(ZoomRules::stepped(ui->resultView->zoom(), 1),
               ui->scrollArea->viewport()->rect().center());
}

void RuneprintConverter::zoomOut()
{
    zoomResult(ZoomRules::stepped(ui->resultView->zoom(), -1),
               ui->scrollArea->viewport()->rect().center());
}

void RuneprintConverter::zoomToPictureSize()
{
    zoomResult(1.0, ui->scrollArea->viewport()->rect().center());
}

// The whole picture in the area the scroll area has without scroll bars.
void RuneprintConverter::zoomToFit()
{
    const QMargins margins = ui->resultView->contentsMargins();
    const QSize area = ui->scrollArea->maximumViewportSize() -
                       QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    zoomResult(ZoomRules::fitted(ui->resultView->pixmap().size(), area), QPoint());
}

// One step per notch of the wheel, around the point under the cursor.
void RuneprintConverter::wheelZoom(const QWheelEvent *wheel)
{
    constexpr int notch = 120;
    wheelAngle += wheel->angleDelta().y();
    const int steps = wheelAngle / notch;
    wheelAngle -= steps * notch;
    if (steps == 0)
        return;
    const QPoint anchor =
        ui->scrollArea->viewport()->mapFromGlobal(wheel->globalPosition().toPoint());
    zoomResult(ZoomRules::stepped(ui->resultView->zoom(), steps), anchor);
}

// Zooms the result view, keeping the place of the picture at `anchor` (in the visible area)
// where it is.
void RuneprintConverter::zoomResult(double zoom, const QPoint &anchor)
{
    QScrollBar *across = ui->scrollArea->horizontalScrollBar();
    QScrollBar *down = ui->scrollArea->verticalScrollBar();
    const QSize before = ui->resultView->size();
    ui->resultView->setZoom(zoom);
    const QPoint scroll = ZoomRules::scrollAfterZoom(QPoint(across->value(), down->value()), anchor,
                                                     before, ui->resultView->size());
    across->setValue(scroll.x());
    down->setValue(scroll.y());
    showZoomLevel();
}

// Over the top-right corner of the visible area, for a moment; at the picture's own size
// there is nothing to tell.
void RuneprintConverter::showZoomLevel()
{
    const double zoom = ui->resultView->zoom();
    if (qFuzzyCompare(zoom, 1.0)) {
        zoomLevelTimer->stop();
        zoomLevel->hide();
        return;
    }
    zoomLevel->setText(ZoomRules::percentText(zoom));
    zoomLevel->adjustSize();
    const QRect visible = ui->scrollArea->viewport()->geometry();
    constexpr int inset = 8;
    zoomLevel->move(visible.right() - inset - zoomLevel->width(), visible.top() + inset);
    zoomLevel->show();
    zoomLevel->raise();
    zoomLevelTimer->start();
}

// The zoom works on the picture in the result view, while it shows one.
void RuneprintConverter::updateViewCommands()
{
    const bool picture = ui->displayArea->currentIndex() == 0 && !ui->resultView->pixmap().isNull();
    for (QAction *entry : std::as_const(zoomActions))
        entry->setEnabled(picture);
}
