// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <vector>

class PngPalette;
class QImage;
struct PngLayout;

// The PNG file's own chunks, around the picture's data: the signature, the header and the
// resolution at the start, and the end.
namespace PngChunks {

void appendBigEndian(std::vector<unsigned char> &out, quint32 value);

// A whole chunk of the given four-letter type around `payload`.
std::vector<unsigned char> around(const std::vector<unsigned char> &payload, const char *type);

// The signature, the header, for an indexed layout the palette (with the colours' alpha when
// any is translucent) and, as Qt writes it whenever the picture has a resolution, the
// resolution in pixels per metre.
std::vector<unsigned char> fileStart(const QImage &picture, const PngLayout &layout,
                                     const PngPalette *palette = nullptr);

std::vector<unsigned char> fileEnd();

} // namespace PngChunks
