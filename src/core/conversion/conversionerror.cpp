// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversionerror.h"

#include <QtGlobal>

// QT_TRANSLATE_NOOP only marks each text for translation and yields it as it stands, so every case
// returns a static untranslated string that the caller translates in the "HtmlConverter" context.
const char *conversionErrorReason(ConversionError error)
{
    switch (error) {
    case ConversionError::None:
        // None leaves the switch and falls through to the empty string at the end, as does any
        // value outside the enumerators.
        break;
    case ConversionError::NoImage:
        return QT_TRANSLATE_NOOP("HtmlConverter", "no image set");
    case ConversionError::TooLarge:
        return QT_TRANSLATE_NOOP("HtmlConverter", "size too large (>32768 pixels)");
    case ConversionError::OutOfMemory:
        return QT_TRANSLATE_NOOP("HtmlConverter", "size too large for memory");
    case ConversionError::TooManyCharacters:
        return QT_TRANSLATE_NOOP("HtmlConverter",
                                 "too many characters (>32768 rows or >16777216 in all)");
    case ConversionError::EmptyGrid:
        return QT_TRANSLATE_NOOP("HtmlConverter", "no characters at this width");
    }
    return "";
}
