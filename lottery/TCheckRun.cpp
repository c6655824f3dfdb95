/*
 * ContestAdd splits a contest's drawn numbers into ";"-separated spans, builds their bit mask and,
 * when that succeeds, each token's value. The free functions turn a contest, a bet and its hits
 * into a row's texts: the hit numbers, the prize and the tab-joined file line.
 */
#include "lottery/TCheckRun.h"

#include "util/TextUtils.h"

void TCheckRun::ContestAdd(const QString& aNumber, const QString& aNumbers)
{
    TContest contest;
    contest.Number = aNumber;
    contest.Numbers = aNumbers;
    if (!aNumbers.isEmpty()) {
        contest.Spans.reserve(6);
        int start = 0;
        // i runs one past the end so the last token closes too: "05;12" gives spans (0,2) and
        // (3,2), and a trailing ";" gives an empty last span.
        for (int i = 0; i <= int(aNumbers.size()); ++i) {
            if (i < int(aNumbers.size()) && aNumbers[i] != u';')
                continue;
            contest.Spans.emplace_back(start, i - start);
            start = i + 1;
        }
    }
    contest.ByMask = NumberMask(aNumbers, contest.Mask);
    if (contest.ByMask)
        for (std::size_t t = 0; t < contest.Spans.size(); ++t) {
            const QStringView token = contest.Token(t);
            int value = 0;
            // A two-digit parse is tried first and the general one second; the value stays 0 if
            // both fail.
            if (!TryDigitsToInt(token, 2, value))
                TryStrToInt(token.toString(), value);
            contest.Values.push_back(std::uint8_t(value));
        }
    Contests.push_back(std::move(contest));
}

QString ResultHitsText(const TCheckRun::TContest& aContest, const QString& aBet, std::uint64_t aHits, bool aByMask)
{
    if (!aByMask)
        return CountHits(aContest.Numbers, aBet).section(u'|', 0, 0);
    QString hits;
    for (std::size_t t = 0; t < aContest.Values.size(); ++t)
        if (aHits >> aContest.Values[t] & 1) {
            if (!hits.isEmpty())
                hits += u';';
            hits += aContest.Token(t);
        }
    return hits.isEmpty() ? QString::fromLatin1(kNoHitsText) : hits;
}

std::optional<std::optional<TCents>> ResultPrize(const TCheckRun::TContest& aContest, const TCheckRun::TBet& aBet,
                                                 int aHits)
{
    // Fewer than 4 hits, an unpriced bet or a draw that is not six plain numbers has no prize.
    if (aHits < 4 || aBet.Numbers == 0 || !aContest.ByMask || aContest.Values.size() != 6)
        return std::nullopt;
    return BetPrize(PrizeCounts(aBet.Numbers, aHits), aContest.Facts ? &*aContest.Facts : nullptr);
}

QByteArray ResultLine(const TResultTexts& aTexts)
{
    QByteArray line;
    // The five columns are joined with a tab before every column but the first, so no tab trails
    // the line.
    for (int c = 0; c < 5; ++c) {
        if (c > 0)
            line += '\t';
        line += aTexts[c].toUtf8();
    }
    return line;
}
