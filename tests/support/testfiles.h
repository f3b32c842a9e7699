// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Files for the tests: reading and writing them whole, listing a folder, and a full disk.
namespace TestFiles {

// The whole file; empty when it cannot be read.
QByteArray contents(const QString &fileName);
bool writeFile(const QString &fileName, const QByteArray &bytes);

// The names of the entries in a folder, sorted, hidden ones included.
QStringList entries(const QString &folder);

// While it lives, no file of this process grows past `bytes`, as on a full disk: writes beyond
// the limit fail (EFBIG) instead of raising SIGXFSZ. Inactive where the limit cannot be set.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const { return active; }

private:
    qint64 savedLimit = -1;
    bool active = false;
};

} // namespace TestFiles
