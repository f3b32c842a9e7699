// SPDX-License-Identifier: GPL-3.0-or-later
#include "outputplan.h"

#include "optionvalues.h"
#include "shownnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace OutputPlan {

// Each picture gets one job, with one copy of every requested output whose path is set inside
// `folder`. For example, "shots/a.tar.png" with png and svg into "out" gives "out/a.tar.png" and
// "out/a.tar.svg", since completeBaseName stops at the last dot.
QList<ConversionJob> intoFolder(const QStringList &pictures, const QString &folder,
                                const QList<OutputTarget> &types)
{
    QList<ConversionJob> jobs;
    const QDir target(folder);
    for (const QString &picture : pictures) {
        ConversionJob job{picture, {}};
        // Pictures with the same base name in different folders get the same output path here;
        // clash() is what reports that.
        const QString name = picture == QLatin1String("-") ? QStringLiteral("stdin")
                                                           : QFileInfo(picture).completeBaseName();
        // The loop variable is a copy, so only its path changes and the entry in `types` stays as
        // it was.
        for (OutputTarget output : types) {
            output.path = target.filePath(name + QLatin1Char('.') + OptionValues::suffixOf(output));
            job.outputs << output;
        }
        jobs << job;
    }
    return jobs;
}

// mkpath is tried first; the search for a reason below runs only when it fails.
QString makeFolder(const QString &folder)
{
    if (QDir().mkpath(folder))
        return {};
    // The nearest part of the path that is there stops the rest: a file, or a folder that
    // takes no new one.
    QFileInfo part(QDir::cleanPath(folder));
    QString below = part.fileName();
    // Walks up from the full path to the nearest part that exists, with `below` holding the first
    // missing name under it. For "a/b/c" where "a" is a file: "c", then "b", and the walk stops at
    // "a".
    while (!part.exists() && !part.isRoot()) {
        below = part.fileName();
        part = QFileInfo(part.path());
    }
    if (!part.isDir())
        return QStringLiteral("%1 is a file, not a folder").arg(ShownNames::name(part.filePath()));
#ifdef Q_OS_UNIX
    // On Unix, the next missing folder alone is made again with mkdir so that errno gives the
    // system's reason; if that works, mkpath is retried for the rest.
    const QByteArray next = QFile::encodeName(QDir(part.filePath()).filePath(below));
    if (::mkdir(next.constData(), 0777) != 0)
        return qt_error_string(errno);
    if (QDir().mkpath(folder))
        return {};
#endif
    // Reached off Unix, or when the retried mkpath still fails.
    return QStringLiteral("the system refused it");
}

// An existing path is fully canonical. Otherwise only its folder is canonicalized and the file
// name is appended, so a result not yet written still matches another spelling of it. When the
// folder is missing too, canonicalFilePath is empty and the cleaned absolute path is used.
QString fileIdentity(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath())
                            : folder + QLatin1Char('/') + file.fileName();
}

// Picture identities are gathered first, leaving out "-"; then the outputs are checked in job
// order, and the first problem found is returned.
QString clash(const QList<ConversionJob> &jobs)
{
    QHash<QString, QString> pictures; // file -> picture as given
    for (const ConversionJob &job : jobs) {
        if (job.picture != QLatin1String("-"))
            pictures.insert(fileIdentity(job.picture), job.picture);
    }

    QHash<QString, const ConversionJob *> written; // file -> the job that writes it
    int toStandardOutput = 0;
    for (const ConversionJob &job : jobs) {
        for (const OutputTarget &output : job.outputs) {
            // Counted over all jobs, so a second standard-output result anywhere fails.
            if (output.toStandardOutput()) {
                if (++toStandardOutput > 1)
                    return QStringLiteral("only one result can go to standard output");
                continue;
            }
            const QString file = fileIdentity(output.path);
            if (pictures.contains(file))
                return QStringLiteral("writing %1 would replace the picture %2")
                    .arg(ShownNames::name(output.path), ShownNames::name(pictures.value(file)));
            // A file already claimed by the same job is reported as two results; one claimed by
            // another job names both pictures, e.g. "x/a.png" and "y/a.png" both writing
            // "out/a.png".
            if (const ConversionJob *earlier = written.value(file)) {
                if (earlier == &job)
                    return QStringLiteral("two results would be written to %1")
                        .arg(ShownNames::name(output.path));
                return QStringLiteral("%1 would hold the results of both %2 and %3")
                    .arg(ShownNames::name(output.path), ShownNames::name(earlier->picture),
                         ShownNames::name(job.picture));
            }
            written.insert(file, &job);
        }
    }
    return {};
}

} // namespace OutputPlan
