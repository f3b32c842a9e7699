// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Names and library words as the command line shows them on a terminal: one line each, and
// no control character reaches the terminal.
namespace ShownNames {

// The name as it is when it holds no control character; otherwise quoted as a shell and GNU
// tools quote it, $'...' with C escapes: a line feed as \n, an escape as \033.
QString name(const QString &name);

// The text with every control character written as a C escape, on one line.
QString oneLine(const QString &text);

} // namespace ShownNames
