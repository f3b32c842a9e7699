// SPDX-License-Identifier: GPL-3.0-or-later
#include "owndescriptors.h"

#include <QByteArray>
#include <QFile>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace OwnDescriptors {

#ifdef Q_OS_UNIX

namespace {

Found openDescriptor(int descriptor)
{
    // F_GETFL fails on a closed descriptor, so a negative result means it is not open.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0)
        return {};
    // Write-only and read-write both count as writable.
    return {descriptor, (flags & O_ACCMODE) != O_RDONLY};
}

// The descriptor that a name spells out, or -1.
int spelledDescriptor(const QByteArray &path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    // This process's /proc/<pid>/fd/ lists the same descriptors as /proc/self/fd/.
    const QByteArray ownProcess = "/proc/" + QByteArray::number(qint64(getpid())) + "/fd/";
    for (const QByteArray &folder : {QByteArray("/dev/fd/"), QByteArray("/proc/self/fd/"),
                                     QByteArray("/proc/thread-self/fd/"), ownProcess}) {
        if (!path.startsWith(folder))
            continue;
        bool isNumber = false;
        // "/dev/fd/3" gives 3. A part after the folder that is not a whole number, or is negative,
        // gives -1, and the first matching folder decides.
        const int descriptor = path.mid(folder.size()).toInt(&isNumber);
        return isNumber && descriptor >= 0 ? descriptor : -1;
    }
    return -1;
}

// The open descriptors, listed by the system where it can, else the first thousand tried.
std::vector<int> openDescriptors()
{
    std::vector<int> descriptors;
    if (DIR *folder = opendir("/proc/self/fd")) {
        // opendir's own descriptor shows up in the listing and is closed just after, so it is left
        // out.
        const int own = dirfd(folder);
        while (const dirent *entry = readdir(folder)) {
            bool isNumber = false;
            const int descriptor = QByteArray(entry->d_name).toInt(&isNumber);
            if (isNumber && descriptor != own)
                descriptors.push_back(descriptor);
        }
        closedir(folder);
        return descriptors;
    }
    // Without /proc, each of 0 to 1023 is probed; F_GETFD succeeds only on an open descriptor.
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) >= 0)
            descriptors.push_back(descriptor);
    }
    return descriptors;
}

} // namespace

Found named(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int spelled = spelledDescriptor(name);
    // A spelled name whose descriptor is closed falls through to matching by file.
    if (spelled >= 0) {
        const Found found = openDescriptor(spelled);
        if (found.found())
            return found;
    }
    struct stat target
    {
    };
    // A name that does not exist, or is a folder, finds nothing.
    if (stat(name.constData(), &target) != 0 || S_ISDIR(target.st_mode))
        return {};
    Found readOnly;
    for (const int descriptor : openDescriptors()) {
        struct stat open
        {
        };
        // The same device and inode means the descriptor is open on this file, under whatever
        // name.
        if (fstat(descriptor, &open) != 0 || open.st_dev != target.st_dev ||
            open.st_ino != target.st_ino)
            continue;
        const Found found = openDescriptor(descriptor);
        // A writable match wins at once; otherwise the first read-only match found is kept.
        if (found.writable)
            return found;
        if (!readOnly.found())
            readOnly = found;
    }
    return readOnly;
}

#else

Found named(const QString &)
{
    // Outside Unix, no name leads to a descriptor.
    return {};
}

#endif

} // namespace OwnDescriptors
