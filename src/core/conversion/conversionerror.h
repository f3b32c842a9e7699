// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why a conversion could not run.
enum class ConversionError
{
    None,
    NoImage,     // no picture to convert
    TooLarge,    // a side of the runeprint picture would pass the size limit
    OutOfMemory, // no memory for the runeprint picture
    // The grid of a text result has more rows or cells than a runeprint may, or the text found
    // no memory.
    TooManyCharacters,
    EmptyGrid, // the picture gives no cells at this width
};

// The reason as the converter reports it, untranslated ("no image set", ...); empty for None.
// Translate it in the context "HtmlConverter".
const char *conversionErrorReason(ConversionError error);
