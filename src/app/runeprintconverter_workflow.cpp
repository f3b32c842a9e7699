#include "runeprintconverter.h"

#include <QImage>

void RuneprintConverter::open() {}
void RuneprintConverter::loadImage(QString fileName) { Q_UNUSED(fileName) }
void RuneprintConverter::convert() {}
void RuneprintConverter::updateDisplay() {}
void RuneprintConverter::invertMode() {}
void RuneprintConverter::grayscaleMode() {}
void RuneprintConverter::asciiMode() {}
void RuneprintConverter::makeGrayscale(QImage &picture) { Q_UNUSED(picture) }
void RuneprintConverter::pickColour(int index) { Q_UNUSED(index) }
