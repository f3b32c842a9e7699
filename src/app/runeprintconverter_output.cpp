#include "runeprintconverter.h"

#include <QPoint>
#include <QPrinter>

void RuneprintConverter::save() {}
void RuneprintConverter::saveHTML() {}
void RuneprintConverter::print() {}
void RuneprintConverter::printDocument(QPrinter *printer) { Q_UNUSED(printer) }
void RuneprintConverter::ctxMenu(const QPoint &position) { Q_UNUSED(position) }
void RuneprintConverter::viewSource() {}
