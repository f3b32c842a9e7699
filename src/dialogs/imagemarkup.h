// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The part of a runeprint page that another page can take over: the markup between the
// page's image markers, without the markers and the line breaks next to them.
namespace ImageMarkup {

// Texts of up to this many characters (such as a short notice) are shown whole.
constexpr int shortTextLength = 100;

// The text to show for `text`: short texts whole; otherwise the text after the begin marker
// (and the line break that follows it) up to the line break before the end marker, or up to
// the end of the text on a page that has no end marker. A long text without the begin
// marker is not a runeprint page and is shown whole.
QString excerpt(const QString &text);

} // namespace ImageMarkup
