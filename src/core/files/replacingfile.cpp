// SPDX-License-Identifier: GPL-3.0-or-later
#include "replacingfile.h"

#include "pictureoutput.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

ReplacingFile::ReplacingFile(const QString &path) : path(path) {}

// Stores the system's text for the error and returns false, so a failure path reads `return
// fail(errno)`.
bool ReplacingFile::fail(int systemError)
{
    problem = qt_error_string(systemError);
    return false;
}

#ifdef Q_OS_UNIX

namespace {

// ".runeprint-" and eight letters or digits: 19 bytes, short of every limit of a name.
QByteArray temporaryNameFor()
{
    // `sizeof letters - 1` leaves out the terminating NUL, so each of the eight characters is one
    // of 36.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".runeprint-");
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

QByteArray folderOf(const QByteArray &path)
{
    // For "dir/a.png" the folder is "dir", for "/a.png" it is "/", and for "a.png" it is ".".
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameIn(const QByteArray &path)
{
    // With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

ReplacingFile::~ReplacingFile()
{
    // The file is closed before its temporary name is unlinked and before `folder` is closed,
    // since unlinkat needs that descriptor. After a successful commit, `temporaryName` is empty
    // and nothing is removed.
    file.reset();
    if (!temporaryName.isEmpty())
        unlinkat(folder, temporaryName.constData(), 0);
    if (folder >= 0)
        close(folder);
}

bool ReplacingFile::open()
{
    target = QFile::encodeName(path);
    struct stat existing
    {
    };
    // stat follows links, so a dangling link counts here as no existing file.
    const bool exists = stat(target.constData(), &existing) == 0;
    // A live link is written through; the caller refuses a dangling one.
    if (exists) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        if (!resolved.isEmpty())
            target = QFile::encodeName(resolved);
    }
    // All later names are made through this descriptor with the *at calls, so the temporary file
    // and the final rename stay in one folder.
    folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(errno);
    // Only the permission bits of the old file are kept; a new file is created 0666, less the
    // umask.
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;

    int handle = -1;
#ifdef O_TMPFILE
    // Unnamed until it is complete: a program killed half-way leaves nothing behind.
    handle = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unnamed = handle >= 0;
#endif
    // A new random name is tried only when the last one already existed, up to 100 times; any
    // other error ends the search.
    for (int attempt = 0; handle < 0 && attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameFor();
        handle = openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (handle >= 0)
            temporaryName = name;
        else if (errno != EEXIST)
            break;
    }
    if (handle < 0) {
        const int error = errno;
        // The fallback applies only when it is enabled, the target exists, and the folder refused
        // on permission grounds.
        if (!(directWriteFallback && exists && (error == EACCES || error == EPERM)))
            return fail(error);
        // O_TRUNC empties the existing file at once, so in this mode a failed write does not keep
        // the older contents.
        handle = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (handle < 0)
            return fail(errno);
        inPlace = true;
    } else if (exists && fchmod(handle, mode) != 0) {
        return fail(errno);
    }
    auto opened = std::make_unique<QFile>();
    // With AutoCloseHandle, the QFile owns the descriptor only after open succeeds; until then it
    // is closed here.
    if (!opened->open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        problem = opened->errorString();
        return false;
    }
    file = std::move(opened);
    return true;
}

bool ReplacingFile::commit()
{
    // errno is cleared so that any value seen after flush comes from the flush alone.
    errno = 0;
    if (!file->flush()) {
        problem = PictureOutput::reasonOf(file.get(), errno, file->errorString());
        return false;
    }
    // The data reaches the disk before the rename, so the name never points at a file whose
    // contents are not yet stored.
    if (fsync(file->handle()) != 0)
        return fail(errno);
    if (inPlace) {
        file->close();
        return true;
    }
    const QByteArray finalName = nameIn(target);
#ifdef O_TMPFILE
    if (unnamed) {
        // The unnamed file is given a name by linking its /proc descriptor path into the folder.
        // EEXIST means a name clash and another name is tried; once named, the destructor removes
        // it if the rename fails.
        const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(file->handle());
        for (int attempt = 0; temporaryName.isEmpty() && attempt < 100; ++attempt) {
            const QByteArray name = temporaryNameFor();
            if (linkat(AT_FDCWD, descriptor.constData(), folder, name.constData(),
                       AT_SYMLINK_FOLLOW) == 0)
                temporaryName = name;
            else if (errno != EEXIST)
                return fail(errno);
        }
    }
#endif
    file->close();
    // The rename takes place within one folder and replaces any file already named `finalName`.
    if (renameat(folder, temporaryName.constData(), folder, finalName.constData()) != 0)
        return fail(errno);
    // Cleared so that the destructor does not unlink a name that now belongs to the final file.
    temporaryName.clear();
    return true;
}

#else

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::open()
{
    auto save = std::make_unique<QSaveFile>(path);
    save->setDirectWriteFallback(directWriteFallback);
    if (!save->open(QIODevice::WriteOnly)) {
        problem = save->errorString();
        return false;
    }
    file = std::move(save);
    return true;
}

bool ReplacingFile::commit()
{
    // open() on this platform stores only a QSaveFile, which makes the cast valid.
    auto *save = static_cast<QSaveFile *>(file.get());
    if (save->flush() && save->commit())
        return true;
    problem = save->errorString();
    return false;
}

#endif
