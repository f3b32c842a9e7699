// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowpainter.h"

RowPainter::~RowPainter() = default;
