// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "picturewriter.h"
#include "straightband.h"

#include <QImage>

#include <vector>

class PictureOutput;

// Writes a picture as BMP, byte for byte the file Qt's BMP writer makes of it, without Qt's
// copy of the whole picture in another format: the lines are converted a band at a time,
// bottom line first as BMP stores them, so the file is written from start to end and a device
// that cannot seek (standard output) takes it too.
//
// As Qt 6.4 does, pictures of 32 bits per pixel are stored as 24-bit BMP without alpha, the
// colours of translucent pixels being those of picture.convertToFormat(Format_ARGB32);
// indexed and one-bit pictures are stored with their colour table.
class BmpWriter : public PictureWriter
{
public:
    // Writes the picture to the open, writable device, reporting progress.start(width,
    // height) first and then the lines written after each band, the bottom lines first, and
    // asking whether to stop. Returns false when the picture cannot be written, the device
    // refuses the data, or the progress asked to stop; the device then holds part of the file.
    bool write(const QImage &picture, QIODevice *device, const Progress &progress = {});

private:
    bool writeLines(const QImage &picture, PictureOutput &output, const Progress &progress);
    void appendBgrLines(const QImage &picture, int first, int count,
                        std::vector<unsigned char> &out);
    QImage linesInFileFormat(const QImage &picture, int first, int count) const;
    void appendIndexedLine(const QImage &lines, int index, std::vector<unsigned char> &out) const;

    StraightBand straight;
    QImage::Format fileFormat = QImage::Format_RGB32; // what Qt converts the picture to
    int bitsPerPixel = 24;
    qint64 lineBytes = 0;
};
