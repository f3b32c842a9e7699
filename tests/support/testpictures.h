#pragma once

#include <QByteArray>
#include <QImage>

// Picture files made in memory for the tests.
namespace TestPictures {

// The picture in a file format, as the bytes of the file.
QByteArray encoded(const QImage &picture, const char *format);

// A small real JPEG whose frame header claims the given size. The scan data stays that of the
// small picture, so the decoder fills the rest in gray: a cheap file that decodes to a picture
// of the claimed size, or that is refused for its size before it is decoded.
QByteArray jpegClaiming(int width, int height);

} // namespace TestPictures
