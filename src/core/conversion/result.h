// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversionerror.h"

#include <QFlags>
#include <QImage>
#include <QString>

// The five results of a conversion, in the order a conversion makes them: the runeprint
// picture, its vector twin (SVG), the HTML page, the terminal text (ANSI) and the ASCII art.
enum class Result
{
    Picture = 0x01,
    Svg = 0x02,
    Page = 0x04,
    Ansi = 0x08,
    Text = 0x10,
};
Q_DECLARE_FLAGS(Results, Result)
Q_DECLARE_OPERATORS_FOR_FLAGS(Results)

inline constexpr Result resultsInOrder[] = {Result::Picture, Result::Svg, Result::Page,
                                            Result::Ansi, Result::Text};

// The runeprint picture: null unless error is None, or EmptyGrid, which gives the bare border.
// Stopped early, it has its full size and the rows not painted show only the background.
struct PictureResult
{
    QImage picture;
    ConversionError error = ConversionError::None;
    int rowsDone = 0;
};

// A result made as text: the page, the ASCII art, the SVG or the ANSI text. With an error the
// page is an error page and the others are empty.
struct TextResult
{
    QString text;
    ConversionError error = ConversionError::None;
};
