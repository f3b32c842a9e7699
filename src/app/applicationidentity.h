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

// Full path of the README that installing the program puts in place.
QString installedReadme();

} // namespace ApplicationIdentity
