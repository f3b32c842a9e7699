// SPDX-License-Identifier: GPL-3.0-or-later
#include "grayscale.h"

namespace Grayscale {

void apply(QImage &picture)
{
    // Only 32-bit pictures are changed; null pictures and other depths are left as they are.
    if (picture.isNull() || picture.depth() != 32)
        return;
    auto *pixel = reinterpret_cast<QRgb *>(picture.bits());
    const qsizetype count = picture.sizeInBytes() / 4;
    for (qsizetype i = 0; i < count; ++i) {
        const QRgb word = pixel[i];
        const unsigned gray = unsigned(value(word));
        // Red 200, green 100, blue 50 give (2200 + 1600 + 250) >> 5 = 126 in every channel, the
        // alpha byte kept.
        pixel[i] = (word & 0xff000000u) | (gray << 16) | (gray << 8) | gray;
    }
}

} // namespace Grayscale
