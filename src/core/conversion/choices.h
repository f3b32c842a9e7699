// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "convertersettings.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QtGlobal>

// What the window offers and the command line accepts, and the settings every start begins
// with. The names are the window's; they are translated in the window's context.
namespace Choices {

struct FontSize
{
    const char *name;
    int points;
};
inline constexpr FontSize fontSizes[] = {
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Smallest"), 6},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Smaller"), 8},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Medium"), 12},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Bigger"), 16},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Biggest"), 20},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Enormous"), 32},
};

struct Background
{
    const char *name;
    QRgb rgb;
};
// Opaque colours; "Green" is (0, 255, 0), not the darker green of the web's colour names.
inline constexpr Background backgrounds[] = {
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Black"), 0xff000000},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "White"), 0xffffffff},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Red"), 0xffff0000},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Green"), 0xff00ff00},
    {QT_TRANSLATE_NOOP("RuneprintConverter", "Blue"), 0xff0000ff},
};

// The window's last background entry, any colour from a colour dialog; it holds blue until a
// colour is picked.
inline constexpr const char *customBackground =
    QT_TRANSLATE_NOOP("RuneprintConverter", "Custom...");
inline constexpr QRgb customPlaceholder = 0xff0000ff;

// Characters per row.
inline constexpr int minimumWidth = 1;
inline constexpr int maximumWidth = 3000;

// "01" at random, the smallest font, 130 characters wide, on black.
ConverterSettings startSettings();

// The formats the runeprint picture is saved in, as the writers name them, with the name the
// window's save dialog gives each and their file name suffixes, the one written first.
struct PictureFormat
{
    const char *format;
    const char *dialogName;
    const char *suffixes[2];
};
inline constexpr PictureFormat pictureFormats[] = {
    {"bmp", "BMP", {"bmp", nullptr}},
    {"jpg", "JPG", {"jpg", "jpeg"}},
    {"png", "PNG", {"png", nullptr}},
};

// The format whose suffix a file name ends in, in any case; empty when it names none.
QByteArray pictureFormatOf(const QString &fileName);

// The Effects menu's changes to the loaded picture.
struct Effects
{
    bool invert = false;
    bool grayscale = false;
};

// The picture a conversion converts: the loaded one inverted when Invert is on, then made gray
// when Grayscale is on. In place; the picture must have 32 bits per pixel.
void applyEffects(QImage &picture, const Effects &effects);

} // namespace Choices
