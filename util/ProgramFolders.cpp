#include "util/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

// The installed data folder relative to the installed executable ("../share/norvadel"), set by
// the build from the install layout.
#ifndef NORVADEL_DATA_FROM_BIN
#error "NORVADEL_DATA_FROM_BIN must name the data folder relative to the executable's folder"
#endif

namespace {
// Creates aFolder with every missing folder above it; the reason when that fails, else empty.
QString FolderCreate(const QString& aFolder, const QString& aWhat)
{
    std::error_code error;
    std::filesystem::create_directories(aFolder.toStdString(), error);
    if (!error)
        return {};
    return QStringLiteral("Não foi possível criar a pasta %1 %2: %3")
        .arg(aWhat, aFolder, QString::fromStdString(error.message()));
}

// Moves aFrom to aTo, also across file systems (a copy, then the original removed).
std::error_code FileMove(const std::filesystem::path& aFrom, const std::filesystem::path& aTo)
{
    std::error_code error;
    std::filesystem::rename(aFrom, aTo, error);
    if (error != std::errc::cross_device_link)
        return error;
    error.clear();
    if (!std::filesystem::copy_file(aFrom, aTo, error))
        return error;
    std::filesystem::remove(aFrom, error);
    return error;
}

// Takes the state files of an earlier version over from aOldFolder into aNewFolder; a file already
// in aNewFolder is newer and stays. Returns why a move failed, else empty.
QString StateFilesTakeOver(const QString& aOldFolder, const QString& aNewFolder)
{
    for (const QString& name : StateFileNames()) {
        const std::filesystem::path from = QDir(aOldFolder).filePath(name).toStdString();
        const std::filesystem::path to = QDir(aNewFolder).filePath(name).toStdString();
        std::error_code error;
        if (!std::filesystem::exists(from, error) || std::filesystem::exists(to, error))
            continue;
        error = FileMove(from, to);
        if (error)
            return QStringLiteral("Não foi possível mover %1 para a pasta %2: %3")
                .arg(QString::fromStdString(from.string()), aNewFolder, QString::fromStdString(error.message()));
    }
    return {};
}
} // namespace

const QStringList& StateFileNames()
{
    static const QStringList names{QStringLiteral("Log.log"), QStringLiteral("Crash.ini")};
    return names;
}

TProgramFolders ProgramFoldersChoose(const QString& aExeFolder, const QString& aConfigFolder,
                                     const QString& aDataFolder, const QString& aStateFolder)
{
    TProgramFolders folders;
    const QString exeFolder = QDir::cleanPath(aExeFolder);
    const QString dataFolder = QDir::cleanPath(aDataFolder);
    folders.ResourceFolders = {exeFolder, dataFolder};

    // A folder the program writes into must let it create files there: the settings and the log
    // are replaced through a new file beside them.
    const QFileInfo exe(exeFolder);
    const bool installed = QFileInfo(dataFolder).isDir();
    if (!installed && exe.isDir() && exe.isWritable()) {
        folders.ProgramFolder = exeFolder;
        folders.StateFolder = exeFolder;
        return folders;
    }

    folders.ProgramFolder = QDir::cleanPath(aConfigFolder);
    folders.StateFolder = folders.ProgramFolder;
    folders.Error = FolderCreate(folders.ProgramFolder, QStringLiteral("de configuração"));
    if (aStateFolder.isEmpty() || !folders.Error.isEmpty())
        return folders;
    const QString stateFolder = QDir::cleanPath(aStateFolder);
    folders.Error = FolderCreate(stateFolder, QStringLiteral("de estado"));
    if (folders.Error.isEmpty())
        folders.Error = StateFilesTakeOver(folders.ProgramFolder, stateFolder);
    // Until the files of an earlier version have moved, the log and the run marker stay where they are.
    if (folders.Error.isEmpty())
        folders.StateFolder = stateFolder;
    return folders;
}

QString StateFolderOfUser()
{
    QString home = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(home + u'/' + QCoreApplication::applicationName());
}

TProgramFolders ProgramFoldersOfExecutable()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    return ProgramFoldersChoose(exeFolder, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                                exeFolder + u'/' + QStringLiteral(NORVADEL_DATA_FROM_BIN), StateFolderOfUser());
}

QString ResourceFind(const QStringList& aFolders, const QString& aName)
{
    for (const QString& folder : aFolders) {
        const QString path = QDir(folder).filePath(aName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
