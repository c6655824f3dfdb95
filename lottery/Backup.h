#pragma once

// A player's backups: one zip archive per backup in DataFolder/Backup, named
// "Norvadel-<login name>-yyyyMMdd-HHmmss.zip" (a "-2", "-3"... before ".zip" when two are made in
// one second), holding his Apostas.inx, the shared Concursos.inx and Concursos-premios.tsv (each
// when it exists) and "manifesto.json": when it was made, for whom, and every file's name, size
// and SHA-256. The files are read under the locks their writers hold (store/DataFileLock.h), so an
// archive never holds half of a change; the archive itself is written whole or not at all
// (util/SafeFile.h), readable by its owner only: it holds the player's bets.
//
// The last ten archives of each player are kept; older ones are removed only once the new one is
// complete. A backup whose files are exactly those of the player's newest sound archive writes
// nothing: ten copies of one state would push out the older states worth going back to.
//
// A restore checks the whole archive first (every file listed, present, of its size and
// checksum), then, holding the locks of the bets and of the contests, keeps the files as they are
// in a new backup and only then changes them, each replaced in one step:
// - Apostas.inx is the player's own: it is replaced by the archive's.
// - Concursos.inx and Concursos-premios.tsv are shared by every player of the installation: the
//   contests and facts of the archive that the files lack are added, and whatever the files hold
//   now stays as it is. Another player's contests added since the backup are never lost, and a
//   contest corrected since keeps its correction.
// When a step fails, the files already changed are put back byte for byte: the restore leaves
// either every file restored or every file as it was.

#include "util/Problem.h"
#include "util/SafeFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

enum class TBackupFault
{
    None,
    NothingToSave, // neither the bets nor the contests exist yet
    Locked,        // another window or program holds a file's lock longer than it is waited for
    Unreadable,    // a file to keep cannot be read
    Unwritable,    // the archive (or its folder) cannot be written
    Damaged,       // the archive to restore is not whole
    OtherUser,     // the archive to restore is another player's
    Replace,       // a file could not be replaced; the ones already replaced were put back
    RollBack,      // ... and one of them could not be put back (the text says where it is kept)
};

// Whose backups, and where his files are.
struct TBackupPlace
{
    QString DataFolder; // holds Concursos.inx, Concursos-premios.tsv and the folder Backup
    QString UserFolder; // holds Apostas.inx
    QString LoginName;
};

struct TBackupFile
{
    QString Name; // in the archive: "Apostas.inx", "Concursos.inx", "Concursos-premios.tsv"
    qint64 Size = 0;
    QByteArray Sha256; // hexadecimal
};

// One archive as listed: from its manifest, or marked damaged.
struct TBackupInfo
{
    QString FileName; // the archive's path
    QDateTime Made;   // the manifest's date; for a damaged archive, the date of its name
    std::vector<TBackupFile> Files;
    bool Damaged = false;
    QString Damage; // why it cannot be restored, for the user
    // "Apostas.inx (1,2 KB), Concursos.inx (310,5 KB)"
    QString Contents() const;
};

struct TBackupWrite
{
    TProblem<TBackupFault> Problem;
    QString FileName;         // the archive written, or the newest one that already held these files
    bool Written = false;     // false when nothing changed since that archive
    QStringList Removed;      // older archives removed
    QStringList RemoveErrors; // older archives that could not be removed, with the reason (for the log)
};

struct TBackupRestore
{
    TProblem<TBackupFault> Problem;
    QString Before;           // the archive that holds the files as they were before the restore
    bool BetsChanged = false; // Apostas.inx was replaced
    int ContestsAdded = 0;    // contests of the archive added to Concursos.inx
    bool FactsChanged = false;
    QStringList Damage; // damaged files kept as they were before the merge rewrote them (for the log)
    QString Message;    // for the user, when the restore went through
};

// DataFolder/Backup
QString BackupFolder(const QString& aDataFolder);

// Writes a backup of aPlace's files now (see above).
TBackupWrite BackupWrite(const TBackupPlace& aPlace);

// A save of this very program holds the lock of aPlace's bets or contests: it lets events in while
// it writes, so the backup asked for meanwhile (a logout during a save) waits for it to end instead
// of waiting for the lock, which would hold up the very save it waits for.
bool BackupFilesInUse(const TBackupPlace& aPlace);

// aPlace's archives, newest first; a damaged one is listed as such.
std::vector<TBackupInfo> BackupList(const TBackupPlace& aPlace);

// Restores the archive aArchive (see above).
TBackupRestore BackupRestore(const TBackupPlace& aPlace, const QString& aArchive);

// How a restore replaces one file; WriteFileAtomic when none is set. Tests set one that fails
// to see that the files already replaced are put back. An empty function restores the default.
using TBackupReplace =
    std::function<bool(const QString& aFileName, const QByteArray& aBytes, TFileAccess aAccess, QString* aError)>;
void SetBackupReplace(TBackupReplace aReplace);
