#include "applicationidentity.h"
#include "runeprintconverter.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(runeprint);
    // Chosen before the application object exists, so the first widget is polished with it.
    QApplication::setStyle(ApplicationIdentity::styleName(QStyleFactory::keys()));
    QApplication application(argc, argv);
    ApplicationIdentity::apply();
    RuneprintConverter window;
    window.start(QApplication::arguments());
    return application.exec();
}
