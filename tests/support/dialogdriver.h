// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QColor;

// Answers the modal dialogs that a window command opens (file, message, colour, print preview
// dialogs), so that window tests run headless and never wait for a person.
//
// Queue one handler per expected dialog with expect(), then trigger the command. Each modal
// dialog that opens is logged and given to the next handler; a dialog that opens with no
// handler left is logged as unexpected and rejected. Progress dialogs are left alone: they
// belong to the conversion and close by themselves.
class DialogDriver : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget *dialog)>;

    // What a dialog showed when it opened.
    struct Seen
    {
        QString className; // e.g. "QMessageBox", "QFileDialog", "QColorDialog"
        QString title;     // window title
        QString text;      // message text, file dialog folder, or colour dialog colour (#rrggbb)
        QString informativeText; // a message box's
        QString fileName;        // what a file dialog's name field holds
        // How a message box shows its text and informative text.
        Qt::TextFormat textFormat = Qt::AutoText;
        Qt::TextFormat informativeFormat = Qt::AutoText;
        bool expected = true;
    };

    explicit DialogDriver(QObject *parent = nullptr);

    void expect(Handler handler);
    int pendingHandlers() const { return int(handlers.size()); }
    const QList<Seen> &log() const { return seenLog; }
    QList<Seen> unexpected() const;

    // Ready-made handlers.
    static Handler chooseFile(const QString &path, const QString &nameFilter = QString());
    static Handler reject();
    static Handler press(QMessageBox::StandardButton button);
    static Handler pickColour(const QColor &colour);

private:
    void poll();

    QTimer timer;
    QList<Handler> handlers;
    QList<QPointer<QWidget>> handled;
    QList<Seen> seenLog;
};
