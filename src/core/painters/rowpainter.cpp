#include "rowpainter.h"

RowPainter::~RowPainter() = default;
