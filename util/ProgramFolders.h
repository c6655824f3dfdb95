#pragma once

// Where the program keeps its own files and finds its read-only resources.
//
// The program folder (the settings INI files, Crash.ini, Log.log, Link.txt) is the executable's
// folder when the program may write there: a build, a portable copy, the tests. An installed copy
// (the executable beside the installed data folder, <prefix>/share/norvadel) or a copy in a folder
// the user cannot write keeps them in the user's configuration folder instead, created when it is
// missing. Read-only resources (bg.jpg, the help) are looked up in the executable's folder first,
// then in the installed data folder.

#include <QString>
#include <QStringList>

struct TProgramFolders
{
    QString ProgramFolder;       // where the program writes its own files; no trailing separator
    QStringList ResourceFolders; // where read-only resources are looked up, in order
    QString Error;               // why the configuration folder could not be created; empty when it was
};

// The decision itself, on folders given: aExeFolder holds the executable, aConfigFolder is the
// user's configuration folder for the program, aDataFolder the installed data folder.
TProgramFolders ProgramFoldersChoose(const QString& aExeFolder, const QString& aConfigFolder,
                                     const QString& aDataFolder);

// The running program's folders: the executable's folder, QStandardPaths::AppConfigLocation (the
// application name must be set) and the data folder of the installed layout beside the executable.
TProgramFolders ProgramFoldersOfExecutable();

// The path of aName (a file name or a relative path) in the first of aFolders that holds it; empty
// when none does.
QString ResourceFind(const QStringList& aFolders, const QString& aName);
