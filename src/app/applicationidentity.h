// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The name, organisation and version under which the program runs, its settings store is
// found and its title is built, and the desktop entry it belongs to. Set before the main
// window is created.
namespace ApplicationIdentity {

void apply();

// The widget style to ask for, given the styles this Qt build offers: Cleanlooks where it
// exists, otherwise Fusion, which replaced it.
QString styleName(const QStringList &availableStyles);

// Where a README for the program may be.
struct ReadmePlaces
{
    // The build folder, and the README of the source tree it was built from.
    QString buildFolder;
    QString sourceReadme;
    // The installed README, relative to the installed program's folder and in full.
    QString installedFromProgram;
    QString installedReadme;
};

// The README of the program that runs from `programFolder`: the source tree's when it runs
// from inside the build folder; otherwise the installed one, looked for beside the program
// first (an installation moved elsewhere) and then where installing put it. The first one
// that exists; the full installed path when none does.
QString readmeFor(const QString &programFolder, const ReadmePlaces &places);

// The README of this program, as readmeFor() finds it for this build.
QString readme();

} // namespace ApplicationIdentity
