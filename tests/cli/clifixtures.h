// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clioptions.h"
#include "picturerenderer.h"
#include "testfiles.h"
#include "testpictures.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Files, pictures and runs shared by the command-line converter's tests.
namespace CliFixtures {

// A real photograph: the window's built-in picture, 500 x 355 pixels.
QString photo();

using TestFiles::contents;
using TestFiles::entries;
using TestFiles::writeFile;

using TestPictures::encoded;
using TestPictures::jpegClaiming;

// How often a picture renderer made by countingRenderer() was given memory and painted a row.
struct PaintLog
{
    int allocations = 0;
    int rowsPainted = 0;
};

// A picture renderer that paints nothing and counts into the log what it is asked to do.
PictureRenderer countingRenderer(PaintLog *log);

// How the program ended when run as a script on a server runs it.
struct Finished
{
    int exitCode = -1; // -1 when it crashed or did not end in time
    QByteArray output, errors;
};

// Runs `program` with no display, no platform chosen and no runtime folder, in
// `workingFolder`. `prepare` may set the process up further before it starts.
Finished runProgram(const QString &program, const QStringList &arguments,
                    const QString &workingFolder,
                    const std::function<void(QProcess &)> &prepare = {});

// The options that the command line gives (arguments without the program's name); fails the
// test when it does not parse.
CliOptions parsed(const QStringList &arguments);

} // namespace CliFixtures
