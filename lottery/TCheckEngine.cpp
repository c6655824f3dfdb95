/*
 * Start flattens the contest entries and checked groups into a shared TCheckRun plus index tables:
 * each group's slice of the bets, each bet's mask, and whether a whole group can be counted by
 * mask. It then registers the run with the results and summary models and points FNext at the last
 * entry. Step consumes one entry per call, from last to first, inserting result rows and group
 * headings on top of the models; Run drives Step under the play, pause and stop state.
 * ResultsFileRun instead writes the remaining entries to a file, top row first, and PrizeSummaries
 * prices only the entries recorded in FDone.
 */
#include "lottery/TCheckEngine.h"

#include "lottery/TResultsFileWriter.h"
#include "util/TextUtils.h"

#include <algorithm>

void TCheckEngine::Start(const std::vector<TContestEntry>& aEntries, const std::vector<TBetGroup>& aGroups,
                         const std::array<bool, 6>& aSummaryLevels, TResultsModel& aResults, TResultsModel* aSummary,
                         const TContestFactsMap* aFacts)
{
    auto run = std::make_shared<TCheckRun>();
    // Each Start replaces the previous run's tables rather than appending, so PrizeSummaries
    // covers only the new run.
    FStates.clear();
    FDone.clear();
    for (const TContestEntry& entry : aEntries) {
        run->ContestAdd(entry.Description, entry.ShortDescription);
        // FStates is index-aligned with run->Contests; Step and ResultsFileRun look up both with
        // the same entry index.
        FStates.push_back(entry.State);
        // Facts are matched by the entry's Description read as a number; an entry whose number is
        // absent from the map keeps Facts empty.
        if (aFacts)
            if (const auto facts = aFacts->find(entry.Description.toInt()); facts != aFacts->end())
                run->Contests.back().Facts = facts->second;
    }
    FGroupBets.clear();
    FGroupPlain.clear();
    FBetMasks.clear();
    for (const TBetGroup& group : aGroups) {
        // Taken before the push_back, so it equals the new group's position in run->Groups.
        const auto group_index = std::uint32_t(run->Groups.size());
        run->Groups.push_back({group.Name});
        // The bets of all groups sit contiguously in run->Bets, and the pair records this group's
        // slice: groups of 3 and 2 bets give (0,3) and (3,2).
        FGroupBets.emplace_back(std::uint32_t(run->Bets.size()), std::uint32_t(group.Bets.size()));
        bool plain = true;
        for (const QString& text : group.Bets) {
            TCheckRun::TBet bet;
            bet.Text = text;
            // FBetMasks receives every bet's mask, countable by mask or not, so it stays
            // index-aligned with run->Bets.
            bet.ByMask = NumberMask(text, bet.Mask);
            bet.Group = group_index;
            // Numbers stays 0 when the prize rules refuse the text; PrizeSummaries and ResultPrize
            // skip such bets.
            if (TPrizeBet priced; PrizeBetFrom(text, priced))
                bet.Numbers = priced.Numbers;
            FBetMasks.push_back(bet.Mask);
            // A single bet that cannot be counted by mask sends the whole group down the per-bet
            // path in ResultsFileRun.
            plain = plain && bet.ByMask;
            run->Bets.push_back(std::move(bet));
        }
        FGroupPlain.push_back(plain);
    }
    FRun = run;
    FResults = &aResults;
    FSummary = aSummary;
    FSummaryLevels = aSummaryLevels;
    FResultsRun = aResults.RunAdd(run);
    // Without a summary model the index stays 0 and is never used, because SummaryWanted is false
    // when FSummary is null.
    FSummaryRun = aSummary ? aSummary->RunAdd(run) : 0;
    // Reserving is deferred to the first Step, which knows how many checked entries remain.
    FReserved = false;
    // An empty entry list gives -1, so HasNext is false at once.
    FNext = int(aEntries.size()) - 1;
    FState = stpPlaying;
}

int TCheckEngine::HitCountByText(const TCheckRun::TContest& aContest, const TCheckRun::TBet& aBet)
{
    int count = 0;
    // The hit count is a "|"-separated token of CountHits's answer; if it does not parse, count
    // stays 0.
    TryStrToInt(GetToken(CountHits(aContest.Numbers, aBet.Text), 2, u'|'), count);
    return count;
}

int TCheckEngine::Step()
{
    // Also reached after Finish, which sets FNext to -1.
    if (FNext < 0)
        return -1;
    if (!FReserved) {
        // Room for every row of the run at once, so that three million rows are not copied
        // again and again while the vector grows.
        std::size_t rowsPerContest = 0;
        // Each group contributes its bets plus two rows for the blank row and heading: groups of
        // 10 and 5 bets give 19 rows per checked contest.
        for (const auto& group : FGroupBets)
            rowsPerContest += group.second + 2;
        std::size_t checked = 0;
        for (int e = 0; e <= FNext; ++e)
            checked += FStates[std::size_t(e)] == Qt::Checked ? 1 : 0;
        FResults->Reserve(std::size_t(FResults->RowCount() - 1) + checked * rowsPerContest);
        FReserved = true;
    }
    // The post-decrement processes FNext and moves to the entry before it, so entries go from last
    // to first.
    const int entry = FNext--;
    // An unchecked entry still uses up a step and returns its index, but adds no rows and is not
    // recorded in FDone.
    if (FStates[std::size_t(entry)] != Qt::Checked)
        return entry;
    FDone.push_back(std::uint32_t(entry));
    const TCheckRun& run = *FRun;
    const TCheckRun::TContest& contest = run.Contests[std::size_t(entry)];
    const auto contestIndex = std::uint32_t(entry);
    for (std::uint32_t g = 0; g < FGroupBets.size(); ++g) {
        const auto [first, count] = FGroupBets[g];
        // Every insert lands on top, so bets go in from last to first and the heading after them;
        // this leaves the heading above its bets, which then read in list order.
        for (std::uint32_t b = first + count; b-- > first;) {
            const THits hits = HitsOf(contest, run.Bets[b]);
            FResults->ResultInsert(FResultsRun, contestIndex, b, hits.Mask, hits.Count, hits.ByMask);
            // Levels are read at each step, so a SummaryLevelsSet during the run applies to the
            // entries still to come.
            if (SummaryWanted(hits.Count))
                FSummary->ResultInsert(FSummaryRun, contestIndex, b, hits.Mask, hits.Count, hits.ByMask);
        }
        FResults->GroupHeadingInsert(FResultsRun, contestIndex, g);
    }
    return entry;
}

void TCheckEngine::ResultsFileRun(const QString& aFileName, std::array<std::int64_t, 7>& aLevelCounts)
{
    struct TCopy
    {
        std::uint32_t Contest;
        std::uint32_t Bet;
        THits Hits;
    };
    // Summary copies are held back until the file is committed, then inserted in reverse so they
    // land in the same top-to-bottom order Step would give.
    std::vector<TCopy> copies;
    // This scratch buffer is sized to the largest group; ResultsPlain fills it with each bet's hit
    // count.
    std::vector<std::uint8_t> counts;
    for (const auto& group : FGroupBets)
        counts.resize(std::max<std::size_t>(counts.size(), group.second));
    // Indexed by hit count from 0 to 7; SummaryWanted is false for 0 and 7, so only counts 1 to 6
    // can be copied.
    std::array<bool, 8> wanted{}; // by hit count: one well-predicted test per bet
    for (int n = 0; n < 8; ++n)
        wanted[std::size_t(n)] = SummaryWanted(n);
    TResultsFileWriter out(aFileName);
    out.RunAdd(*FRun);
    const TCheckRun& run = *FRun;
    // Top of the grid first: the mirror of Step, which puts rows on top from the bottom up.
    for (int entry = 0; entry <= FNext; ++entry) {
        if (FStates[std::size_t(entry)] != Qt::Checked)
            continue;
        const TCheckRun::TContest& contest = run.Contests[std::size_t(entry)];
        const auto contestIndex = std::uint32_t(entry);
        for (std::uint32_t g = std::uint32_t(FGroupBets.size()); g-- > 0;) {
            out.Blank();
            out.Heading(0, contestIndex, g);
            const auto [first, count] = FGroupBets[g];
            // The fast path needs a contest countable by mask, a group whose every bet is
            // countable by mask, and ResultsPlain accepting the block; otherwise the per-bet loop
            // below does the work, as Step does.
            if (contest.ByMask && FGroupPlain[g] &&
                out.ResultsPlain(0, contestIndex, first, count, FBetMasks.data() + first, contest.Mask,
                                 counts.data())) {
                // Four tallies side by side, so that equal counts in a row do not wait on one another;
                // summary copies are rare, so their test is well predicted.
                std::uint32_t tally[4][8] = {};
                for (std::uint32_t b = 0; b < count; ++b) {
                    const std::uint8_t hitCount = counts[b];
                    ++tally[b & 3][hitCount];
                    if (wanted[hitCount])
                        copies.push_back(
                            {contestIndex, first + b, {contest.Mask & FBetMasks[first + b], hitCount, true}});
                }
                // Only counts 0 to 6 reach aLevelCounts; tally slots for 7 are ignored.
                for (std::size_t n = 0; n <= 6; ++n)
                    aLevelCounts[n] += tally[0][n] + tally[1][n] + tally[2][n] + tally[3][n];
                continue;
            }
            for (std::uint32_t b = first; b < first + count; ++b) {
                const THits hits = HitsOf(contest, run.Bets[b]);
                out.Result(0, contestIndex, b, hits.Mask, hits.Count, hits.ByMask);
                // Counts outside 1 to 6 are tallied under index 0, "None".
                ++aLevelCounts[hits.Count >= 1 && hits.Count <= 6 ? std::size_t(hits.Count) : 0];
                if (SummaryWanted(hits.Count))
                    copies.push_back({contestIndex, b, hits});
            }
        }
    }
    out.Blank(); // the grid's own empty bottom row
    out.Commit();
    // FSummary is non-null here whenever copies is non-empty, since only SummaryWanted results are
    // collected.
    for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy)
        FSummary->ResultInsert(FSummaryRun, copy->Contest, copy->Bet, copy->Hits.Mask, copy->Hits.Count,
                               copy->Hits.ByMask);
    // Afterwards HasNext is false and Step returns -1, because the file already holds the rest of
    // the run.
    Finish();
}

std::vector<TPrizeSummary> TCheckEngine::PrizeSummaries(const TPriceTable& aPrices) const
{
    // This is empty before the first Start.
    if (!FRun)
        return {};
    const TCheckRun& run = *FRun;
    std::vector<TPrizeGroup> groups;
    for (std::size_t g = 0; g < run.Groups.size(); ++g) {
        TPrizeGroup group{run.Groups[g].Name, {}};
        const auto [first, count] = FGroupBets[g];
        // A group keeps its place even when it has no priced bet, so summary indexes match
        // run->Groups and GroupName.
        for (std::uint32_t b = first; b < first + count; ++b)
            if (run.Bets[b].Numbers > 0)
                group.Bets.push_back({run.Bets[b].Mask, run.Bets[b].Numbers});
        groups.push_back(std::move(group));
    }
    std::vector<TPrizeContest> contests;
    // FDone holds only the checked entries actually stepped, so a stopped run is priced over the
    // part it covered.
    for (const std::uint32_t entry : FDone) {
        const TCheckRun::TContest& contest = run.Contests[entry];
        // Contests whose draw is not six mask-countable numbers are left out.
        if (contest.ByMask && contest.Values.size() == 6)
            contests.push_back({contest.Number.toInt(), contest.Mask, contest.Facts ? &*contest.Facts : nullptr});
    }
    return PrizeRun(groups, contests, aPrices);
}

void TCheckEngine::PlayToggle()
{
    // A stopped run is left unchanged.
    if (FState == stpPlaying)
        FState = stpPaused;
    else if (FState == stpPaused)
        FState = stpPlaying;
}

void TCheckEngine::Stop()
{
    if (FState == stpPlaying || FState == stpPaused)
        FState = stpStoped;
}

void TCheckEngine::Finish()
{
    FState = stpStoped;
    FNext = -1;
}

void TCheckEngine::Run(const std::function<void()>& aPauseWait, const std::function<void(int)>& aAfterStep)
{
    while (HasNext()) {
        if (FState == stpPaused) {
            // Without a wait callback the run returns without Finish, so a later Run or Step can
            // resume it.
            if (!aPauseWait)
                return;
            // After the wait, the code falls through to Step even if the run was stopped
            // meanwhile, so that entry is still processed.
            aPauseWait();
        } else if (FState == stpStoped) {
            break;
        }
        const int entry = Step();
        if (aAfterStep)
            aAfterStep(entry);
    }
    // Reached both when the entries run out and on stop, leaving FNext at -1.
    Finish();
}
