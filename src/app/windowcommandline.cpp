// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowcommandline.h"

#include <QCoreApplication>

// A file-local tr, so that these strings share the "RuneprintConverter" translation context with
// the window's other texts.
static QString tr(const char *text)
{
    return QCoreApplication::translate("RuneprintConverter", text);
}

// Options of its own rather than Qt's ready-made ones, which add a --help-all that only
// QCommandLineParser::process() can answer, by ending the process.
WindowCommandLine::WindowCommandLine()
    : helpOption({QStringLiteral("h"), QStringLiteral("help")}, tr("Shows this help and exits.")),
      versionOption({QStringLiteral("v"), QStringLiteral("version")},
                    tr("Shows the version and exits."))
{
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.setApplicationDescription(
        tr("Turns a picture into a runeprint: the picture redrawn as a grid of characters, each "
           "painted in the colour of the picture at its place. Opens the window; runeprint-cli "
           "converts without one. Qt's own options, such as -style, work as well."));
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 tr("The picture to open, in place of the built-in one."),
                                 QStringLiteral("[picture]"));
}

WindowCommandLine::Outcome WindowCommandLine::parse(const QStringList &arguments)
{
    Outcome outcome;
    // parse() rather than process(): an unknown option or a missing value comes back as Fail with
    // the parser's own message, and the process is not ended here.
    if (!parser.parse(arguments)) {
        outcome.action = Outcome::Fail;
        outcome.error = parser.errorText();
        return outcome;
    }
    // Help is checked before version, and both before the picture count. So "-h -v" gives
    // ShowHelp, and "--help a b" shows the help rather than failing on two pictures.
    if (parser.isSet(helpOption)) {
        outcome.action = Outcome::ShowHelp;
        return outcome;
    }
    if (parser.isSet(versionOption)) {
        outcome.action = Outcome::ShowVersion;
        return outcome;
    }
    const QStringList pictures = parser.positionalArguments();
    // Two or more positional arguments fail as a whole; no picture is opened.
    if (pictures.size() > 1) {
        outcome.action = Outcome::Fail;
        outcome.error = tr("The window opens one picture at a time.");
        return outcome;
    }
    // With no argument, picture stays empty and action stays Run, so the built-in picture is
    // opened.
    if (!pictures.isEmpty())
        outcome.picture = pictures.first();
    return outcome;
}

QString WindowCommandLine::helpText() const
{
    return parser.helpText();
}

QString WindowCommandLine::versionText()
{
    // Name and version joined by one space, for example "runeprint 2.1" when those are the values
    // the application object was given.
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion();
}
