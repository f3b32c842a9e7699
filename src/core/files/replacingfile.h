// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <memory>

// A file written whole under a temporary name in its folder and only then put in the place of
// any file of its name, so that a failed or stopped write leaves the older file as it was. The
// temporary name is short, so that a name of the longest length the folder allows can still be
// replaced. A symbolic link is written through to the file it points at; the new file takes
// the permissions of the one it replaces. Every failure carries the system's reason.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Where no new file can be made beside an existing one (a folder that is not writable,
    // holding a writable file), that file is written in place instead.
    void setDirectWriteFallback(bool enabled) { directWriteFallback = enabled; }

    bool open();
    // Open for writing once open() has succeeded.
    QFileDevice &device() { return *file; }
    // Writes what waits, makes it reach the disk, and puts the file in place. Without a call,
    // or when it fails, the older file stays as it was.
    bool commit();
    QString errorString() const { return problem; }

private:
    bool fail(int systemError);

    QString path;
    std::unique_ptr<QFileDevice> file;
    QString problem;
    bool directWriteFallback = false;
#ifdef Q_OS_UNIX
    QByteArray target;        // the file a link leads to, else the path itself
    QByteArray temporaryName; // the named temporary file, while there is one
    int folder = -1;          // the target's folder, for names made beside it
    bool unnamed = false;     // the file has no name until it is committed
    bool inPlace = false;     // written straight into the target
#endif
};
