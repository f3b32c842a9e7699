#include "runeprintconverter.h"

#include <QImage>

RuneprintConverter::RuneprintConverter(QWidget *parent) : QMainWindow(parent, Qt::WindowFlags())
{
    setupUi();
    initSettings();
    readWindowSettings();
    loadImage(QStringLiteral(":/default.jpg"));
}

RuneprintConverter::~RuneprintConverter() = default;

void RuneprintConverter::setupUi() {}
void RuneprintConverter::initSettings() {}
void RuneprintConverter::writeSettings() {}
void RuneprintConverter::readWindowSettings() {}
