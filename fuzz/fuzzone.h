// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversionerror.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// One run of the fuzz target: the bytes read as a picture the way the programs open a file,
// and, when they read, converted with settings drawn from the bytes. Shared by the fuzz target
// and the test that replays the corpus and the inputs that once failed.
namespace FuzzOne {

struct Outcome
{
    bool read = false;
    QString problem; // why the bytes gave no picture
    QSize size;      // of the picture read
    int width = 0;   // the conversion's columns
    ConversionError pictureError = ConversionError::None;
    ConversionError pageError = ConversionError::None;
    ConversionError textError = ConversionError::None;
    // The promises of the reader and the conversion that this run saw broken; empty when all
    // held.
    QStringList broken;
};

// Each stage stops after this many rows: a tall picture costs no more than a wide one, so
// that a run stays in milliseconds whatever the bytes claim.
constexpr int rowBudget = 256;

Outcome run(const QByteArray &bytes);

} // namespace FuzzOne
