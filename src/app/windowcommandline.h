// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The window program's command line, `runeprint [options] [picture]`: the picture to open, or
// a request for the help or the version. Qt's own options (-style, -platform ...) are taken
// out by the application object before these arguments are read.
class WindowCommandLine
{
public:
    struct Outcome
    {
        enum Action
        {
            Run,
            ShowHelp,
            ShowVersion,
            Fail
        };
        Action action = Run;
        // The picture to open; empty for the built-in one.
        QString picture;
        // What was wrong, for Fail.
        QString error;
    };

    WindowCommandLine();

    // `arguments` start with the program, as QCoreApplication::arguments() gives them.
    Outcome parse(const QStringList &arguments);
    // The help that --help prints; needs the application object.
    QString helpText() const;
    // The line --version prints.
    static QString versionText();

private:
    QCommandLineParser parser;
    QCommandLineOption helpOption;
    QCommandLineOption versionOption;
};
