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

// Whether a picture of `bytes` may start while `held` bytes are held by pictures started
// before it and not yet written, `converting` of them still being converted, and at most
// `atOnce` may be converted at once. The first picture always may.
bool mayStart(qint64 bytes, qint64 held, int converting, int atOnce);

} // namespace BatchBudget
