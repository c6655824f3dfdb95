// The statistics of the drawn numbers over small hand-made histories: times, delay and longest delay
// at their edges, the ranges, pairs, spreads and a bet laid over.

#include "lottery/NumberStats.h"

#include <QtTest>

Q_DECLARE_METATYPE(TStatsRange)

namespace {

// Contests 1 to 5, oldest first. 01 comes in every contest; 60 in none; 20 only in the newest;
// 06 only in the oldest; 07 in 2, 3 and 4; 02 in 1 and 3.
const std::vector<TContestRow> kHistory = {
    // The results grid lists the newest first; the statistics read them oldest first.
    {QStringLiteral("00005"), QStringLiteral("01;20;21;22;23;24"), {}, {}, {}},
    {QStringLiteral("00004"), QStringLiteral("01;07;16;17;18;19"), {}, {}, {}},
    {QStringLiteral("00003"), QStringLiteral("01;02;07;12;13;14"), {}, {}, {}},
    {QStringLiteral("00002"), QStringLiteral("01;07;08;09;10;11"), {}, {}, {}},
    {QStringLiteral("00001"), QStringLiteral("01;02;03;04;05;06"), {}, {}, {}},
};

TContestFactsMap Dates()
{
    TContestFactsMap facts;
    // Contest 3 has no known date (typed by hand).
    for (const auto& [number, date] :
         {std::pair{1, "2024-01-06"}, {2, "2024-01-10"}, {4, "2024-01-17"}, {5, "2024-01-20"}})
        facts[number].Date = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
    return facts;
}

std::vector<TStatsContest> History()
{
    return StatsContestsFrom(kHistory, Dates());
}

QList<int> Numbers(const std::vector<TStatsContest>& aContests)
{
    QList<int> numbers;
    for (const TStatsContest& contest : aContests)
        numbers.append(contest.Number);
    return numbers;
}

} // namespace

class TestNumberStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timesAndDelays_data();
    void timesAndDelays();
    void emptyRange();
    void contestsReadFromTheGrid();
    void ranges_data();
    void ranges();
    void pairsAndSpreads();
    void extremes();
    void csv();
    void betOverlay_data();
    void betOverlay();
    void betFaults_data();
    void betFaults();
};

void TestNumberStats::timesAndDelays_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("longest");
    QTest::newRow("drawn in every contest") << 1 << 5 << 0 << 0;
    QTest::newRow("never drawn") << 60 << 0 << 5 << 5;
    QTest::newRow("only in the newest") << 20 << 1 << 0 << 4;
    QTest::newRow("only in the oldest") << 6 << 1 << 4 << 4;
    QTest::newRow("a run before and after") << 7 << 3 << 1 << 1;
    QTest::newRow("the run after the last is the longest") << 2 << 2 << 2 << 2;
}

void TestNumberStats::timesAndDelays()
{
    QFETCH(int, number);
    const TNumberStats stats = NumberStatsOf(History());
    QCOMPARE(stats.Contests, 5);
    const TNumberStat& stat = stats.Of(number);
    QCOMPARE(stat.Number, number);
    QTEST(stat.Times, "times");
    QTEST(stat.Delay, "delay");
    QTEST(stat.LongestDelay, "longest");
}

void TestNumberStats::emptyRange()
{
    const TNumberStats stats = NumberStatsOf({});
    QCOMPARE(stats.Contests, 0);
    for (const TNumberStat& stat : stats.Numbers)
        QCOMPARE(std::tuple(stat.Times, stat.Delay, stat.LongestDelay), std::tuple(0, 0, 0));
    QVERIFY(stats.Extremes(true).empty());
    QVERIFY(stats.Pairs.empty());
}

void TestNumberStats::contestsReadFromTheGrid()
{
    // Rows that are no draw of six numbers from 1 to 60 are left out; the rest come oldest first.
    std::vector<TContestRow> rows = kHistory;
    rows.insert(rows.begin() + 1, {QStringLiteral("00009"), QStringLiteral("01;02;03;04;05;61"), {}, {}, {}});
    rows.insert(rows.begin() + 2, {QStringLiteral("00008"), QStringLiteral("01;02;03;04;05"), {}, {}, {}});
    rows.insert(rows.begin() + 3, {QStringLiteral("00007"), QStringLiteral("None;02;03;04;05;06"), {}, {}, {}});
    rows.insert(rows.begin() + 4, {QStringLiteral("x"), QStringLiteral("01;02;03;04;05;06"), {}, {}, {}});
    rows.push_back({QStringLiteral("00006"), QStringLiteral("60;59;58;57;56;55"), {}, {}, {}});
    const std::vector<TStatsContest> contests = StatsContestsFrom(rows, Dates());
    QCOMPARE(Numbers(contests), QList<int>({1, 2, 3, 4, 5, 6}));
    QCOMPARE(contests[0].Date, QDate(2024, 1, 6));
    QVERIFY(contests[2].Date.isNull());
    QCOMPARE(contests[5].Mask, (std::uint64_t(0x3f) << 55));
}

void TestNumberStats::ranges_data()
{
    QTest::addColumn<TStatsRange>("range");
    QTest::addColumn<QList<int>>("contests");
    const auto range = [](TStatsRangeKind aKind) {
        TStatsRange r;
        r.Kind = aKind;
        return r;
    };
    QTest::newRow("all") << range(TStatsRangeKind::All) << QList<int>{1, 2, 3, 4, 5};
    TStatsRange last = range(TStatsRangeKind::Last);
    last.Last = 2;
    QTest::newRow("last 2") << last << QList<int>{4, 5};
    last.Last = 9;
    QTest::newRow("last more than there are") << last << QList<int>{1, 2, 3, 4, 5};
    last.Last = 0;
    QTest::newRow("last 0") << last << QList<int>{};
    TStatsRange numbers = range(TStatsRangeKind::Numbers);
    numbers.From = 2;
    numbers.To = 4;
    QTest::newRow("numbers 2 to 4") << numbers << QList<int>{2, 3, 4};
    numbers.From = 4;
    numbers.To = 2;
    QTest::newRow("numbers backwards") << numbers << QList<int>{};
    TStatsRange dates = range(TStatsRangeKind::Dates);
    dates.DateFrom = QDate(2024, 1, 10);
    dates.DateTo = QDate(2024, 1, 17);
    QTest::newRow("dates leave out the contest without one") << dates << QList<int>{2, 4};
}

void TestNumberStats::ranges()
{
    QFETCH(TStatsRange, range);
    QTEST(Numbers(StatsRangeSelect(History(), range)), "contests");
}

void TestNumberStats::pairsAndSpreads()
{
    const TNumberStats stats = NumberStatsOf(History(), 3);
    // 01 with 07 three times, 01 with 02 twice; then every other pair of 01 once, the lowest first.
    QCOMPARE(stats.Pairs.size(), std::size_t(3));
    QCOMPARE(std::tuple(stats.Pairs[0].First, stats.Pairs[0].Second, stats.Pairs[0].Times), std::tuple(1, 7, 3));
    QCOMPARE(std::tuple(stats.Pairs[1].First, stats.Pairs[1].Second, stats.Pairs[1].Times), std::tuple(1, 2, 2));
    QCOMPARE(std::tuple(stats.Pairs[2].First, stats.Pairs[2].Second, stats.Pairs[2].Times), std::tuple(1, 3, 1));

    // Evens: contest 1 has 3 (02 04 06), 2 has 2 (08 10), 3 has 3 (02 12 14), 4 has 2 (16 18), 5 has 3.
    QCOMPARE(stats.Evens, (std::array<int, 7>{0, 0, 2, 3, 0, 0, 0}));
    // Sums: 21, 46, 49, 78, 111: bins 21–50 (3), 51–80 (1), 81–110 none, 111–140 (1).
    std::array<int, kSumBins> sums{};
    sums[0] = 3;
    sums[1] = 1;
    sums[3] = 1;
    QCOMPARE(stats.Sums, sums);
    QCOMPARE(SumBinLabel(0), QStringLiteral("21–50"));
    QCOMPARE(SumBinLabel(kSumBins - 1), QStringLiteral("321–345"));
    // The highest sum has a bin.
    const TNumberStats highest = NumberStatsOf({{1, std::uint64_t(0x3f) << 55, {}}});
    QCOMPARE(highest.Sums[kSumBins - 1], 1);
}

void TestNumberStats::extremes()
{
    const TNumberStats stats = NumberStatsOf(History());
    QCOMPARE(stats.Extremes(true), std::vector<int>{1});
    // Every number never drawn ties for the least.
    const std::vector<int> least = stats.Extremes(false);
    QCOMPARE(least.size(), std::size_t(60 - 23));
    QCOMPARE(least.front(), 15);
}

void TestNumberStats::csv()
{
    std::vector<TStatsContest> contests = History();
    contests.resize(2);
    const QByteArray csv = NumberStatsCsv(NumberStatsOf(contests));
    const QList<QByteArray> lines = csv.split('\n');
    QCOMPARE(lines.size(), 62); // the heading, 60 numbers and the end of the last line
    QCOMPARE(lines[0], "numero,vezes,atraso,maior_atraso");
    QCOMPARE(lines[1], "1,2,0,0");
    QCOMPARE(lines[2], "2,1,1,1");
    QCOMPARE(lines[7], "7,1,0,1");
    QCOMPARE(lines[60], "60,0,2,2");
    QCOMPARE(lines[61], "");
}

void TestNumberStats::betOverlay_data()
{
    QTest::addColumn<QString>("bet");
    QTest::addColumn<QList<int>>("levels"); // contests at Quadra, Quina, Sena
    QTest::newRow("sena of the newest") << "01;20;21;22;23;24" << QList<int>{0, 0, 1};
    QTest::newRow("a quina and a quadra") << "01 07 08 09 10 16 17" << QList<int>{1, 1, 0};
    // A contest counts once, at the highest level: four senas, no quina or quadra besides.
    QTest::newRow("twenty numbers") << "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20" << QList<int>{0, 0, 4};
    QTest::newRow("nothing reached") << "30;31;32;33;34;35" << QList<int>{0, 0, 0};
}

void TestNumberStats::betOverlay()
{
    QFETCH(QString, bet);
    std::uint64_t mask = 0;
    QVERIFY(!StatsBetRead(bet, mask));
    const TBetOverlay overlay = BetOverlayOf(mask, History());
    QCOMPARE(overlay.Mask, mask);
    QTEST(QList<int>({overlay.Quadras, overlay.Quinas, overlay.Senas}), "levels");
}

void TestNumberStats::betFaults_data()
{
    QTest::addColumn<QString>("bet");
    QTest::addColumn<TStatsBetFault>("fault");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << "  " << TStatsBetFault::Empty << "Digite de 6 a 20 números para ver sua aposta.";
    QTest::newRow("five numbers") << "1 2 3 4 5" << TStatsBetFault::NotBet
                                  << "A aposta não vale: tem 5 números; uma aposta tem de 6 a 20.";
    QTest::newRow("out of range") << "1 2 3 4 5 61" << TStatsBetFault::NotBet
                                  << "A aposta não vale: 61 está fora da faixa de 1 a 60.";
    QTest::newRow("repeated") << "1;2;3;4;5;5" << TStatsBetFault::NotBet
                              << "A aposta não vale: o número 05 aparece mais de uma vez.";
}

void TestNumberStats::betFaults()
{
    QFETCH(QString, bet);
    std::uint64_t mask = 1;
    const TProblem<TStatsBetFault> problem = StatsBetRead(bet, mask);
    QTEST(problem.Reason, "fault");
    QTEST(problem.Text, "text");
    QCOMPARE(mask, std::uint64_t(0));
}

QTEST_GUILESS_MAIN(TestNumberStats)
#include "TestNumberStats.moc"
