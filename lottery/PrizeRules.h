#pragma once

// What a bet won and what it cost. A bet of n numbers holds C(n,6) six-number bets; with k of
// its numbers drawn it holds C(k,6) senas, C(k,5)·C(n−k,1) quinas and C(k,4)·C(n−k,2) quadras,
// each paid the contest's prize per winner of that level. Money is counted in centavos.
//
// A prize is unknown, never zero, when the contest has no prize facts or a level the bet reaches
// had no winner in that contest (the operator publishes no prize for it then). A cost is unknown
// when the price table has no price for the draw date.

#include "util/Problem.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

using TCents = qint64;

// The three paying levels, in the operator's order.
enum class TPrizeLevel
{
    Sena,
    Quina,
    Quadra
};
constexpr int kPrizeLevels = 3;

// C(aN, aK); 0 outside 0 <= aK <= aN.
qint64 Choose(int aN, int aK);

struct TPrizeCounts
{
    qint64 Senas = 0;
    qint64 Quinas = 0;
    qint64 Quadras = 0;

    bool Any() const { return Senas + Quinas + Quadras > 0; }
    qint64 Of(TPrizeLevel aLevel) const;
};

// The prizes held by a bet of aNumbers numbers (6 to 20) with aHits of them drawn.
TPrizeCounts PrizeCounts(int aNumbers, int aHits);

// One level of a contest as the operator publishes it.
struct TLevelFacts
{
    int Winners = 0;
    TCents Prize = 0; // per winner; meaningful only when Winners > 0
};

// A contest's facts beyond its drawn numbers: the draw date and, when known, the three levels.
struct TContestFacts
{
    QDate Date;
    bool HasPrizes = false;
    std::array<TLevelFacts, kPrizeLevels> Levels{}; // by TPrizeLevel

    const TLevelFacts& Level(TPrizeLevel aLevel) const { return Levels[std::size_t(aLevel)]; }
};

// What aCounts is paid in a contest with aFacts (null when the contest has none); nullopt when
// unknown. Nothing reached is a known zero.
std::optional<TCents> BetPrize(const TPrizeCounts& aCounts, const TContestFacts* aFacts);

// Money as the operator and the player write it: "R$39.158,92", "R$ 6,00", "6,00", "1.234",
// "6.5" (a point followed by one or two digits and nothing else is a decimal point). nullopt for
// anything else, a negative amount included.
std::optional<TCents> CentsFromText(const QString& aText);
// "1234.50": the command line's form.
QString CentsPlain(TCents aCents);
// "R$ 1.234,50": the screens' form.
QString CentsShown(TCents aCents);

// The price of the simple (6-number) bet from a date on, and where that is written.
struct TPriceEntry
{
    QDate From;
    TCents Price = 0;
    QString Source;

    bool operator==(const TPriceEntry&) const = default;
};

enum class TPriceFault
{
    None,
    Layout,
    Date,
    Price,
    Repeated,
    Empty,      // a player's table with no price at all
    Unreadable, // the player's table file
    Unwritable
};

// The price table: entries by date. Its text is one entry per line, "dd/mm/aaaa;preço;fonte"
// (the source may hold ';'), lines starting with '#' and blank lines are kept out.
class TPriceTable
{
public:
    TPriceTable() = default;
    explicit TPriceTable(std::vector<TPriceEntry> aEntries);

    // Reads aText; on a fault the table is left empty and the problem names the line (Where,
    // counted from 0).
    static TPriceTable Parse(const QString& aText, TProblem<TPriceFault>* aProblem = nullptr);
    // The text Parse reads, with a heading comment.
    QString Text() const;

    const std::vector<TPriceEntry>& Entries() const { return FEntries; }
    bool IsEmpty() const { return FEntries.empty(); }
    // The price in force on aDate: the entry with the latest From not after it.
    std::optional<TCents> PriceAt(const QDate& aDate) const;
    // What a bet of aNumbers numbers cost for a contest drawn on aDate.
    std::optional<TCents> BetCost(int aNumbers, const QDate& aDate) const;

private:
    std::vector<TPriceEntry> FEntries; // ascending by From, no date twice
};

// The table shipped with the program, each price with its source.
TPriceTable DefaultPriceTable();
// Its text as shipped: the comment lines that say how to read it and where each price was found.
QString DefaultPriceTableText();
