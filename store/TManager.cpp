#include "store/TManager.h"

#include "store/InxDocument.h"
#include "store/InxText.h"
#include "util/Crypt.h"
#include "util/EventPump.h"
#include "util/Exceptions.h"
#include "util/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString kNoneText = QStringLiteral("None");
} // namespace

// ---- TManager -------------------------------------------------------------------------

TManager::TManager(const QString& aFileName, bool aLoad) : FFileName(aFileName)
{
    for (const TStatus flag : {stNoComment, stNoMults, stNoKeys, stNoSections, stNoHeaders, stCreating})
        FStatus.IncStatus(flag);
    try {
        if (aLoad) {
            Load(aFileName);
            FStatus.ExcStatus(stCreating);
        }
    } catch (...) {
        FStatus.IncStatus(stCreationFail);
    }
}

TManager::~TManager()
{
    if (FSaveOnFree) {
        try {
            Save(FFileName);
        } catch (...) {
            // Save records its own failures; nothing may leave a destructor.
        }
    }
}

void TManager::DoProgress(int aProgress, int aMax, const QString& aID)
{
    PumpEvents();
    if (OnProgress)
        OnProgress(aProgress, aMax, aID);
}

TInxDocument& TManager::Doc() const
{
    if (!FDocument)
        throw EInvalidOpException(QStringLiteral("O armazenamento '%1' não tem documento carregado").arg(FFileName));
    return *FDocument;
}

TInxContainer& TManager::Container(const QString& aSection, const QString& aHeader)
{
    // Callers address the same section and header many times in a row (the keys of one record).
    if (FLastContainer && aSection == FLastSection && aHeader == FLastHeader)
        return *FLastContainer;
    TInxSection* section = nullptr;
    TInxContainer& found = FindOrCreateContainer(aSection, aHeader, section);
    FLastSection = aSection;
    FLastSectionPtr = section;
    FLastHeader = aHeader;
    FLastContainer = &found;
    return found;
}

TInxContainer& TManager::FindOrCreateContainer(const QString& aSection, const QString& aHeader,
                                               TInxSection*& aSectionFound)
{
    TInxDocument& doc = Doc();
    bool created = false;
    TInxSection* section = FLastSectionPtr && aSection == FLastSection ? FLastSectionPtr : nullptr;
    if (!section) {
        section = &doc.EnsureSection(aSection, created);
        if (created) {
            section->Reporting = true;
            FStatus.ExcStatus(stNoSections);
        }
    }
    aSectionFound = section;
    if (aHeader == kNoneText)
        return *section;
    TInxHeader& header = doc.EnsureHeader(*section, aHeader, created);
    if (created) {
        header.Reporting = true;
        FStatus.ExcStatus(stNoHeaders);
    }
    return header;
}

void TManager::Load(const QString& aFileName)
{
    try {
        if (aFileName != FFileName && aFileName != u"Self") {
            Save(FFileName);
            FFileName = aFileName;
        }
        FLastContainer = nullptr;
        FLastSectionPtr = nullptr;
        FLoadFailed = false;
        FErrorString.clear();
        FDamageReason.clear();
        FDocument = std::make_unique<TInxDocument>();
        // Taken before the read: a file replaced meanwhile then counts as changed, never the reverse.
        FDiskStamp = DiskStamp(FFileName);
        FStamped = true;
        QFile file(FFileName);
        if (!file.exists())
            return;
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(file.errorString());
        // Mapped when the system allows it: a large file is then read in place, not copied.
        QByteArray copy;
        QByteArrayView bytes;
        const qint64 size = file.size();
        if (uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
            bytes = QByteArrayView(mapped, size);
        } else {
            copy = file.readAll();
            if (file.error() != QFileDevice::NoError)
                throw EInOutError(file.errorString());
            bytes = copy;
        }
        FLastFileSize = bytes.size();
        if (bytes.isEmpty()) {
            PumpEvents();
            return;
        }
        const TInxReadResult read = InxRead(bytes, *FDocument, Progress());
        if (read.Empty)
            return;
        FDamageReason = read.Damage;
        FStatus.IncStatus(stFileLoaded);
    } catch (const std::exception& e) {
        LoadFailed(QString::fromUtf8(e.what()));
    } catch (...) {
        LoadFailed(QStringLiteral("erro desconhecido"));
    }
}

void TManager::LoadFailed(const QString& aReason)
{
    FLoadFailed = true;
    FLoadError = aReason;
    FErrorString = aReason;
    FStatus.IncStatus(stFileLoadFail);
}

TInxProgress TManager::Progress()
{
    TInxProgress progress;
    progress.Step = [this](int aProgress, int aMax, const QString& aID) { DoProgress(aProgress, aMax, aID); };
    progress.Pump = PumpEvents;
    progress.Listening = bool(OnProgress);
    return progress;
}

void TManager::Save(const QString& aFileName)
{
    Q_UNUSED(aFileName); // the store always writes its own file
    const auto failed = [this](const QString& aReason) {
        FErrorString = aReason;
        FStatus.IncStatus(stFileSaveFail);
    };
    try {
        if (FLoadFailed)
            return failed(QStringLiteral("o arquivo não pôde ser lido (%1); gravar sobre ele perderia o que ele guarda")
                              .arg(FLoadError));
        if (!FDocument || !FDocument->HasSections())
            return failed(QStringLiteral("não há nada para gravar"));
        const QByteArray bytes = InxBuild(*FDocument, FLastFileSize, Progress());
        FLastFileSize = bytes.size();
        QString error;
        if (!WriteFileAtomic(FFileName, bytes, &error, FFileAccess))
            return failed(error);
        FDiskStamp = DiskStamp(FFileName);
        FStamped = true;
        FErrorString.clear();
        FStatus.IncStatus(stFileSaved);
    } catch (const std::exception& e) {
        failed(QString::fromUtf8(e.what()));
    } catch (...) {
        failed(QStringLiteral("erro desconhecido"));
    }
}

TManager::TDiskStamp TManager::DiskStamp(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    TDiskStamp stamp;
    stamp.Exists = info.exists();
    if (stamp.Exists) {
        stamp.Size = info.size();
        stamp.Modified = info.lastModified().toMSecsSinceEpoch();
    }
    return stamp;
}

bool TManager::FileChanged() const
{
    return !FStamped || DiskStamp(FFileName) != FDiskStamp;
}

void TManager::Clear()
{
    FLastContainer = nullptr;
    FLastSectionPtr = nullptr;
    FStatus.IncStatus(stCleaned);
    FDamageReason.clear();
    FDocument = std::make_unique<TInxDocument>();
}

QStringList TManager::GetSections() const
{
    QStringList names;
    if (!FDocument)
        return names;
    for (const auto& section : FDocument->Sections())
        if (!section->Removed)
            names.append(section->Name);
    return names;
}

QStringList TManager::GetHeaders(const QString& aSection) const
{
    QStringList names;
    if (!FDocument)
        return names;
    for (const auto& section : FDocument->Sections()) {
        if (section->Removed || section->Name != aSection)
            continue;
        for (const auto& header : section->Headers)
            if (!header->Removed)
                names.append(header->Name);
        break;
    }
    return names;
}

// ---- keys -----------------------------------------------------------------------------

const TInxKey& TManager::KeyForRead(const QString& aSection, const QString& aKey, const QString& aHeader,
                                    const TInxKey& aDefault)
{
    TInxContainer& container = Container(aSection, aHeader);
    FStatus.ExcStatus(stNoKeys);
    const int index = Doc().FindKey(container, aKey);
    if (index >= 0)
        return container.Keys[index];
    TInxKey& key = Doc().AddKey(container, aKey);
    InxKeyConvert(aDefault, aDefault.Type, key);
    return key;
}

void TManager::SetKey(const QString& aSection, const QString& aKey, const QString& aHeader, const TInxKey& aValue)
{
    TInxContainer& container = Container(aSection, aHeader);
    const int index = Doc().FindKey(container, aKey);
    if (index < 0) {
        TInxKey& key = Doc().AddKey(container, aKey);
        InxKeyConvert(aValue, aValue.Type, key);
        return;
    }
    // An existing key keeps its own type; a value with no form in that type changes nothing.
    TInxKey& key = container.Keys[index];
    InxKeyConvert(aValue, key.Type, key);
}

namespace {
TInxKey MakeKey(TKeyType aType)
{
    TInxKey key;
    key.Type = aType;
    return key;
}

[[noreturn]] void ThrowConvert(const TInxKey& aKey, const char* aTypeName)
{
    throw EConvertError(
        QStringLiteral("'%1' não é um valor %2 válido").arg(InxKeyText(aKey), QString::fromLatin1(aTypeName)));
}
} // namespace

QString TManager::ReadStr(const QString& aSection, const QString& aKey, const QString& aDefault, const QString& aHeader,
                          TInsPos aRPos)
{
    Q_UNUSED(aRPos); // files list elements in creation order whatever the placement
    TInxKey value = MakeKey(kStr);
    value.Str = aDefault;
    return InxKeyText(KeyForRead(aSection, aKey, aHeader, value));
}

bool TManager::ReadBool(const QString& aSection, const QString& aKey, bool aDefault, const QString& aHeader,
                        TInsPos aRPos)
{
    Q_UNUSED(aRPos);
    TInxKey value = MakeKey(kBool);
    value.Bool = aDefault;
    const TInxKey& key = KeyForRead(aSection, aKey, aHeader, value);
    TInxKey result;
    if (!InxKeyConvert(key, kBool, result))
        ThrowConvert(key, "booleano");
    return result.Bool;
}

int TManager::ReadInt(const QString& aSection, const QString& aKey, int aDefault, const QString& aHeader, TInsPos aRPos)
{
    Q_UNUSED(aRPos);
    TInxKey value = MakeKey(kInt);
    value.Int = aDefault;
    const TInxKey& key = KeyForRead(aSection, aKey, aHeader, value);
    TInxKey result;
    if (!InxKeyConvert(key, kInt, result))
        ThrowConvert(key, "inteiro");
    return result.Int;
}

double TManager::ReadReal(const QString& aSection, const QString& aKey, double aDefault, const QString& aHeader,
                          TInsPos aRPos)
{
    Q_UNUSED(aRPos);
    TInxKey value = MakeKey(kReal);
    value.Real = aDefault;
    const TInxKey& key = KeyForRead(aSection, aKey, aHeader, value);
    TInxKey result;
    if (!InxKeyConvert(key, kReal, result))
        ThrowConvert(key, "real");
    return result.Real;
}

bool TManager::WriteStr(const QString& aSection, const QString& aKey, const QString& aValue, TInsPos aRPos,
                        const QString& aHeader)
{
    Q_UNUSED(aRPos);
    try {
        TInxKey value = MakeKey(kStr);
        value.Str = aValue;
        SetKey(aSection, aKey, aHeader, value);
        return true;
    } catch (...) {
        return false;
    }
}

bool TManager::WriteBool(const QString& aSection, const QString& aKey, bool aValue, TInsPos aRPos,
                         const QString& aHeader)
{
    Q_UNUSED(aRPos);
    try {
        TInxKey value = MakeKey(kBool);
        value.Bool = aValue;
        SetKey(aSection, aKey, aHeader, value);
        return true;
    } catch (...) {
        return false;
    }
}

bool TManager::WriteInt(const QString& aSection, const QString& aKey, int aValue, TInsPos aRPos, const QString& aHeader)
{
    Q_UNUSED(aRPos);
    try {
        TInxKey value = MakeKey(kInt);
        value.Int = aValue;
        SetKey(aSection, aKey, aHeader, value);
        return true;
    } catch (...) {
        return false;
    }
}

bool TManager::WriteReal(const QString& aSection, const QString& aKey, double aValue, TInsPos aRPos,
                         const QString& aHeader)
{
    Q_UNUSED(aRPos);
    try {
        TInxKey value = MakeKey(kReal);
        value.Real = aValue;
        SetKey(aSection, aKey, aHeader, value);
        return true;
    } catch (...) {
        return false;
    }
}

// ---- mults and comments ---------------------------------------------------------------

bool TManager::ReadMult(QStringList& aContent, const QString& aMult, const QString& aSection, const QString& aHeader,
                        TInsPos aRPos, bool Encripted, const QString& aAddKey)
{
    Q_UNUSED(aRPos);
    TInxContainer& container = Container(aSection, aHeader);
    const int index = Doc().FindMult(container, aMult);
    if (index < 0) {
        Doc().AddMult(container, aMult).Lines = aContent;
    } else {
        const QStringList& lines = container.Mults[index].Lines;
        if (Encripted) {
            // Deciphered whole first, so that a line that is not cipher text leaves aContent as it was.
            QStringList plain;
            plain.reserve(lines.size());
            const QString decipher = QStringLiteral("D");
            for (const QString& line : lines)
                plain.append(Crypt(decipher, line, aAddKey));
            aContent.append(plain);
        } else {
            aContent.append(lines);
        }
    }
    FStatus.ExcStatus(stNoMults);
    return true;
}

bool TManager::WriteMult(const QStringList& aContent, const QString& aMult, const QString& aSection,
                         const QString& aHeader, TInsPos aRPos, bool Encripted, const QString& aAddKey)
{
    Q_UNUSED(aRPos);
    try {
        QStringList lines;
        if (Encripted) {
            lines.reserve(aContent.size());
            const QString encipher = QStringLiteral("C");
            for (const QString& line : aContent)
                lines.append(Crypt(encipher, line, aAddKey));
        } else {
            lines = aContent;
        }
        TInxContainer& container = Container(aSection, aHeader);
        const int index = Doc().FindMult(container, aMult);
        if (index < 0) {
            TInxBlock& mult = Doc().AddMult(container, aMult);
            mult.Lines = std::move(lines);
            mult.Reporting = true;
        } else {
            TInxBlock& mult = container.Mults[index];
            if (mult.Reporting && OnProgress) {
                const QString deleting = QStringLiteral("Deleting");
                for (int i = int(mult.Lines.size()) - 1; i >= 0; --i)
                    DoProgress(i, int(mult.Lines.size()) - 1, deleting);
                for (int i = int(lines.size()) - 1; i >= 0; --i)
                    DoProgress(i, int(lines.size()) - 1, QStringLiteral("Updating -> ") + lines[i]);
            }
            mult.Lines = std::move(lines);
            mult.Reporting = true;
        }
        FStatus.ExcStatus(stNoMults);
        return true;
    } catch (...) {
        return false;
    }
}

bool TManager::AddInMult(const QStringList& aContent, const QString& aMult, const QString& aSection,
                         const QString& aHeader, TMultSite aSite)
{
    TInxContainer& container = Container(aSection, aHeader);
    const int index = Doc().FindMult(container, aMult);
    // Adding to a mult that does not exist, or at a caller-given line, is refused.
    if (index < 0 || aSite == msSpecific)
        return false;
    QStringList& lines = container.Mults[index].Lines;
    const qsizetype at = aSite == msBegin ? 0 : aSite == msMidle ? lines.size() / 2 : lines.size();
    for (qsizetype i = 0; i < aContent.size(); ++i)
        lines.insert(at + i, aContent[i]);
    return true;
}

bool TManager::ReadComment(QStringList& aContent, const QString& aMult, const QString& aSection, const QString& aHeader)
{
    TInxContainer& container = Container(aSection, aHeader);
    if (container.HasComment) {
        aContent = container.Comment.Lines;
    } else {
        container.HasComment = true;
        container.Comment.Name = aMult;
        container.Comment.Lines = aContent;
    }
    container.Comment.Reporting = true;
    FStatus.ExcStatus(stNoComment);
    return true;
}

bool TManager::WriteComment(const QStringList& aContent, const QString& aMult, const QString& aSection,
                            const QString& aHeader)
{
    TInxContainer& container = Container(aSection, aHeader);
    if (container.HasComment) {
        if (container.Comment.Reporting && OnProgress) {
            const int oldCount = int(container.Comment.Lines.size());
            for (int i = oldCount - 1; i >= 0; --i)
                DoProgress(i, oldCount - 1, QStringLiteral("Deleting"));
            for (int i = int(aContent.size()) - 1; i >= 0; --i)
                DoProgress(i, int(aContent.size()) - 1, QStringLiteral("Updating -> ") + aContent[i]);
        }
        container.Comment.Lines = aContent;
    } else {
        container.HasComment = true;
        container.Comment.Name = aMult;
        container.Comment.Lines = aContent;
    }
    container.Comment.Reporting = true;
    FStatus.ExcStatus(stNoComment);
    return true;
}

// ---- removal --------------------------------------------------------------------------

bool TManager::RemoveHeader(const QString& aSection, const QString& aHeader, TInsPos aRPos)
{
    Q_UNUSED(aRPos);
    TInxDocument& doc = Doc();
    FLastContainer = nullptr;
    FLastSectionPtr = nullptr;
    if (TInxSection* section = doc.FindSection(aSection)) {
        if (TInxHeader* header = doc.FindHeader(*section, aHeader))
            doc.RemoveHeader(*section, *header);
    }
    return true;
}

bool TManager::RemoveSection(const QString& aSection)
{
    TInxDocument& doc = Doc();
    TInxSection* section = doc.FindSection(aSection);
    if (!section)
        return false;
    FLastContainer = nullptr;
    FLastSectionPtr = nullptr;
    doc.RemoveSection(*section);
    return true;
}
