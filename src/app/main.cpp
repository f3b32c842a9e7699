// SPDX-License-Identifier: GPL-3.0-or-later
#include "applicationidentity.h"
#include "argumentbytes.h"
#include "runeprintconverter.h"
#include "windowcommandline.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>

static void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(runeprint);
    // Chosen before the application object exists, so the first widget is polished with it.
    QApplication::setStyle(ApplicationIdentity::styleName(QStyleFactory::keys()));
    QApplication application(argc, argv);
    ApplicationIdentity::apply();

    // Qt has taken its own options out of argv by now. A name that is not UTF-8 would be
    // opened under another name, if at all: refused as the command-line program refuses it.
    const QString undecodable = ArgumentBytes::undecodable(ArgumentBytes::given(argc, argv));
    if (!undecodable.isEmpty()) {
        print(stderr, QStringLiteral("runeprint: %1\n").arg(undecodable));
        return 2;
    }

    WindowCommandLine commandLine;
    const WindowCommandLine::Outcome outcome = commandLine.parse(QApplication::arguments());
    switch (outcome.action) {
    case WindowCommandLine::Outcome::ShowHelp:
        print(stdout, commandLine.helpText());
        return 0;
    case WindowCommandLine::Outcome::ShowVersion:
        print(stdout, WindowCommandLine::versionText() + QLatin1Char('\n'));
        return 0;
    case WindowCommandLine::Outcome::Fail:
        print(stderr,
              QStringLiteral("runeprint: %1\nTry 'runeprint --help'.\n").arg(outcome.error));
        return 2;
    case WindowCommandLine::Outcome::Run:
        break;
    }

    RuneprintConverter window;
    window.start(outcome.picture);
    return application.exec();
}
