// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultnames.h"

namespace ResultNames {

namespace {

// One row per Result with its three words; the picture's suffix is empty.
struct Names
{
    Result result;
    const char *label;
    const char *described;
    const char *suffix;
};
constexpr Names names[] = {
    {Result::Picture, "picture", "the runeprint picture", ""},
    {Result::Svg, "SVG", "the SVG picture", "svg"},
    {Result::Page, "page", "the page", "html"},
    {Result::Ansi, "terminal text", "the terminal text", "ans"},
    {Result::Text, "ASCII art", "the ASCII art", "txt"},
};

// Linear search of the table. A Result without a row reaches Q_UNREACHABLE, so each Result needs
// an entry in `names`.
const Names &namesOf(Result result)
{
    for (const Names &entry : names) {
        if (entry.result == result)
            return entry;
    }
    Q_UNREACHABLE();
}

} // namespace

QString label(Result result)
{
    // The fields point at string literals, which QLatin1String reads and which become a QString on
    // return.
    return QLatin1String(namesOf(result).label);
}

QString described(Result result)
{
    return QLatin1String(namesOf(result).described);
}

QString suffix(Result result)
{
    return QLatin1String(namesOf(result).suffix);
}

} // namespace ResultNames
