// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// Picture files made in memory for the tests.
namespace TestPictures {

// The picture in a file format, as the bytes of the file.
QByteArray encoded(const QImage &picture, const char *format);

// A GIF of 3 x 2 pixels with a palette of six colours, and the picture it holds: red, green,
// blue on the first row, white, black and (10, 20, 30) on the second.
QByteArray paletteGif();
QImage paletteReference();

// A small real JPEG whose frame header claims the given size. The scan data stays that of the
// small picture, so the decoder fills the rest in gray: a cheap file that decodes to a picture
// of the claimed size, or that is refused for its size before it is decoded.
QByteArray jpegClaiming(int width, int height);

} // namespace TestPictures
