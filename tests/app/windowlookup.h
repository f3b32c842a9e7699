#pragma once

#include "runeprintconverter.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QString>

// Finds the main window's widgets by object name and its menu entries by text.

template <typename T> T *child(const RuneprintConverter &window, const char *name)
{
    auto *widget = window.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// The menu entry with this text, searched in every menu of the window.
inline QAction *action(const RuneprintConverter &window, const QString &text)
{
    const QList<QMenu *> menus = window.findChildren<QMenu *>();
    for (const QMenu *menu : menus) {
        const QList<QAction *> actions = menu->actions();
        for (QAction *candidate : actions) {
            if (candidate->text() == text)
                return candidate;
        }
    }
    qFatal("no menu entry %s", qPrintable(text));
    return nullptr;
}
