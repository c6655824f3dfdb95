#pragma once

// What groups of bets won and cost over a set of contests: a row for every bet and contest that
// reaches a prize level, and per group what was spent, won and the balance. The command line's
// "prizes" and the checking screen's summary both use it.

#include "lottery/PrizeRules.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct TPrizeBet
{
    std::uint64_t Mask = 0; // bit n for the number n
    int Numbers = 0;
};

struct TPrizeGroup
{
    QString Name;
    std::vector<TPrizeBet> Bets;
};

struct TPrizeContest
{
    int Number = 0;
    std::uint64_t Mask = 0;
    const TContestFacts* Facts = nullptr; // null when the contest has none
};

// A bet and a contest that reach a prize level.
struct TPrizeHit
{
    int Group = 0;   // index into the groups
    int Bet = 0;     // index into the group's bets
    int Contest = 0; // index into the contests
    int Hits = 0;
    TPrizeCounts Counts;
    std::optional<TCents> Prize; // nullopt when unknown
};

struct TPrizeSummary
{
    qint64 Bets = 0;
    qint64 Contests = 0;
    std::optional<TCents> Spent; // nullopt when some contest's price is unknown
    std::optional<TCents> Won;   // nullopt when some prize is unknown
    TCents WonKnown = 0;         // the prizes that are known: all of Won when it is known
    qint64 UnknownPrizes = 0;    // bets and contests that reach a level whose prize is unknown

    std::optional<TCents> Balance() const { return Spent && Won ? std::optional<TCents>(*Won - *Spent) : std::nullopt; }
};

// The screens' texts of a prize and of a summary: "R$ 1.234,50"; an unknown prize is
// "desconhecido", never a zero. A sum with unknown prizes in it shows what is known as a floor,
// "ao menos R$ 782,39" (the balance likewise, from the known prizes less what was spent), beside
// the count of unknown prizes (UnknownPrizes). What was spent is unknown when a contest has no
// draw date or no price.
QString PrizeShown(const std::optional<TCents>& aPrize);
QString PrizeSpentShown(const TPrizeSummary& aSummary);
QString PrizeWonShown(const TPrizeSummary& aSummary);
QString PrizeBalanceShown(const TPrizeSummary& aSummary);

// The bet "04;15;23" as a TPrizeBet; false when it is no bet of 6 to 20 numbers from 1 to 60.
bool PrizeBetFrom(const QString& aBet, TPrizeBet& aPrizeBet);
// "04;15;23;38;41;60": the numbers of aMask ascending, two digits each.
QString PrizeBetText(std::uint64_t aMask);

// Goes through aGroups against aContests, group by group, contest by contest in the order
// given, bet by bet, calling aHit (when given) for every bet and contest that reaches a prize
// level. Returns one summary per group and, last, the total.
std::vector<TPrizeSummary> PrizeRun(const std::vector<TPrizeGroup>& aGroups,
                                    const std::vector<TPrizeContest>& aContests, const TPriceTable& aPrices,
                                    const std::function<void(const TPrizeHit&)>& aHit = {});
