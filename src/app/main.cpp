#include "applicationidentity.h"
#include "runeprintconverter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(runeprint);
    QApplication application(argc, argv);
    ApplicationIdentity::apply();
    RuneprintConverter window;
    window.show();
    return application.exec();
}
