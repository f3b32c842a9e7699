// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The arguments as the system hands them to either program: bytes, taken as names and texts
// only when decoding keeps them, so that no file is read or written under another name.
namespace ArgumentBytes {

// The arguments after the program's name, as the system gave them.
QList<QByteArray> given(int argc, char *argv[]);

// Why the arguments cannot be taken, or empty: the first whose bytes are not UTF-8 would turn
// into other characters; it is named by its bytes, as quoted().
QString undecodable(const QList<QByteArray> &arguments);

// Bytes that are no text as they stand, quoted as the shell quotes them: $'caf\351.png', every
// byte outside printable ASCII as an octal escape.
QString quoted(const QByteArray &bytes);

} // namespace ArgumentBytes
