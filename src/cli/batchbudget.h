// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cellmetrics.h"
#include "convertersettings.h"
#include "result.h"

#include <QSize>
#include <QtGlobal>

// How much memory the pictures of a batch may hold at once. Small pictures are converted side
// by side, as many at once as allowed; a large picture needs most of the room itself, so that
// a run of large ones holds one being converted and the one before it being written, never
// more.
namespace BatchBudget {

// The room small pictures share. Past it a picture's own size is the measure: two of it fit.
constexpr qint64 sharedBytes = qint64(256) << 20;

// What converting a picture of `source` pixels holds until its results are written: the
// picture itself, the runeprint picture when it is wanted, and the texts. Estimated from the
// size the picture's file claims; 0 when it claims none, as such a file fails to open.
qint64 pictureBytes(const QSize &source, const ConverterSettings &settings, const CellMetrics &cell,
                    Results wanted);

// A picture that large has its rows shared out to every core: it is converted alone, though
// the results of the one before it may still be written meanwhile.
bool isLarge(qint64 bytes);

// What the pictures started and not yet written hold: their bytes, how many of them are still
// being converted and whether a large one is.
struct Held
{
    qint64 bytes = 0;
    int converting = 0;
    bool largeConverting = false;
};

// Whether a picture of `bytes` may start beside what is held, when at most `atOnce` pictures
// may be converted at once. The first picture always may.
bool mayStart(qint64 bytes, const Held &held, int atOnce);

} // namespace BatchBudget
