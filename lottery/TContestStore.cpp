#include "lottery/TContestStore.h"

#include "store/InxDocument.h"
#include "store/TManager.h"
#include "util/TextUtils.h"

#include <algorithm>
#include <limits>

namespace {
const QString kSection = QStringLiteral("Concursos");
}

QString ContestsFileName(const QString& aDataFolder)
{
    return TrailingChar(aDataFolder, u'/', true) + QStringLiteral("Concursos.inx");
}

namespace {
const char* const kFields[] = {"Concurso", "Aposta", "Premio", "Ganhadores"};

// A contest is stored with its four keys; a header without one of them (a file cut in its
// middle) is no contest.
bool Complete(const TManager& aStore, const QString& aName)
{
    const TInxDocument* doc = aStore.Document();
    const TInxSection* section = doc ? doc->FindSection(kSection) : nullptr;
    const TInxHeader* header = section ? doc->FindHeader(*section, aName) : nullptr;
    if (!header)
        return false;
    for (const char* field : kFields)
        if (doc->FindKey(*header, QString::fromLatin1(field)) < 0)
            return false;
    return true;
}
} // namespace

int ContestsLoad(TManager& aStore, TContestGrid& aGrid, int* aIncomplete)
{
    int incomplete = 0;
    QStringList names = aStore.GetHeaders(kSection);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                names.end());
    int highest = 0;
    for (const QString& name : std::as_const(names)) {
        if (name.isEmpty())
            continue;
        if (!Complete(aStore, name)) {
            // Not shown, and gone from the store, so that a save does not make it a contest
            // with an empty prize; the copy of the damaged file keeps what it held.
            aStore.RemoveHeader(kSection, name);
            ++incomplete;
            continue;
        }
        TContestRow row;
        row.Number = aStore.ReadStr(kSection, QStringLiteral("Concurso"), QString(), name);
        row.Numbers = aStore.ReadStr(kSection, QStringLiteral("Aposta"), QString(), name);
        row.Value = aStore.ReadStr(kSection, QStringLiteral("Premio"), QString(), name);
        row.Winners = aStore.ReadStr(kSection, QStringLiteral("Ganhadores"), QString(), name);
        aGrid.ContestRowInsert(row);
        int value = 0;
        // A number edited into something that is not a whole number does not count, nor does
        // the largest integer, which has no next one.
        if (TryStrToInt(row.Number, value) && value < std::numeric_limits<int>::max())
            highest = std::max(highest, value);
    }
    if (aIncomplete)
        *aIncomplete = incomplete;
    return highest + 1;
}

TDamageNotice ContestsLoadProblem(const TManager& aStore, int aIncomplete, int aContests)
{
    QString reason = aStore.DamageReason();
    if (reason.isEmpty() && aIncomplete == 0)
        return TDamageNotice();
    if (reason.isEmpty())
        reason = CountText(aIncomplete, QStringLiteral("concurso"), QStringLiteral("concursos")) +
                 QStringLiteral(" sem todos os campos");
    QString recovered = CountText(aContests, QStringLiteral("concurso"), QStringLiteral("concursos"));
    if (aIncomplete > 0)
        recovered += aIncomplete == 1
                         ? QStringLiteral(" (1 concurso incompleto foi deixado de fora)")
                         : QStringLiteral(" (%1 concursos incompletos foram deixados de fora)").arg(aIncomplete);
    return DamagedFileKeep(aStore.FileName(), recovered, reason);
}

void ContestsSave(TManager& aStore, const TContestGrid& aGrid)
{
    for (int r = 0; r < aGrid.RowCount(); ++r) {
        const TContestRow& row = aGrid.Row(r);
        if (row.Number.isEmpty())
            continue;
        aStore.WriteStr(kSection, QStringLiteral("Concurso"), row.Number, ipEnd, row.Number);
        aStore.WriteStr(kSection, QStringLiteral("Aposta"), row.Numbers, ipEnd, row.Number);
        aStore.WriteStr(kSection, QStringLiteral("Premio"), row.Value, ipEnd, row.Number);
        aStore.WriteStr(kSection, QStringLiteral("Ganhadores"), row.Winners, ipEnd, row.Number);
    }
}
