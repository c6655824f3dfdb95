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

TProgramFolders ProgramFoldersChoose(const QString& aExeFolder, const QString& aConfigFolder,
                                     const QString& aDataFolder)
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
        return folders;
    }

    folders.ProgramFolder = QDir::cleanPath(aConfigFolder);
    std::error_code error;
    std::filesystem::create_directories(folders.ProgramFolder.toStdString(), error);
    if (error)
        folders.Error = QStringLiteral("Não foi possível criar a pasta de configuração %1: %2")
                            .arg(folders.ProgramFolder, QString::fromStdString(error.message()));
    return folders;
}

TProgramFolders ProgramFoldersOfExecutable()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    return ProgramFoldersChoose(exeFolder, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                                exeFolder + u'/' + QStringLiteral(NORVADEL_DATA_FROM_BIN));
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
