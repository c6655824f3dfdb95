#pragma once

// Where the program keeps its own files and finds its read-only resources.
//
// The program folder (the settings INI files, Link.txt) is the executable's folder when the program
// may write there: a build, a portable copy, the tests. An installed copy (the executable beside the
// installed data folder, <prefix>/share/norvadel) or a copy in a folder the user cannot write keeps
// them in the user's configuration folder instead, created when it is missing. The log and the run
// marker (Log.log, Crash.ini) are state, not settings: beside the settings in a build or portable
// copy, in the user's state folder ($XDG_STATE_HOME/Norvadel) otherwise; the first start after that
// move takes them over from the configuration folder, where earlier versions kept them. Read-only
// resources (bg.jpg, the help) are looked up in the executable's folder first, then in the
// installed data folder.

#include <QString>
#include <QStringList>

struct TProgramFolders
{
    QString ProgramFolder;       // where the program writes its own files; no trailing separator
    QString StateFolder;         // where the log and the run marker are; no trailing separator
    QStringList ResourceFolders; // where read-only resources are looked up, in order
    // Why the configuration or state folder could not be created, or the files of an earlier
    // version not taken over; empty when all went well.
    QString Error;
};

// The names of the files kept in the state folder.
const QStringList& StateFileNames();

// The decision itself, on folders given: aExeFolder holds the executable, aConfigFolder is the
// user's configuration folder for the program, aDataFolder the installed data folder, aStateFolder
// the user's state folder for the program (empty: the state stays with the settings). When the
// state folder is used, Log.log and Crash.ini found in aConfigFolder and not yet in aStateFolder are
// moved there; a move that fails leaves the state with the settings, so that nothing is lost.
TProgramFolders ProgramFoldersChoose(const QString& aExeFolder, const QString& aConfigFolder,
                                     const QString& aDataFolder, const QString& aStateFolder = QString());

// The user's state folder for the program: $XDG_STATE_HOME/<application name>, or
// ~/.local/state/<application name> when XDG_STATE_HOME is unset or not an absolute path.
QString StateFolderOfUser();

// The running program's folders: the executable's folder, QStandardPaths::AppConfigLocation (the
// application name must be set), the data folder of the installed layout beside the executable and
// StateFolderOfUser().
TProgramFolders ProgramFoldersOfExecutable();

// The path of aName (a file name or a relative path) in the first of aFolders that holds it; empty
// when none does.
QString ResourceFind(const QStringList& aFolders, const QString& aName);
