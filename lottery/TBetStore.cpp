#include "lottery/TBetStore.h"

#include "store/DataFileLock.h"
#include "store/InxDamage.h"
#include "store/InxDocument.h"
#include "store/TManager.h"
#include "util/Exceptions.h"
#include "util/TextUtils.h"

namespace {

const QString kApostas = QStringLiteral("Apostas");
const QString kSelecionados = QStringLiteral("Selecionados");
const QString kGrupoSel = QStringLiteral("GrupoSel");

std::unique_ptr<TManager> StoreOpen(const QString& aFileName)
{
    auto store = std::make_unique<TManager>(aFileName, true);
    store->SetFileAccess(TFileAccess::OwnerOnly); // a player's bets are his own
    // Every change is saved when it is made; a store that was only read leaves the file as it is.
    store->setiSaveOnFree(false);
    return store;
}

// What a damaged file still gave: its groups and their bets.
QString Recovered(const TManager& aStore, const QString& aSection)
{
    qsizetype groups = 0;
    qsizetype bets = 0;
    if (const TInxSection* section = aStore.Document()->FindSection(aSection)) {
        for (const auto& header : section->Headers) {
            if (header->Removed)
                continue;
            ++groups;
            const int mult = aStore.Document()->FindMult(*header, kApostas);
            if (mult >= 0)
                bets += header->Mults[mult].Lines.size();
        }
    }
    return CountText(groups, QStringLiteral("grupo"), QStringLiteral("grupos")) + QStringLiteral(" com ") +
           CountText(bets, QStringLiteral("aposta"), QStringLiteral("apostas"));
}

} // namespace

TBetStore::TBetStore(const QString& aUserFolder, const QString& aLoginName)
    : FFileName(TrailingChar(aUserFolder, u'/', true) + QStringLiteral("Apostas.inx")), FAddKey(FirstWord(aLoginName)),
      FApostas(StoreOpen(FFileName))
{
    if (!FApostas->DamageReason().isEmpty())
        FDamage = DamagedFileKeep(FFileName, Recovered(*FApostas, Section()), FApostas->DamageReason());
}

TBetStore::~TBetStore() = default;

QString TBetStore::LoadProblem() const
{
    if (!FApostas->Status().HasStatus(stFileLoadFail))
        return FDamage.Message;
    return QStringLiteral("Não foi possível ler o arquivo \"%1\" (%2); ele não será alterado.")
        .arg(FFileName, FApostas->ErrorString());
}

QString TBetStore::LoadProblemLog() const
{
    return FDamage.Log.isEmpty() ? LoadProblem() : FDamage.Log;
}

QStringList TBetStore::Groups() const
{
    return FApostas->GetHeaders(Section());
}

QString TBetStore::GroupFind(const QString& aName) const
{
    for (const QString& group : Groups())
        if (SameTextAscii(group, aName))
            return group;
    return QString();
}

QStringList TBetStore::Bets(const QString& aGroup)
{
    QStringList bets;
    if (GroupFind(aGroup).isEmpty())
        return bets;
    FApostas->ReadMult(bets, kApostas, Section(), aGroup, ipEnd, true, FAddKey);
    return bets;
}

TGroupStore TBetStore::GroupStore(const QString& aName, const QStringList& aLines)
{
    const QString problem = GroupNameProblem(aName);
    if (!problem.isEmpty())
        throw Exception(problem);
    TBetLines lines = BetLinesCheck(aLines);
    TGroupStore result;
    result.Stored = int(lines.Accepted.size());
    result.Rejected = std::move(lines.Rejected);
    // A text whose every line is refused changes no group.
    result.Written = result.Stored > 0 || result.Rejected.empty();
    const QString existing = GroupFind(aName);
    if (result.Written)
        BetsWrite(aName, lines.Accepted);
    // Found in the file as written: a group of that name another writer stored keeps its spelling.
    const QString found = GroupFind(aName);
    result.Name = found.isEmpty() ? aName : found;

    if (!result.Written)
        result.Message =
            existing.isEmpty()
                ? QStringLiteral("Grupo \"%1\" não foi gravado: nenhuma linha é uma aposta.").arg(result.Name)
                : QStringLiteral("Grupo \"%1\" não foi alterado: nenhuma linha é uma aposta.").arg(result.Name);
    else if (result.Stored == 1)
        result.Message = QStringLiteral("Grupo \"%1\" gravado com 1 aposta.").arg(result.Name);
    else
        result.Message = QStringLiteral("Grupo \"%1\" gravado com %2 apostas.").arg(result.Name).arg(result.Stored);
    if (!result.Rejected.empty()) {
        result.Message += result.Rejected.size() == 1
                              ? QStringLiteral(" 1 linha foi recusada:")
                              : QStringLiteral(" %1 linhas foram recusadas:").arg(result.Rejected.size());
        for (const QString& line : BetRejectionLines(result.Rejected))
            result.Message += QStringLiteral("\n") + line;
    }
    return result;
}

void TBetStore::BetsWrite(const QString& aGroup, const QStringList& aBets)
{
    StoreChange([&](TManager& aStore) { aStore.WriteMult(aBets, kApostas, Section(), aGroup, ipEnd, true, FAddKey); });
}

void TBetStore::GroupsRemove(const QStringList& aNames)
{
    StoreChange([&](TManager& aStore) {
        for (const QString& name : aNames)
            aStore.RemoveHeader(Section(), name, ipEnd);
    });
}

QStringList TBetStore::MarksRead()
{
    QStringList marks;
    FApostas->ReadMult(marks, kGrupoSel, MarksSection(), kSelecionados, ipEnd, false, QString());
    return marks;
}

void TBetStore::MarksSave(const QStringList& aNames)
{
    StoreChange([&](TManager& aStore) {
        aStore.WriteMult(aNames, kGrupoSel, MarksSection(), kSelecionados, ipEnd, false, QString());
    });
}

void TBetStore::StoreSave()
{
    // A store without sections writes nothing and reports that as a failed save; the file
    // then has nothing to lose.
    if (FApostas->GetSections().isEmpty())
        return;
    FApostas->Save(FFileName);
    if (FApostas->Status().HasStatus(stFileSaveFail))
        throw EInOutError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2); as alterações não foram salvas.")
                .arg(FFileName, FApostas->ErrorString()));
}

void TBetStore::StoreChange(const std::function<void(TManager&)>& aChange)
{
    const TDataFileLock lock(FFileName);
    if (!lock.Locked())
        throw EInOutError(lock.Problem());
    // Another window or program wrote the file since this store read it: the change goes into
    // the file as it is now, so that what the other one stored stays.
    if (FApostas->FileChanged()) {
        auto fresh = StoreOpen(FFileName);
        if (!fresh->DamageReason().isEmpty()) // kept as it was before this change writes over it
            DamagedFileKeep(FFileName, Recovered(*fresh, Section()), fresh->DamageReason());
        FApostas = std::move(fresh);
    }
    aChange(*FApostas);
    try {
        StoreSave();
    } catch (const EInOutError&) {
        // A change the file did not take is dropped: the store holds what the file holds, so
        // that a later save cannot write a change the user was told had not been saved.
        StoreReload();
        throw;
    }
    FDamage = TDamageNotice(); // the file was written whole
}

void TBetStore::StoreReload()
{
    // The next store is read before the current one goes, so that a store is always there.
    std::unique_ptr<TManager> reopened = StoreOpen(FFileName);
    FApostas = std::move(reopened);
}
