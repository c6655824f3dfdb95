#include "lottery/OneButtonRules.h"

#include "lottery/CheckRules.h"
#include "lottery/PrizeRun.h"
#include "lottery/TContestStore.h"
#include "store/TManager.h"
#include "util/TextUtils.h"

#include <QFileInfo>

namespace {

constexpr int kBrasiliaOffset = -3 * 60 * 60;
constexpr int kResultsHour = 20;

bool DrawDay(const QDate& aDate)
{
    const int day = aDate.dayOfWeek();
    return day == Qt::Tuesday || day == Qt::Thursday || day == Qt::Saturday;
}

} // namespace

bool DrawSince(const QDate& aLastDraw, const QDateTime& aNow)
{
    if (!aLastDraw.isValid() || !aNow.isValid())
        return false;
    const QDateTime brasilia = aNow.toOffsetFromUtc(kBrasiliaOffset);
    const QDate today = brasilia.date();
    // The last draw day whose results are out: today after 20:00, else an earlier day.
    QDate day = brasilia.time().hour() >= kResultsHour ? today : today.addDays(-1);
    // A draw day comes at least every third day, so a few steps back find one.
    while (!DrawDay(day))
        day = day.addDays(-1);
    return day > aLastDraw;
}

TNewestDraw NewestDraw(const QString& aDataFolder)
{
    TNewestDraw newest;
    const QString contestsFile = ContestsFileName(aDataFolder);
    if (!QFileInfo::exists(contestsFile)) {
        newest.Why = QStringLiteral("não há concursos cadastrados");
        return newest;
    }
    {
        TManager store(contestsFile, true);
        store.setiSaveOnFree(false);
        for (const QString& header : store.GetHeaders(QStringLiteral("Concursos"))) {
            int number = 0;
            if (TryStrToInt(header.trimmed(), number))
                newest.Contest = std::max(newest.Contest, number);
        }
    }
    if (newest.Contest == 0) {
        newest.Why = QStringLiteral("não há concursos cadastrados");
        return newest;
    }
    TProblem<TFactsFault> problem;
    const TContestFactsMap facts = ContestFactsRead(ContestFactsFileName(aDataFolder), &problem);
    const auto found = facts.find(newest.Contest);
    if (found != facts.end() && found->second.Date.isValid()) {
        newest.Date = found->second.Date;
        return newest;
    }
    newest.Why =
        QStringLiteral("a data do sorteio do concurso %1, o mais novo cadastrado, não é conhecida").arg(newest.Contest);
    if (problem)
        newest.Why += QStringLiteral(" (%1)").arg(problem.Text);
    return newest;
}

std::optional<TBestResult> BestResult(const std::vector<TCheckedBet>& aBets, const TContestFactsMap& aFacts)
{
    std::optional<TBestResult> best;
    for (const TCheckedBet& bet : aBets) {
        if (bet.Hits <= 0)
            continue;
        TBestResult candidate{bet.Contest, bet.Bet, bet.Hits, std::nullopt};
        TPrizeBet prizeBet;
        if (PrizeBetFrom(bet.Bet, prizeBet)) {
            const auto facts = aFacts.find(bet.Contest);
            candidate.Prize =
                BetPrize(PrizeCounts(prizeBet.Numbers, bet.Hits), facts == aFacts.end() ? nullptr : &facts->second);
        }
        const auto better = [&] {
            if (!best || candidate.Hits != best->Hits)
                return !best || candidate.Hits > best->Hits;
            const TCents mine = candidate.Prize.value_or(-1);
            const TCents theirs = best->Prize.value_or(-1);
            if (mine != theirs)
                return mine > theirs;
            return candidate.Contest > best->Contest;
        };
        if (better())
            best = std::move(candidate);
    }
    return best;
}

QString BestResultText(const std::optional<TBestResult>& aBest)
{
    if (!aBest)
        return QStringLiteral("Nenhum acerto nos concursos conferidos.");
    QString text =
        QStringLiteral("Melhor resultado: %1 no concurso %2").arg(LevelName(aBest->Hits)).arg(aBest->Contest);
    // Below the Quadra nothing is paid: a prize of nothing is not worth telling.
    if (aBest->Prize && *aBest->Prize > 0)
        text += QStringLiteral(". Prêmio: %1").arg(CentsShown(*aBest->Prize));
    return text;
}
