// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// Scaling a picture to its grid of cells. QImage::scaled does it wherever Qt 6.4's scalers give
// the picture; for the sizes where they do not (a crash, bytes from outside the picture, cells
// left black), two scalers of our own take over. Both give Format_RGB32, or
// Format_ARGB32_Premultiplied for a picture with an alpha channel, and read the picture in place
// when it has that format, otherwise converted a band of lines at a time.
namespace GridScaler {

// Whether QImage::scaled(target, Qt::IgnoreAspectRatio, mode) gives the picture's own pixels for
// a picture of this size in Format_RGB32 or another 32-bit format (Qt's nearest-pixel scaler
// takes another path for Mono and Indexed8 pictures).
bool qtScalesSafely(QSize source, QSize target, Qt::TransformationMode mode);

// Every cell the exact average of the picture under it, each pixel weighed by the part of it the
// cell covers (alpha-weighted). A one-colour picture gives that colour in every cell.
QImage averaged(const QImage &source, QSize target);

// Every cell the pixel under its centre; a centre on the line between two pixels takes the
// first, as QImage::scaled(..., Qt::FastTransformation) does.
QImage nearest(const QImage &source, QSize target);

// The pixels that nearest-pixel scaling to `target` picks along each axis: exactly those that
// QImage::scaled(..., Qt::FastTransformation) picks wherever Qt scales safely, otherwise the
// pixel under each cell's centre. Empty for an empty size.
struct Picks
{
    std::vector<int> columns; // for each column of the target, a column of the source
    std::vector<int> rows;    // for each row of the target, a row of the source
};
Picks nearestPicks(QSize source, QSize target);

// QImage::scaled where Qt scales safely; otherwise averaged() for Qt::SmoothTransformation and
// nearest() for Qt::FastTransformation. Null when the target is empty or cannot be held.
QImage scaled(const QImage &source, QSize target, Qt::TransformationMode mode);

} // namespace GridScaler
