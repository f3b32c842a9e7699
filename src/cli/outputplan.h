// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clioptions.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where the results of a batch go, and the plans that must not run.
namespace OutputPlan {

// One job per picture, each writing the given result types into `folder` as NAME.suffix, NAME
// being the picture's file name up to its last dot, or "stdin" for standard input ("-").
QList<ConversionJob> intoFolder(const QStringList &pictures, const QString &folder,
                                const QList<OutputTarget> &types);

// Why the jobs must not run, or empty: two results bound for one file (the second would
// silently replace the first), a result that would replace one of the pictures, or more than
// one result for standard output.
QString clash(const QList<ConversionJob> &jobs);

// Makes the folder and the folders above it that are missing; empty when it is there, else
// why not: the system's reason, or which part of the path is a file.
QString makeFolder(const QString &folder);

// The file a path names, symbolic links and "." and ".." resolved as far as the path exists,
// so that two spellings of one file compare equal.
QString fileIdentity(const QString &path);

} // namespace OutputPlan
