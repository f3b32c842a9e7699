// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Opening a picture file, the one way the window and the command-line converter both do it.
namespace PictureFile {

// Room for a decoded picture of 1 GiB: photographs of a few hundred megapixels open, while a
// small file that claims gigapixels is refused before its memory is asked for. Qt's own
// default of 256 MiB would turn away a photograph of 100 megapixels.
constexpr int allocationLimitMiB = 1024;

// Why the file cannot be a picture for what it is, checked before it is opened; empty when it
// can. A picture is a regular file: a FIFO would block the program until some other program
// writes to it, a device may never end, a socket cannot be opened. A name that is not there
// passes, for the reader to say so.
QString kindProblem(const QString &fileName);

// Reads the picture in whatever format the image readers recognise from its contents and name,
// as it is stored, once kindProblem() has let it through; the caller converts it to Format_RGB32
// for the effects and the engine, once it has let go of what the new picture replaces. A file that
// cannot be read gives a null picture, and `problem`, when given, says why: the reader's reason, or
// the picture's size when that is what stopped it.
QImage read(const QString &fileName, QString *problem = nullptr);

// The size that the picture file's header claims, read without decoding the picture; invalid
// when the file cannot tell it.
QSize claimedSize(const QString &fileName);

// The same for a picture already in memory, such as a file's contents: the same limit and
// reasons, the format recognised from the contents alone.
QImage fromData(const QByteArray &data, QString *problem = nullptr);
QSize claimedSize(const QByteArray &data);

// Why a picture of `size` cannot give a runeprint at any width the window offers, whatever the
// font (GridRules::atEveryWidth); empty when some width can, or when the size is not known.
QString sizeProblem(const QSize &size);

// The picture as the effects and the conversion take it, in Format_RGB32; null, with the
// reason, when there is no memory for it.
QImage toWorkingFormat(QImage picture, QString *problem = nullptr);

// A picture file opened the one way the window opens it: refused by sizeProblem() from the
// size its header claims, before any pixel is decoded; then read(), then toWorkingFormat().
// `makeRoom`, when given, runs between the two once the picture has been read, so that a
// caller can let go of what the new picture replaces before its converted copy takes memory.
QImage open(const QString &fileName, QString *problem = nullptr,
            const std::function<void()> &makeRoom = {});

} // namespace PictureFile
