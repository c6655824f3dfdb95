#pragma once

// The rules of "Um botão faz tudo" that need no window: whether a draw has happened since the
// newest contest the program holds (for the run at start-up), and the best result of a check,
// told to the player in a desktop alert.

#include "lottery/ContestFacts.h"
#include "lottery/PrizeRules.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The Mega-Sena is drawn on Tuesdays, Thursdays and Saturdays at 20:00, Brasília time (UTC−3
// all year: Brazil keeps no summer time since 2019). Whether such a draw came after the draw day
// aLastDraw and before aNow (any time zone; it is read in Brasília): some draw day after
// aLastDraw, before today in Brasília, or today once 20:00 has struck there. False for an
// invalid aLastDraw or aNow.
bool DrawSince(const QDate& aLastDraw, const QDateTime& aNow);

// The newest contest in the contests file of aDataFolder and its draw date from the facts file.
struct TNewestDraw
{
    int Contest = 0; // 0 when the file holds no contest
    QDate Date;      // invalid when the facts file does not know it
    QString Why;     // when Date is invalid: why, for the log
};
TNewestDraw NewestDraw(const QString& aDataFolder);

// One bet against one contest, as a check reported it.
struct TCheckedBet
{
    int Contest = 0;
    QString Bet; // "04;15;23;38;41;60"
    int Hits = 0;
};

struct TBestResult
{
    int Contest = 0;
    QString Bet;
    int Hits = 0;
    std::optional<TCents> Prize; // what the bet won in that contest; nullopt when unknown
};

// The result with the most hits; among equals, the one with the larger known prize, then the
// newest contest. nullopt when no bet hit anything (or there was nothing).
std::optional<TBestResult> BestResult(const std::vector<TCheckedBet>& aBets, const TContestFactsMap& aFacts);

// What the alert says: "Melhor resultado: Quadra no concurso 3047", followed by the prize when
// it is known ("Prêmio: R$ 782,39"); "Nenhum acerto nos concursos conferidos." without a hit.
QString BestResultText(const std::optional<TBestResult>& aBest);
