#pragma once

#include <QChar>
#include <QImage>
#include <QRgb>

struct PictureJob;

// How the runeprint picture gets its pixels. PictureRenderer decides what goes where and hands
// the painter the picture, then one row at a time with the row's characters (already taken
// from the supply, in order) and colours. Every painter must give the same pixels as
// DrawTextRowPainter, the reference.
class RowPainter
{
public:
    virtual ~RowPainter();

    // Called once before the first row; fills the whole picture with job.background. The
    // picture and the job stay alive until end().
    virtual void begin(QImage &picture, const PictureJob &job) = 0;

    // Paints row `row`: characters[x] in the opaque colour colours[x] (alpha not used),
    // centred in job.cellRect(x, row) and clipped to it, for each column x.
    virtual void paintRow(int row, const QChar *characters, const QRgb *colours) = 0;

    virtual void end() = 0;
};
