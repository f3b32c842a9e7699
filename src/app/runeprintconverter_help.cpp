#include "runeprintconverter.h"

void RuneprintConverter::help() {}
void RuneprintConverter::about() {}
