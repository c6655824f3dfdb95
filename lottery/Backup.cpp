#include "lottery/Backup.h"

#include "lottery/ContestFacts.h"
#include "lottery/TContestStore.h"
#include "store/DataFileLock.h"
#include "store/InxDamage.h"
#include "store/InxDocument.h"
#include "store/InxText.h"
#include "util/Clock.h"
#include "util/TextUtils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

const QString kBets = QStringLiteral("Apostas.inx");
const QString kContests = QStringLiteral("Concursos.inx");
const QString kFacts = QStringLiteral("Concursos-premios.tsv");
const QString kManifest = QStringLiteral("manifesto.json");
const QString kProgram = QStringLiteral("Norvadel");
const QString kContestSection = QStringLiteral("Concursos");
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");
const QString kShownDate = QStringLiteral("dd/MM/yyyy HH:mm:ss");
constexpr int kManifestFormat = 1;
// The archives of one player that are kept.
constexpr std::size_t kKept = 10;
// No file of the program comes near this; a larger entry is not ours (or a zip bomb).
constexpr zip_uint64_t kLargestEntry = zip_uint64_t(512) << 20;

TBackupReplace gReplace;

QString Native(const QString& aPath)
{
    return QDir::toNativeSeparators(aPath);
}

QByteArray Sha256(const QByteArray& aBytes)
{
    return QCryptographicHash::hash(aBytes, QCryptographicHash::Sha256).toHex();
}

TProblem<TBackupFault> Fault(TBackupFault aReason, const QString& aText)
{
    return {aReason, aText, -1};
}

// One of the files a backup keeps, as it is on disk now.
struct TKeptFile
{
    QString Name; // in the archive
    QString Path;
    TFileAccess Access = TFileAccess::Kept;
    bool Exists = false;
    QByteArray Bytes;
};

// aPlace's files, in the order they are archived and restored.
std::vector<TKeptFile> PlaceFiles(const TBackupPlace& aPlace)
{
    return {{kBets, TrailingChar(aPlace.UserFolder, u'/', true) + kBets, TFileAccess::OwnerOnly, false, {}},
            {kContests, ContestsFileName(aPlace.DataFolder), TFileAccess::Kept, false, {}},
            {kFacts, ContestFactsFileName(aPlace.DataFolder), TFileAccess::Kept, false, {}}};
}

bool KnownName(const QString& aName)
{
    return aName == kBets || aName == kContests || aName == kFacts;
}

// The locks of the bets and of the contests (the facts file is written under the contests' lock).
class TFileLocks
{
public:
    // Takes the lock of each file of aPaths; false, with the problem, at the first it cannot have.
    bool Take(const QStringList& aPaths, TProblem<TBackupFault>& aProblem)
    {
        for (const QString& path : aPaths) {
            auto lock = std::make_unique<TDataFileLock>(path);
            if (!lock->Locked()) {
                aProblem = Fault(
                    TBackupFault::Locked,
                    QStringLiteral("Não foi possível travar o arquivo \"%1\": %2.").arg(Native(path), lock->Reason()));
                return false;
            }
            FLocks.push_back(std::move(lock));
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<TDataFileLock>> FLocks;
};

// Reads every file of aFiles; the caller holds their locks.
TProblem<TBackupFault> FilesRead(std::vector<TKeptFile>& aFiles)
{
    for (TKeptFile& kept : aFiles) {
        QFile file(kept.Path);
        kept.Exists = file.exists();
        kept.Bytes.clear();
        if (!kept.Exists)
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return Fault(TBackupFault::Unreadable, QStringLiteral("Não foi possível ler o arquivo \"%1\" (%2).")
                                                       .arg(Native(kept.Path), file.errorString()));
        kept.Bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Fault(TBackupFault::Unreadable, QStringLiteral("Não foi possível ler o arquivo \"%1\" (%2).")
                                                       .arg(Native(kept.Path), file.errorString()));
    }
    return {};
}

// ---- archive names ---------------------------------------------------------------------------

struct TArchiveName
{
    QString Path;
    QString Stamp; // yyyyMMdd-HHmmss
    int Sequence = 1;
};

// aPlace's archives by their names, newest first.
std::vector<TArchiveName> ArchiveNames(const TBackupPlace& aPlace)
{
    const QRegularExpression pattern(QStringLiteral("^%1-%2-(\\d{8}-\\d{6})(?:-(\\d+))?\\.zip$")
                                         .arg(kProgram, QRegularExpression::escape(aPlace.LoginName)));
    std::vector<TArchiveName> names;
    const QDir folder(BackupFolder(aPlace.DataFolder));
    for (const QString& name : folder.entryList({QStringLiteral("*.zip")}, QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        names.push_back(
            {folder.filePath(name), match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
    }
    std::sort(names.begin(), names.end(), [](const TArchiveName& a, const TArchiveName& b) {
        return a.Stamp != b.Stamp ? a.Stamp > b.Stamp : a.Sequence > b.Sequence;
    });
    return names;
}

// ---- zip -------------------------------------------------------------------------------------

struct TZipDiscard
{
    void operator()(zip_t* aZip) const { zip_discard(aZip); }
};
struct TZipFileClose
{
    void operator()(zip_file_t* aFile) const { zip_fclose(aFile); }
};
struct TZipSourceFree
{
    void operator()(zip_source_t* aSource) const { zip_source_free(aSource); }
};

QString ZipReason(zip_error_t* aError)
{
    return QString::fromUtf8(zip_error_strerror(aError));
}

// The bytes of a zip archive holding aEntries, in order; empty, with aError, on failure.
QByteArray ZipBuild(const std::vector<std::pair<QString, QByteArray>>& aEntries, QString& aError)
{
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_source_t, TZipSourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        aError = ZipReason(&error);
        zip_error_fini(&error);
        return {};
    }
    // The archive is written into the buffer, which must outlive zip_close to be read.
    zip_source_keep(buffer.get());
    zip_t* zip = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(buffer.get()); // the reference zip_open_from_source did not take
        aError = ZipReason(&error);
        zip_error_fini(&error);
        return {};
    }
    zip_error_fini(&error);
    for (const auto& [name, bytes] : aEntries) {
        // The bytes stay where they are until zip_close has read them.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            aError = QString::fromUtf8(zip_strerror(zip));
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0) {
        aError = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return {};
    }
    QByteArray out;
    if (zip_source_open(buffer.get()) != 0) {
        aError = QString::fromUtf8(zip_error_strerror(zip_source_error(buffer.get())));
        return {};
    }
    zip_source_seek(buffer.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer.get());
    zip_source_seek(buffer.get(), 0, SEEK_SET);
    if (size > 0) {
        out.resize(qsizetype(size));
        if (zip_source_read(buffer.get(), out.data(), zip_uint64_t(size)) != size) {
            aError = QString::fromUtf8(zip_error_strerror(zip_source_error(buffer.get())));
            out.clear();
        }
    }
    zip_source_close(buffer.get());
    return out;
}

// An archive as read: what it says of itself and its files' bytes.
struct TArchive
{
    TBackupInfo Info;
    QString User;
    std::map<QString, QByteArray> Bytes; // by name in the archive
};

void Damage(TArchive& aArchive, const QString& aReason)
{
    aArchive.Info.Damaged = true;
    aArchive.Info.Damage = aReason;
}

// Reads the entry aName of aZip, at most aSize + 1 bytes (a longer entry is not the one listed).
bool EntryRead(zip_t* aZip, const QString& aName, zip_uint64_t aSize, QByteArray& aBytes)
{
    const std::unique_ptr<zip_file_t, TZipFileClose> file(zip_fopen(aZip, aName.toUtf8().constData(), 0));
    if (!file || aSize > kLargestEntry)
        return false;
    aBytes.resize(qsizetype(aSize) + 1);
    zip_uint64_t used = 0;
    while (used < aSize + 1) {
        const zip_int64_t read = zip_fread(file.get(), aBytes.data() + used, aSize + 1 - used);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        used += zip_uint64_t(read);
    }
    aBytes.resize(qsizetype(used));
    return true;
}

// Reads the archive aFileName and checks it whole: its manifest, and every file listed there
// present with its size and checksum. A fault marks it damaged, with the reason.
TArchive ArchiveRead(const QString& aFileName)
{
    TArchive archive;
    archive.Info.FileName = aFileName;
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Damage(archive, QStringLiteral("não pode ser lido (%1)").arg(file.errorString()));
        return archive;
    }
    const QByteArray data = file.readAll();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    std::unique_ptr<zip_t, TZipDiscard> zip(source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error)
                                                   : nullptr);
    if (!zip) {
        if (source)
            zip_source_free(source);
        Damage(archive, QStringLiteral("não é um arquivo zip legível (%1)").arg(ZipReason(&error)));
        zip_error_fini(&error);
        return archive;
    }
    zip_error_fini(&error);

    QByteArray manifestBytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip.get(), kManifest.toUtf8().constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !EntryRead(zip.get(), kManifest, stat.size, manifestBytes)) {
        Damage(archive, QStringLiteral("falta o manifesto"));
        return archive;
    }
    const QJsonObject manifest = QJsonDocument::fromJson(manifestBytes).object();
    archive.User = manifest.value(QStringLiteral("usuario")).toString();
    archive.Info.Made = QDateTime::fromString(manifest.value(QStringLiteral("data")).toString(), Qt::ISODate);
    const QJsonArray files = manifest.value(QStringLiteral("arquivos")).toArray();
    if (manifest.value(QStringLiteral("programa")).toString() != kProgram || !archive.Info.Made.isValid() ||
        archive.User.isEmpty() || files.isEmpty()) {
        Damage(archive, QStringLiteral("o manifesto está ilegível"));
        return archive;
    }
    for (const QJsonValue& value : files) {
        const QJsonObject entry = value.toObject();
        TBackupFile listed{entry.value(QStringLiteral("nome")).toString(),
                           qint64(entry.value(QStringLiteral("tamanho")).toDouble(-1)),
                           entry.value(QStringLiteral("sha256")).toString().toLatin1()};
        if (!KnownName(listed.Name) || archive.Bytes.count(listed.Name) || listed.Size < 0) {
            Damage(archive, QStringLiteral("o manifesto está ilegível"));
            return archive;
        }
        QByteArray bytes;
        if (!EntryRead(zip.get(), listed.Name, zip_uint64_t(listed.Size), bytes)) {
            Damage(archive, QStringLiteral("falta o arquivo %1 ou ele não pode ser lido").arg(listed.Name));
            return archive;
        }
        if (bytes.size() != listed.Size || Sha256(bytes) != listed.Sha256) {
            Damage(archive, QStringLiteral("o arquivo %1 não confere com o manifesto").arg(listed.Name));
            return archive;
        }
        archive.Bytes.emplace(listed.Name, std::move(bytes));
        archive.Info.Files.push_back(std::move(listed));
    }
    return archive;
}

// The manifest of aFiles (those that exist), made at aMade for aUser.
QByteArray ManifestText(const std::vector<TKeptFile>& aFiles, const QDateTime& aMade, const QString& aUser)
{
    QJsonArray files;
    for (const TKeptFile& kept : aFiles)
        if (kept.Exists)
            files.append(QJsonObject{{QStringLiteral("nome"), kept.Name},
                                     {QStringLiteral("tamanho"), double(kept.Bytes.size())},
                                     {QStringLiteral("sha256"), QString::fromLatin1(Sha256(kept.Bytes))}});
    const QJsonObject manifest{{QStringLiteral("programa"), kProgram},
                               {QStringLiteral("formato"), kManifestFormat},
                               {QStringLiteral("data"), aMade.toString(Qt::ISODate)},
                               {QStringLiteral("usuario"), aUser},
                               {QStringLiteral("arquivos"), files}};
    return QJsonDocument(manifest).toJson();
}

// The archive aArchive holds exactly the files of aFiles that exist, byte for byte.
bool SameFiles(const TArchive& aArchive, const std::vector<TKeptFile>& aFiles)
{
    std::size_t existing = 0;
    for (const TKeptFile& kept : aFiles) {
        if (!kept.Exists)
            continue;
        ++existing;
        const auto found = aArchive.Bytes.find(kept.Name);
        if (found == aArchive.Bytes.end() || found->second != kept.Bytes)
            return false;
    }
    return existing == aArchive.Bytes.size();
}

// Writes the backup of aFiles (already read under their locks). The archive aKeep (the one being
// restored) is never removed to make room.
TBackupWrite ArchiveStore(const TBackupPlace& aPlace, const std::vector<TKeptFile>& aFiles, const QString& aKeep)
{
    TBackupWrite result;
    if (std::none_of(aFiles.begin(), aFiles.end(), [](const TKeptFile& aKept) { return aKept.Exists; })) {
        result.Problem =
            Fault(TBackupFault::NothingToSave, QStringLiteral("Não há apostas nem concursos para copiar."));
        return result;
    }
    const QString folder = BackupFolder(aPlace.DataFolder);
    if (QString error; !OwnerOnlyFolder(folder, &error)) {
        result.Problem =
            Fault(TBackupFault::Unwritable,
                  QStringLiteral("Não foi possível criar a pasta de backups \"%1\": %2.").arg(Native(folder), error));
        return result;
    }
    const std::vector<TArchiveName> before = ArchiveNames(aPlace);
    if (!before.empty()) {
        const TArchive newest = ArchiveRead(before.front().Path);
        if (!newest.Info.Damaged && newest.User == aPlace.LoginName && SameFiles(newest, aFiles)) {
            result.FileName = newest.Info.FileName;
            return result;
        }
    }

    const QDateTime made = Now();
    std::vector<std::pair<QString, QByteArray>> entries;
    for (const TKeptFile& kept : aFiles)
        if (kept.Exists)
            entries.emplace_back(kept.Name, kept.Bytes);
    entries.emplace_back(kManifest, ManifestText(aFiles, made, aPlace.LoginName));
    QString error;
    const QByteArray zip = ZipBuild(entries, error);
    const QString base =
        QStringLiteral("%1/%2-%3-%4").arg(folder, kProgram, aPlace.LoginName, made.toString(kStampFormat));
    QString name = base + QStringLiteral(".zip");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1.zip").arg(n);
    if (zip.isEmpty() || !WriteFileAtomic(name, zip, &error, TFileAccess::OwnerOnly)) {
        result.Problem = Fault(TBackupFault::Unwritable,
                               QStringLiteral("Não foi possível gravar o backup \"%1\": %2.").arg(Native(name), error));
        return result;
    }
    result.Written = true;
    result.FileName = name;

    // Only now that the new archive is whole do the oldest ones go.
    const std::vector<TArchiveName> after = ArchiveNames(aPlace);
    for (std::size_t i = kKept; i < after.size(); ++i) {
        const QString& path = after[i].Path;
        if (path == name || path == aKeep)
            continue;
        QFile old(path);
        if (old.remove())
            result.Removed.append(path);
        else
            result.RemoveErrors.append(QStringLiteral("%1: %2").arg(Native(path), old.errorString()));
    }
    return result;
}

// ---- merging the shared files ------------------------------------------------------------------

bool ContestComplete(const TInxDocument& aDoc, const TInxHeader& aHeader)
{
    for (const char* key : {"Concurso", "Aposta", "Premio", "Ganhadores"})
        if (aDoc.FindKey(aHeader, QString::fromLatin1(key)) < 0)
            return false;
    return true;
}

// The text of aCurrent with the complete contests of aArchived that it lacks added; empty when
// it lacks none. aDamage gets what a damaged aCurrent lost.
QByteArray ContestsMerged(const QByteArray& aCurrent, const QByteArray& aArchived, int& aAdded, QString& aDamage)
{
    aAdded = 0;
    TInxDocument current;
    aDamage = InxRead(aCurrent, current, TInxProgress{}).Damage;
    TInxDocument archived;
    InxRead(aArchived, archived, TInxProgress{});
    const TInxSection* from = archived.FindSection(kContestSection);
    if (!from)
        return {};
    TInxSection* to = nullptr;
    bool created = false;
    for (const auto& header : from->Headers) {
        if (header->Removed || !ContestComplete(archived, *header))
            continue;
        if (!to)
            to = &current.EnsureSection(kContestSection, created);
        if (current.FindHeader(*to, header->Name))
            continue;
        TInxHeader& added = current.EnsureHeader(*to, header->Name, created);
        for (const TInxKey& key : header->Keys) {
            TInxKey& copy = current.AddKey(added, key.Name);
            copy.Type = key.Type;
            copy.Str = key.Str;
            copy.Bool = key.Bool;
            copy.Int = key.Int;
            copy.Real = key.Real;
        }
        for (const TInxBlock& mult : header->Mults)
            current.AddMult(added, mult.Name).Lines = mult.Lines;
        ++aAdded;
    }
    return aAdded > 0 ? InxBuild(current, aCurrent.size(), TInxProgress{}) : QByteArray();
}

TContestFactsMap FactsParse(const QByteArray& aBytes, TProblem<TFactsFault>* aProblem)
{
    if (aProblem)
        *aProblem = {};
    if (aBytes.isEmpty())
        return {};
    QString text = QString::fromUtf8(aBytes);
    text.remove(u'\r');
    return ContestFactsParse(text.split(u'\n'), aProblem);
}

// One file a restore changes.
struct TChange
{
    const TKeptFile* Now; // the file as it is
    QByteArray Bytes;     // what it becomes
};

bool Replace(const QString& aFileName, const QByteArray& aBytes, TFileAccess aAccess, QString* aError)
{
    return gReplace ? gReplace(aFileName, aBytes, aAccess, aError)
                    : WriteFileAtomic(aFileName, aBytes, aError, aAccess);
}

// Puts the files of aChanges[0, aCount) back as they were; the paths that could not be, with why.
QStringList ChangesUndo(const std::vector<TChange>& aChanges, std::size_t aCount)
{
    QStringList failed;
    for (std::size_t i = aCount; i-- > 0;) {
        const TKeptFile& was = *aChanges[i].Now;
        QString error;
        if (was.Exists) {
            if (!WriteFileAtomic(was.Path, was.Bytes, &error, was.Access))
                failed.append(QStringLiteral("\"%1\" (%2)").arg(Native(was.Path), error));
        } else if (QFile file(was.Path); file.exists() && !file.remove()) {
            failed.append(QStringLiteral("\"%1\" (%2)").arg(Native(was.Path), file.errorString()));
        }
    }
    return failed;
}

} // namespace

QString TBackupInfo::Contents() const
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QStringList parts;
    for (const TBackupFile& file : Files)
        parts.append(QStringLiteral("%1 (%2)").arg(
            file.Name, brazil.formattedDataSize(file.Size, 1, QLocale::DataSizeTraditionalFormat)));
    return parts.join(QStringLiteral(", "));
}

QString BackupFolder(const QString& aDataFolder)
{
    return TrailingChar(aDataFolder, u'/', true) + QStringLiteral("Backup");
}

TBackupWrite BackupWrite(const TBackupPlace& aPlace)
{
    std::vector<TKeptFile> files = PlaceFiles(aPlace);
    // Only what exists is locked: a player without bets yet has no lock to take in a folder that
    // may not be there.
    QStringList locked;
    if (QFileInfo::exists(files[0].Path))
        locked.append(files[0].Path);
    if (QFileInfo::exists(files[1].Path) || QFileInfo::exists(files[2].Path))
        locked.append(files[1].Path);
    TBackupWrite result;
    if (locked.isEmpty()) {
        result.Problem =
            Fault(TBackupFault::NothingToSave, QStringLiteral("Não há apostas nem concursos para copiar."));
        return result;
    }
    {
        TFileLocks locks;
        if (!locks.Take(locked, result.Problem))
            return result;
        if ((result.Problem = FilesRead(files)))
            return result;
    }
    return ArchiveStore(aPlace, files, QString());
}

bool BackupFilesInUse(const TBackupPlace& aPlace)
{
    const std::vector<TKeptFile> files = PlaceFiles(aPlace);
    for (const TKeptFile& kept : {files[0], files[1]}) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (QLockFile(kept.Path + QStringLiteral(".lock")).getLockInfo(&pid, &host, &application) &&
            pid == QCoreApplication::applicationPid())
            return true;
    }
    return false;
}

std::vector<TBackupInfo> BackupList(const TBackupPlace& aPlace)
{
    std::vector<TBackupInfo> list;
    for (const TArchiveName& name : ArchiveNames(aPlace)) {
        TArchive archive = ArchiveRead(name.Path);
        if (!archive.Info.Damaged && archive.User != aPlace.LoginName)
            Damage(archive, QStringLiteral("é de outro usuário"));
        if (archive.Info.Damaged)
            archive.Info.Made = QDateTime::fromString(name.Stamp, kStampFormat);
        list.push_back(std::move(archive.Info));
    }
    return list;
}

TBackupRestore BackupRestore(const TBackupPlace& aPlace, const QString& aArchive)
{
    TBackupRestore result;
    const TArchive archive = ArchiveRead(aArchive);
    if (archive.Info.Damaged) {
        result.Problem =
            Fault(TBackupFault::Damaged, QStringLiteral("O backup \"%1\" está danificado: %2. Nada foi alterado.")
                                             .arg(Native(aArchive), archive.Info.Damage));
        return result;
    }
    if (archive.User != aPlace.LoginName) {
        result.Problem =
            Fault(TBackupFault::OtherUser, QStringLiteral("O backup \"%1\" é do usuário \"%2\". Nada foi alterado.")
                                               .arg(Native(aArchive), archive.User));
        return result;
    }

    std::vector<TKeptFile> files = PlaceFiles(aPlace);
    TFileLocks locks;
    if (!locks.Take({files[0].Path, files[1].Path}, result.Problem))
        return result;
    if ((result.Problem = FilesRead(files)))
        return result;
    // The files as they are, kept first: whatever the restore does can be undone by restoring it.
    const TBackupWrite before = ArchiveStore(aPlace, files, aArchive);
    if (before.Problem && before.Problem.Reason != TBackupFault::NothingToSave) {
        result.Problem =
            Fault(before.Problem.Reason, QStringLiteral("Não foi possível guardar os arquivos atuais antes de "
                                                        "restaurar: %1 Nada foi alterado.")
                                             .arg(before.Problem.Text));
        return result;
    }
    result.Before = before.FileName;

    const TKeptFile& bets = files[0];
    const TKeptFile& contests = files[1];
    const TKeptFile& facts = files[2];
    std::vector<TChange> changes;
    if (const auto found = archive.Bytes.find(kBets);
        found != archive.Bytes.end() && (!bets.Exists || found->second != bets.Bytes))
        changes.push_back({&bets, found->second});
    if (const auto found = archive.Bytes.find(kContests); found != archive.Bytes.end()) {
        QString damage;
        QByteArray merged = ContestsMerged(contests.Bytes, found->second, result.ContestsAdded, damage);
        if (!merged.isEmpty()) {
            if (!damage.isEmpty() && contests.Exists && !contests.Bytes.isEmpty())
                result.Damage.append(
                    DamagedFileKeep(contests.Path, QStringLiteral("os concursos legíveis"), damage).Log);
            changes.push_back({&contests, std::move(merged)});
        }
    }
    if (const auto found = archive.Bytes.find(kFacts); found != archive.Bytes.end()) {
        TProblem<TFactsFault> damage;
        const TContestFactsMap current = FactsParse(facts.Bytes, &damage);
        TContestFactsMap merged = FactsParse(found->second, nullptr);
        ContestFactsMerge(merged, current);
        const QByteArray text = ContestFactsText(merged);
        if (!merged.empty() && (!facts.Exists || text != ContestFactsText(current))) {
            if (damage)
                result.Damage.append(
                    DamagedFileKeep(facts.Path, QStringLiteral("os prêmios legíveis"), damage.Text).Log);
            result.FactsChanged = true;
            changes.push_back({&facts, text});
        }
    }

    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TKeptFile& now = *changes[i].Now;
        QString error;
        if (Replace(now.Path, changes[i].Bytes, now.Access, &error))
            continue;
        const QString failure =
            QStringLiteral("Não foi possível restaurar o arquivo \"%1\": %2.").arg(Native(now.Path), error);
        const QStringList stuck = ChangesUndo(changes, i);
        if (stuck.isEmpty()) {
            result.Problem =
                Fault(TBackupFault::Replace, failure + QStringLiteral(" Os arquivos ficaram como estavam."));
        } else {
            result.Problem =
                Fault(TBackupFault::RollBack,
                      failure + QStringLiteral(" Não foi possível devolver %1 ao que era; os arquivos como "
                                               "estavam estão guardados no backup \"%2\".")
                                    .arg(stuck.join(QStringLiteral(", ")), Native(result.Before)));
        }
        result.BetsChanged = false;
        result.ContestsAdded = 0;
        result.FactsChanged = false;
        return result;
    }
    result.BetsChanged =
        std::any_of(changes.begin(), changes.end(), [&](const TChange& aChange) { return aChange.Now == &bets; });

    QStringList lines{QStringLiteral("O backup de %1 foi restaurado.").arg(archive.Info.Made.toString(kShownDate))};
    if (result.BetsChanged)
        lines.append(QStringLiteral("Suas apostas voltaram a ser as do backup."));
    else if (archive.Bytes.count(kBets))
        lines.append(QStringLiteral("Suas apostas já eram as do backup."));
    if (result.ContestsAdded > 0)
        lines.append(CountText(result.ContestsAdded, QStringLiteral("concurso do backup foi acrescentado"),
                               QStringLiteral("concursos do backup foram acrescentados")) +
                     QStringLiteral(" à lista; os concursos que já estavam nela ficaram como estavam."));
    else if (archive.Bytes.count(kContests))
        lines.append(QStringLiteral("Todos os concursos do backup já estavam na lista."));
    if (result.FactsChanged)
        lines.append(QStringLiteral("As datas e os prêmios do backup que faltavam foram acrescentados."));
    if (!result.Before.isEmpty())
        lines.append(QStringLiteral("Os arquivos como estavam antes estão no backup \"%1\".")
                         .arg(QFileInfo(result.Before).fileName()));
    result.Message = lines.join(u'\n');
    return result;
}

void SetBackupReplace(TBackupReplace aReplace)
{
    gReplace = std::move(aReplace);
}
