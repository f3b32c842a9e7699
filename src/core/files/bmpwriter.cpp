// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmpwriter.h"

#include "pictureoutput.h"
#include "straightband.h"

#include <QtEndian>

#include <algorithm>

static constexpr int fileHeaderBytes = 14;
static constexpr int infoHeaderBytes = 40;
// Qt's resolution for a picture without one: 72 dots per inch.
static constexpr int defaultDotsPerMeter = 2834;
// Lines are written in bands of about this many bytes.
static constexpr qint64 bandBytes = qint64(1) << 20;

// The format Qt's writer converts the picture to before writing it.
static QImage::Format fileFormatOf(const QImage &picture)
{
    switch (picture.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return picture.format();
    case QImage::Format_Alpha8:
    case QImage::Format_Grayscale8:
        return QImage::Format_Indexed8;
    default:
        return picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    }
}

static void appendLittleEndian(std::vector<unsigned char> &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uchar(value >> (8 * i)));
}

// The lines of an indexed or one-bit picture in the format Qt writes: in place where the
// picture is in it already, converted otherwise.
QImage BmpWriter::linesInFileFormat(const QImage &picture, int first, int count) const
{
    QImage lines(picture.constScanLine(first), picture.width(), count, picture.bytesPerLine(),
                 picture.format());
    lines.setColorTable(picture.colorTable());
    if (picture.format() == fileFormat && fileFormat != QImage::Format_MonoLSB)
        return lines;
    // Qt writes a one-bit picture's lines most significant bit first.
    return lines.convertToFormat(fileFormat == QImage::Format_MonoLSB ? QImage::Format_Mono
                                                                      : fileFormat);
}

void BmpWriter::appendIndexedLine(const QImage &lines, int index,
                                  std::vector<unsigned char> &out) const
{
    const size_t start = out.size();
    out.resize(start + size_t(lineBytes), 0);
    unsigned char *line = out.data() + start;
    const uchar *pixels = lines.constScanLine(index);
    if (bitsPerPixel == 4) {
        // Two pixels a byte, the left one in the high half.
        for (int x = 0; x < lines.width(); ++x)
            line[x / 2] |= uchar((pixels[x] & 0x0f) << (x % 2 == 0 ? 4 : 0));
        return;
    }
    std::copy_n(pixels, std::min<qint64>(lineBytes, lines.bytesPerLine()), line);
}

// The colour table that Qt writes: the picture's own, or that of the picture converted to an
// indexed format, which converting a single pixel shows.
static QVector<QRgb> fileColours(const QImage &picture, QImage::Format fileFormat)
{
    if (QImage::toPixelFormat(fileFormat).bitsPerPixel() == 32)
        return {};
    if (picture.format() == fileFormat)
        return picture.colorTable();
    return picture.copy(0, 0, 1, 1).convertToFormat(fileFormat).colorTable();
}

// The file and info headers and the colour table, as Qt writes them.
static std::vector<unsigned char> fileStart(const QImage &picture, const QVector<QRgb> &colours,
                                            int bitsPerPixel, qint64 lineBytes)
{
    const auto colourCount = quint32(colours.size());
    const quint32 offset = fileHeaderBytes + infoHeaderBytes + colourCount * 4;
    // Qt computes the sizes in 32 bits; pictures of 4 GB and more wrap around as there.
    const auto imageBytes = quint32(lineBytes * picture.height());
    std::vector<unsigned char> out = {'B', 'M'};
    appendLittleEndian(out, offset + imageBytes, 4);
    appendLittleEndian(out, 0, 4);
    appendLittleEndian(out, offset, 4);
    appendLittleEndian(out, infoHeaderBytes, 4);
    appendLittleEndian(out, quint32(picture.width()), 4);
    appendLittleEndian(out, quint32(picture.height()), 4);
    appendLittleEndian(out, 1, 2);
    appendLittleEndian(out, quint32(bitsPerPixel), 2);
    appendLittleEndian(out, 0, 4); // not compressed
    appendLittleEndian(out, imageBytes, 4);
    const int dotsX = picture.dotsPerMeterX() ? picture.dotsPerMeterX() : defaultDotsPerMeter;
    const int dotsY = picture.dotsPerMeterY() ? picture.dotsPerMeterY() : defaultDotsPerMeter;
    appendLittleEndian(out, quint32(dotsX), 4);
    appendLittleEndian(out, quint32(dotsY), 4);
    appendLittleEndian(out, colourCount, 4);
    appendLittleEndian(out, colourCount, 4);
    for (const QRgb colour : colours) {
        out.insert(out.end(),
                   {uchar(qBlue(colour)), uchar(qGreen(colour)), uchar(qRed(colour)), 0});
    }
    return out;
}

bool BmpWriter::write(const QImage &picture, QIODevice *device, const Progress &progress)
{
    PictureOutput output(device);
    if (!begin(picture, output))
        return false;
    fileFormat = fileFormatOf(picture);
    const QVector<QRgb> colours = fileColours(picture, fileFormat);
    const int depth = QImage::toPixelFormat(fileFormat).bitsPerPixel();
    const qint64 qtLineBytes = (qint64(picture.width()) * depth + 31) / 32 * 4;
    if (depth == 32) {
        bitsPerPixel = 24;
        lineBytes = (qint64(picture.width()) * 24 + 31) / 32 * 4;
    } else if (depth == 8 && colours.size() <= 16) {
        bitsPerPixel = 4;
        lineBytes = ((qtLineBytes + 1) / 2 + 3) / 4 * 4;
    } else {
        bitsPerPixel = depth;
        lineBytes = qtLineBytes;
    }
    progress.start(picture.width(), picture.height());
    const std::vector<unsigned char> start = fileStart(picture, colours, bitsPerPixel, lineBytes);
    if (!output.write(start.data(), qint64(start.size())))
        return fail(output.errorString());
    if (!writeLines(picture, output, progress))
        return false;
    if (!output.finish())
        return fail(output.errorString());
    return true;
}

// Lines first .. first + count - 1 as 24-bit BMP lines, the bottom one first.
void BmpWriter::appendBgrLines(const QImage &picture, int first, int count,
                               std::vector<unsigned char> &out)
{
    straight.load(picture, first, count);
    for (int index = count - 1; index >= 0; --index) {
        const size_t start = out.size();
        out.resize(start + size_t(lineBytes), 0);
        unsigned char *line = out.data() + start;
        const QRgb *pixels = straight.line(index);
        for (int x = 0; x < picture.width(); ++x, line += 3) {
            line[0] = uchar(qBlue(pixels[x]));
            line[1] = uchar(qGreen(pixels[x]));
            line[2] = uchar(qRed(pixels[x]));
        }
    }
}

// Bands from the bottom of the picture up, each written bottom line first.
bool BmpWriter::writeLines(const QImage &picture, PictureOutput &output, const Progress &progress)
{
    const int bandLines = int(std::clamp<qint64>(bandBytes / lineBytes, 1, picture.height()));
    std::vector<unsigned char> band;
    for (int end = picture.height(); end > 0; end -= bandLines) {
        const int first = std::max(0, end - bandLines);
        band.clear();
        if (bitsPerPixel == 24) {
            appendBgrLines(picture, first, end - first, band);
        } else {
            const QImage lines = linesInFileFormat(picture, first, end - first);
            for (int index = end - first - 1; index >= 0; --index)
                appendIndexedLine(lines, index, band);
        }
        if (!output.write(band.data(), qint64(band.size())))
            return fail(output.errorString());
        if (!linesWritten(picture.height() - first, progress))
            return false;
    }
    return true;
}
