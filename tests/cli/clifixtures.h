#pragma once

#include "clioptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Files, pictures and runs shared by the command-line converter's tests.
namespace CliFixtures {

// A real photograph: the window's built-in picture, 500 x 355 pixels.
QString photo();

QByteArray contents(const QString &fileName);
bool writeFile(const QString &fileName, const QByteArray &bytes);

// The picture in a file format, as the bytes of the file.
QByteArray encoded(const QImage &picture, const char *format);

// A small real JPEG whose frame header claims the given size: a cheap file that decodes to a
// picture of that size, or that is refused for its size before it is decoded.
QByteArray jpegClaiming(int width, int height);

// The names of the entries in a folder, sorted, hidden ones included.
QStringList entries(const QString &folder);

// The options that the command line gives (arguments without the program's name); fails the
// test when it does not parse.
CliOptions parsed(const QStringList &arguments);

} // namespace CliFixtures
