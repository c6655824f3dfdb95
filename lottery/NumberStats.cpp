#include "lottery/NumberStats.h"

#include "lottery/BetRules.h"
#include "lottery/CheckRules.h"
#include "util/TextUtils.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>

std::vector<TStatsContest> StatsContestsFrom(const std::vector<TContestRow>& aRows, const TContestFactsMap& aFacts)
{
    std::vector<TStatsContest> contests;
    contests.reserve(aRows.size());
    for (const TContestRow& row : aRows) {
        TStatsContest contest;
        if (!TryStrToInt(row.Number, contest.Number) || !NumberMask(row.Numbers, contest.Mask) ||
            std::popcount(contest.Mask) != 6)
            continue;
        if (const auto facts = aFacts.find(contest.Number); facts != aFacts.end())
            contest.Date = facts->second.Date;
        contests.push_back(contest);
    }
    std::stable_sort(contests.begin(), contests.end(),
                     [](const TStatsContest& a, const TStatsContest& b) { return a.Number < b.Number; });
    return contests;
}

std::vector<TStatsContest> StatsRangeSelect(const std::vector<TStatsContest>& aContests, const TStatsRange& aRange)
{
    switch (aRange.Kind) {
    case TStatsRangeKind::All:
        return aContests;
    case TStatsRangeKind::Last: {
        const std::size_t count = std::min(aContests.size(), std::size_t(std::max(0, aRange.Last)));
        return {aContests.end() - std::ptrdiff_t(count), aContests.end()};
    }
    case TStatsRangeKind::Numbers: {
        std::vector<TStatsContest> selected;
        for (const TStatsContest& contest : aContests)
            if (contest.Number >= aRange.From && contest.Number <= aRange.To)
                selected.push_back(contest);
        return selected;
    }
    case TStatsRangeKind::Dates: {
        std::vector<TStatsContest> selected;
        for (const TStatsContest& contest : aContests)
            if (contest.Date.isValid() && contest.Date >= aRange.DateFrom && contest.Date <= aRange.DateTo)
                selected.push_back(contest);
        return selected;
    }
    }
    return {};
}

std::vector<int> TNumberStats::Extremes(bool aMost) const
{
    std::vector<int> numbers;
    if (Contests == 0)
        return numbers;
    const auto [least, most] = std::minmax_element(
        Numbers.begin(), Numbers.end(), [](const TNumberStat& a, const TNumberStat& b) { return a.Times < b.Times; });
    const int times = aMost ? most->Times : least->Times;
    for (const TNumberStat& stat : Numbers)
        if (stat.Times == times)
            numbers.push_back(stat.Number);
    return numbers;
}

TNumberStats NumberStatsOf(const std::vector<TStatsContest>& aContests, int aTopPairs)
{
    TNumberStats stats;
    const int count = int(aContests.size());
    stats.Contests = count;
    // The index of the last contest that drew each number so far; -1: none yet. A run without the
    // number ends at each draw of it, and the last run at the end of the range.
    std::array<int, kStatsNumbers + 1> last;
    last.fill(-1);
    std::array<int, kStatsNumbers + 1> longest{};
    // Pair counts by the two numbers' bits, the lower number first.
    std::array<std::array<int, kStatsNumbers + 1>, kStatsNumbers + 1> pairs{};
    for (int i = 0; i < count; ++i) {
        const std::uint64_t mask = aContests[std::size_t(i)].Mask;
        std::array<int, 6> drawn{};
        int drawnCount = 0;
        int evens = 0;
        int sum = 0;
        for (std::uint64_t rest = mask; rest != 0 && drawnCount < 6; rest &= rest - 1) {
            const int number = std::countr_zero(rest);
            drawn[std::size_t(drawnCount++)] = number;
            longest[std::size_t(number)] = std::max(longest[std::size_t(number)], i - last[std::size_t(number)] - 1);
            last[std::size_t(number)] = i;
            ++stats.Numbers[std::size_t(number - 1)].Times;
            evens += number % 2 == 0 ? 1 : 0;
            sum += number;
        }
        for (int a = 0; a < drawnCount; ++a)
            for (int b = a + 1; b < drawnCount; ++b)
                ++pairs[std::size_t(drawn[std::size_t(a)])][std::size_t(drawn[std::size_t(b)])];
        ++stats.Evens[std::size_t(evens)];
        const int bin = std::clamp((sum - kSumLowest) / kSumBinWidth, 0, kSumBins - 1);
        ++stats.Sums[std::size_t(bin)];
    }
    for (int number = 1; number <= kStatsNumbers; ++number) {
        TNumberStat& stat = stats.Numbers[std::size_t(number - 1)];
        stat.Number = number;
        stat.Delay = count - 1 - last[std::size_t(number)];
        stat.LongestDelay = std::max(longest[std::size_t(number)], stat.Delay);
    }
    for (int first = 1; first <= kStatsNumbers; ++first)
        for (int second = first + 1; second <= kStatsNumbers; ++second)
            if (const int times = pairs[std::size_t(first)][std::size_t(second)]; times > 0)
                stats.Pairs.push_back({first, second, times});
    const std::size_t top = std::min(stats.Pairs.size(), std::size_t(std::max(0, aTopPairs)));
    // Equal counts keep a fixed order, the lower pair first, so the list reads the same every time.
    std::partial_sort(stats.Pairs.begin(), stats.Pairs.begin() + std::ptrdiff_t(top), stats.Pairs.end(),
                      [](const TPairStat& a, const TPairStat& b) {
                          if (a.Times != b.Times)
                              return a.Times > b.Times;
                          return a.First != b.First ? a.First < b.First : a.Second < b.Second;
                      });
    stats.Pairs.resize(top);
    return stats;
}

QString SumBinLabel(int aBin)
{
    const int low = kSumLowest + aBin * kSumBinWidth;
    const int high = std::min(low + kSumBinWidth - 1, kSumHighest);
    return QStringLiteral("%1–%2").arg(low).arg(high);
}

QByteArray NumberStatsCsv(const TNumberStats& aStats)
{
    QByteArray csv = "numero,vezes,atraso,maior_atraso\n";
    for (const TNumberStat& stat : aStats.Numbers) {
        csv += QByteArray::number(stat.Number);
        for (const int value : {stat.Times, stat.Delay, stat.LongestDelay}) {
            csv += ',';
            csv += QByteArray::number(value);
        }
        csv += '\n';
    }
    return csv;
}

TProblem<TStatsBetFault> StatsBetRead(const QString& aText, std::uint64_t& aMask)
{
    aMask = 0;
    static const QRegularExpression separators(QStringLiteral("[\\s;,]+"));
    const QStringList numbers = aText.split(separators, Qt::SkipEmptyParts);
    if (numbers.isEmpty())
        return {TStatsBetFault::Empty, QStringLiteral("Digite de 6 a 20 números para ver sua aposta.")};
    const QString bet = numbers.join(u';');
    if (const QString problem = BetProblem(bet); !problem.isEmpty())
        return {TStatsBetFault::NotBet, QStringLiteral("A aposta não vale: %1.").arg(problem)};
    NumberMask(bet, aMask);
    return {};
}

TBetOverlay BetOverlayOf(std::uint64_t aBetMask, const std::vector<TStatsContest>& aContests)
{
    TBetOverlay overlay;
    overlay.Mask = aBetMask;
    for (const TStatsContest& contest : aContests) {
        switch (std::popcount(contest.Mask & aBetMask)) {
        case 4:
            ++overlay.Quadras;
            break;
        case 5:
            ++overlay.Quinas;
            break;
        case 6:
            ++overlay.Senas;
            break;
        default:
            break;
        }
    }
    return overlay;
}
