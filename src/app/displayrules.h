// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The sizing and wording rules of the window's display: how large the preview of the working
// picture is, and what the window title says.
namespace DisplayRules {

// The box the preview is fitted into, aspect ratio kept.
inline constexpr int previewWidth = 175;
inline constexpr int previewHeight = 2000;

// The preview size of a picture: the width that fits the full height of the box is worked out
// first, in integers, truncating; when that is wider than the box, the preview takes the full
// width and a truncated height instead. Small pictures are enlarged. Neither side drops below
// one pixel; an empty picture gives an empty size.
QSize previewSize(const QSize &picture);

// "<name> v<version>", followed by " - <w>x<h> pixels" while a result picture of that size is
// on show.
QString windowTitle(const QString &name, const QString &version, std::optional<QSize> resultSize);

} // namespace DisplayRules
