/*
 * Scores groups of bets against contests. PrizeBetFrom turns a bet's text into a mask of its
 * numbers. PrizeRun walks groups, contests and bets, summing cost and prizes with Add, which keeps
 * any unknown amount unknown, and reports each bet that hits four or more numbers. The Shown
 * functions render a summary, using the known prizes as a floor when some are unknown.
 */
#include "lottery/PrizeRun.h"

#include "lottery/BetRules.h"
#include "lottery/CheckRules.h"

#include <bit>

bool PrizeBetFrom(const QString& aBet, TPrizeBet& aPrizeBet)
{
    std::uint64_t mask = 0;
    if (!BetProblem(aBet).isEmpty() || !NumberMask(aBet, mask))
        return false;
    // Numbers is the count of set bits, one per chosen number.
    aPrizeBet = {mask, std::popcount(mask)};
    return true;
}

QString PrizeBetText(std::uint64_t aMask)
{
    QStringList numbers;
    // Bit n stands for number n, so bit 0 is never read.
    for (int number = 1; number <= 60; ++number)
        if (aMask & (std::uint64_t(1) << number))
            numbers.append(QStringLiteral("%1").arg(number, 2, 10, QChar(u'0')));
    return numbers.join(u';');
}

namespace {

void Add(std::optional<TCents>& aSum, const std::optional<TCents>& aValue)
{
    // Unknown is sticky: once one term is unknown the sum stays unknown, even if later terms are
    // known.
    if (aSum && aValue)
        *aSum += *aValue;
    else
        aSum.reset();
}

} // namespace

std::vector<TPrizeSummary> PrizeRun(const std::vector<TPrizeGroup>& aGroups,
                                    const std::vector<TPrizeContest>& aContests, const TPriceTable& aPrices,
                                    const std::function<void(const TPrizeHit&)>& aHit)
{
    // One summary per group plus the total, kept last.
    std::vector<TPrizeSummary> summaries(aGroups.size() + 1);
    TPrizeSummary& total = summaries.back();
    total.Spent = 0;
    total.Won = 0;
    total.Contests = qint64(aContests.size());
    // The price of each contest's six-number bet, looked up once.
    std::vector<std::optional<TCents>> prices;
    prices.reserve(aContests.size());
    for (const TPrizeContest& contest : aContests)
        prices.push_back(contest.Facts ? aPrices.PriceAt(contest.Facts->Date) : std::nullopt);

    for (std::size_t g = 0; g < aGroups.size(); ++g) {
        const TPrizeGroup& group = aGroups[g];
        TPrizeSummary& summary = summaries[g];
        summary.Bets = qint64(group.Bets.size());
        summary.Contests = qint64(aContests.size());
        summary.Spent = 0;
        summary.Won = 0;
        // Six-number bets in the group: what it costs in a contest is that times the price.
        qint64 simpleBets = 0;
        for (const TPrizeBet& bet : group.Bets)
            simpleBets += Choose(bet.Numbers, 6);
        for (std::size_t c = 0; c < aContests.size(); ++c) {
            const TPrizeContest& contest = aContests[c];
            std::optional<TCents> cost;
            // A group holding no six-number bet costs a known zero even where the price is
            // unknown.
            if (simpleBets == 0)
                cost = 0;
            else if (prices[c])
                cost = simpleBets * *prices[c];
            Add(summary.Spent, cost);
            for (std::size_t b = 0; b < group.Bets.size(); ++b) {
                const TPrizeBet& bet = group.Bets[b];
                const int hits = std::popcount(contest.Mask & bet.Mask);
                // Fewer than four hits reach no level.
                if (hits < 4)
                    continue;
                TPrizeHit hit{int(g), int(b), int(c), hits, PrizeCounts(bet.Numbers, hits), {}};
                hit.Prize = BetPrize(hit.Counts, contest.Facts);
                Add(summary.Won, hit.Prize);
                // WonKnown grows only with known prizes; each unknown one is counted instead.
                if (hit.Prize)
                    summary.WonKnown += *hit.Prize;
                else
                    ++summary.UnknownPrizes;
                if (aHit)
                    aHit(hit);
            }
        }
        total.Bets += summary.Bets;
        // A group with an unknown cost or prize makes the total's unknown too.
        Add(total.Spent, summary.Spent);
        Add(total.Won, summary.Won);
        total.WonKnown += summary.WonKnown;
        total.UnknownPrizes += summary.UnknownPrizes;
    }
    return summaries;
}

namespace {

QString AtLeast(TCents aKnown)
{
    return QStringLiteral("ao menos %1").arg(CentsShown(aKnown));
}

} // namespace

QString PrizeShown(const std::optional<TCents>& aPrize)
{
    return aPrize ? CentsShown(*aPrize) : QStringLiteral("desconhecido");
}

QString PrizeSpentShown(const TPrizeSummary& aSummary)
{
    return PrizeShown(aSummary.Spent);
}

QString PrizeWonShown(const TPrizeSummary& aSummary)
{
    return aSummary.Won ? CentsShown(*aSummary.Won) : AtLeast(aSummary.WonKnown);
}

QString PrizeBalanceShown(const TPrizeSummary& aSummary)
{
    // An unknown cost makes the balance unknown even when every prize is known.
    if (!aSummary.Spent)
        return PrizeShown(std::nullopt);
    // With prizes known only up to R$ 782,39 and R$ 60,00 spent, this shows "ao menos R$ 722,39".
    return aSummary.Won ? CentsShown(*aSummary.Won - *aSummary.Spent) : AtLeast(aSummary.WonKnown - *aSummary.Spent);
}
