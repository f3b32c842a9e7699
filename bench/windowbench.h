// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The window's "Convert!" against the conversion alone, on the built-in picture at width 3000,
// "Smallest": the time from the click until the result view shows the runeprint, and the
// memory a process holds that does one or the other. Needs a QApplication.
namespace WindowBench {

// Prints the times and starts this program twice more, as the measuring child of each case,
// for the memory figures.
void run(QTextStream &out);

// With --window, prints these figures alone; as the measuring child of one case, does that
// case and prints its figures. Gives the exit code then, and nothing for other arguments.
std::optional<int> runAlone(const QStringList &arguments);

} // namespace WindowBench
