// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Sets up a window test the way the program's main() does, with the settings store moved into
// a temporary folder so that tests never read or write the user's own settings.
namespace TestEnvironment {

// Call first, before any window is built (initTestCase is the place).
void prepare();

// The folder that holds the isolated settings store.
QString settingsFolder();

} // namespace TestEnvironment
