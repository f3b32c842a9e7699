// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clioptions.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The rules for the values that the command line takes. Each returns nothing for a value it
// does not accept.
namespace OptionValues {

// A point size the window offers (6, 8, 12, 16, 20, 32) or its name in the window's font size
// list ("Smallest" ... "Enormous"), in any case.
std::optional<int> fontSize(const QString &value);
QString fontSizeChoices();

// "Black, White, Red, Green, Blue": the window's background names.
QString backgroundNames();

// A whole number in the range of the window's width box.
std::optional<int> width(const QString &value);
// That range, as "1 to 3000".
QString widthRange();

// One of the window's background names ("Black", "White", "Red", "Green", "Blue") with the
// window's colours, in any case; otherwise a colour name or #rrggbb as QColor reads it, as long
// as it is opaque. The window's names come first: its "Green" is (0, 255, 0), not the darker
// green that QColor knows by that name.
std::optional<QColor> background(const QString &value);

std::optional<quint32> seed(const QString &value);

// How many pictures may be converted at once: a whole number from 1 to mostPicturesAtOnce.
constexpr int mostPicturesAtOnce = 256;
std::optional<int> picturesAtOnce(const QString &value);

// The frame of an animation that its still results show, counted from 1: a whole number from 1
// to mostFrames.
constexpr int mostFrames = 1000000;
std::optional<int> frame(const QString &value);

// How many times an animation plays on the terminal and in an animated PNG: a whole number from
// 0 (until stopped) to mostPlays.
constexpr int mostPlays = 65535;
std::optional<int> plays(const QString &value);

// A cell's width to height as "W/H" or one number, from 1:10 to 10:1, e.g. "1/2" or "0.45".
std::optional<double> cellRatio(const QString &value);

// A number of rows, 1 to 32768.
std::optional<int> rows(const QString &value);

// "COLSxROWS": columns from 1 to 3000 and rows from 1 to 32768.
std::optional<QSize> size(const QString &value);

// Why the characters to draw with are refused, naming the first control or bidi character
// they hold; empty when they hold none.
QString charactersProblem(const QString &value);

// The results in a comma-separated list of png, jpg (or jpeg), bmp, svg, html, ans and txt (or
// ascii), in the order given, each once. The empty list is refused.
std::optional<QList<OutputTarget>> resultTypes(const QString &value);

// The name among `names` that `word` most likely misspells: the nearest by edits (a letter
// added, left out, changed, or two neighbours swapped), when it is near enough to be a slip,
// or the one name that starts with `word`; empty when none is.
QString closest(const QString &word, const QStringList &names);

// The file suffix of a result: "png", "jpg", "bmp", "svg", "html", "ans" or "txt".
QString suffixOf(const OutputTarget &output);

} // namespace OptionValues
