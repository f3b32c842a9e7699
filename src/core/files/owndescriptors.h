// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's own open descriptors, as a file name can lead to them: /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, or any other name of the file, pipe or terminal
// behind one. Such a name must be written where the descriptor stands, never replaced: the
// shell's `>> log` would lose what the log held.
namespace OwnDescriptors {

struct Found
{
    int descriptor = -1; // -1: the name leads to none of them
    bool writable = false;

    bool found() const { return descriptor >= 0; }
};

// The descriptor the name leads to; one open for writing where several do.
Found named(const QString &path);

} // namespace OwnDescriptors
