// SPDX-License-Identifier: GPL-3.0-or-later
#include "testenvironment.h"

#include "applicationidentity.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Q_INIT_RESOURCE is called from a function outside the namespace, since the macro cannot be used
// inside one.
static void initResources() { Q_INIT_RESOURCE(runeprint); }

namespace TestEnvironment {

static QTemporaryDir &folder()
{
    // Created on first use and kept for the program's whole run, so every test shares one settings
    // folder.
    static QTemporaryDir dir;
    return dir;
}

void prepare()
{
    initResources();
    QStandardPaths::setTestModeEnabled(true);
    // Both formats point to the same folder, so a settings store of either format lands there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder().path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder().path());
    ApplicationIdentity::apply();
}

QString settingsFolder() { return folder().path(); }

} // namespace TestEnvironment
