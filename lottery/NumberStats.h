#pragma once

// The statistics of the drawn numbers over a range of contests: how many times each number 1..60
// was drawn, its current delay (atraso) and its longest delay (maior atraso), the pairs drawn
// together most often, how the draws spread by count of even numbers and by the sum of their six
// numbers, and a player's bet laid over the range. The statistics screen and norvadel-cli stats
// both use it; nothing here needs a window.
//
// Delays count contests of the range, not contest numbers: a contest missing from the store is
// no contest of the range.

#include "lottery/ContestFacts.h"
#include "lottery/TContestGrid.h"
#include "util/Problem.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

constexpr int kStatsNumbers = 60;

// One contest as the statistics see it.
struct TStatsContest
{
    int Number = 0;
    std::uint64_t Mask = 0; // bit n for the number n
    QDate Date;             // null when the draw date is not known
};

// The contests of the results grid's rows with their dates from aFacts, ascending by number.
// Rows whose number is no whole number or whose drawn numbers are no draw of six distinct numbers
// from 1 to 60 are left out (a contest typed by hand may hold anything).
std::vector<TStatsContest> StatsContestsFrom(const std::vector<TContestRow>& aRows, const TContestFactsMap& aFacts);

// Which contests the statistics cover.
enum class TStatsRangeKind
{
    All,     // every contest
    Last,    // the Last contests with the highest numbers
    Numbers, // contests numbered From to To, both included
    Dates    // contests drawn on DateFrom to DateTo, both included; contests without a date are out
};

struct TStatsRange
{
    TStatsRangeKind Kind = TStatsRangeKind::All;
    int Last = 0;
    int From = 0;
    int To = 0;
    QDate DateFrom;
    QDate DateTo;
};

// The contests of aContests (ascending by number) in aRange, in the same order. A range whose
// start lies after its end holds no contest.
std::vector<TStatsContest> StatsRangeSelect(const std::vector<TStatsContest>& aContests, const TStatsRange& aRange);

struct TNumberStat
{
    int Number = 0;
    int Times = 0; // draws of the range that hold it
    // Contests of the range after the newest one that drew it: 0 when the newest contest drew it,
    // the number of contests of the range when none did.
    int Delay = 0;
    // The longest run of consecutive contests of the range without it, the runs before its first
    // draw and after its last included: 0 when every contest drew it.
    int LongestDelay = 0;
};

struct TPairStat
{
    int First = 0; // the lower number
    int Second = 0;
    int Times = 0;
};

// The sums of six distinct numbers from 1 to 60 go from 21 to 345; they are counted in bins of
// kSumBinWidth from kSumLowest (the last bin is shorter).
constexpr int kSumLowest = 21;
constexpr int kSumHighest = 345;
constexpr int kSumBinWidth = 30;
constexpr int kSumBins = (kSumHighest - kSumLowest) / kSumBinWidth + 1;

struct TNumberStats
{
    int Contests = 0;
    std::array<TNumberStat, kStatsNumbers> Numbers{}; // Numbers[n - 1] is the number n
    // The pairs drawn together most often, most first; equal counts by the lower pair first.
    std::vector<TPairStat> Pairs;
    std::array<int, 7> Evens{};       // contests by how many of their numbers are even (0 to 6)
    std::array<int, kSumBins> Sums{}; // contests by the bin of the sum of their numbers

    const TNumberStat& Of(int aNumber) const { return Numbers[std::size_t(aNumber - 1)]; }
    // The numbers drawn most (aMost) or least often, ascending; none when the range is empty.
    std::vector<int> Extremes(bool aMost) const;
};

// The statistics of aContests (ascending by number), with the aTopPairs most frequent pairs.
TNumberStats NumberStatsOf(const std::vector<TStatsContest>& aContests, int aTopPairs = 10);

// "21–50" ... "321–345": the label of a sum bin.
QString SumBinLabel(int aBin);

// The CSV of the statistics, as norvadel-cli stats prints it and the screen exports it: the
// heading "numero,vezes,atraso,maior_atraso" and one row per number from 1 to 60, LF endings.
QByteArray NumberStatsCsv(const TNumberStats& aStats);

enum class TStatsBetFault
{
    None,
    Empty,
    NotBet
};

// A player's bet laid over a range.
struct TBetOverlay
{
    std::uint64_t Mask = 0;
    // Contests of the range where the bet had 4 (Quadra), 5 (Quina) or 6 (Sena) of its numbers drawn:
    // each contest counts once, at the highest level it reached, as the checking names a hit.
    int Quadras = 0;
    int Quinas = 0;
    int Senas = 0;
};

// The bet aText: 6 to 20 distinct numbers from 1 to 60, separated by ";", "," or blanks. Its
// fault tells the user why it is no bet (Empty: nothing typed).
TProblem<TStatsBetFault> StatsBetRead(const QString& aText, std::uint64_t& aMask);

// aBetMask laid over aContests.
TBetOverlay BetOverlayOf(std::uint64_t aBetMask, const std::vector<TStatsContest>& aContests);
