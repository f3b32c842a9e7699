// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "result.h"

#include <QString>

// What the command line calls each result.
namespace ResultNames {

// On the progress bar while it is made: "picture", "SVG", "page", "terminal text", "ASCII art".
QString label(Result result);
// In a failure line: "the runeprint picture", "the SVG picture", "the page", ...
QString described(Result result);
// Its file's suffix and its name in --formats: "svg", "html", "ans", "txt"; empty for the
// picture, whose suffix is its format's.
QString suffix(Result result);

} // namespace ResultNames
