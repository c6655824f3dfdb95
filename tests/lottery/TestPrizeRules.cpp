// Prize counts of bets of 6 to 20 numbers, prizes of real contests, money texts, the price table and
// the contests' facts file.

#include "lottery/ContestFacts.h"
#include "lottery/PriceTableFile.h"
#include "lottery/PrizeRules.h"
#include "lottery/PrizeRun.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QtTest>

// The test columns below carry std::optional<TCents>, and QTest::addColumn and QFETCH only accept
// types known to Qt's meta-type system, so this declaration has to come before any data function
// uses them.
Q_DECLARE_METATYPE(std::optional<TCents>)

namespace {

// Contests as the operator published them (Data do Sorteio; Ganhadores and Rateio of 6, 5, 4 hits).
TContestFacts Facts(const char* aDate, int aSenas, const char* aSena, int aQuinas, const char* aQuina, int aQuadras,
                    const char* aQuadra)
{
    TContestFacts facts;
    facts.Date = QDate::fromString(QString::fromLatin1(aDate), QStringLiteral("dd/MM/yyyy"));
    facts.HasPrizes = true;
    const auto level = [](int aWinners, const char* aPrize) {
        // A prize text that CentsFromText refuses becomes -1 instead of stopping the helper, so a
        // mistyped figure shows up as a wrong sum in the comparisons rather than as a crash;
        // "R$440,09", for example, becomes 44009.
        return TLevelFacts{aWinners, CentsFromText(QString::fromLatin1(aPrize)).value_or(-1)};
    };
    // The three levels go in the order 6, 5 and 4 hits, the same order as the Ganhadores/Rateio
    // column pairs in the facts file written further down.
    facts.Levels = {level(aSenas, aSena), level(aQuinas, aQuina), level(aQuadras, aQuadra)};
    return facts;
}

} // namespace

// Checks the pure prize, money, price-table and facts functions on their own, with no window. Each
// *_data slot feeds rows to the slot of the same name without the suffix, and the fact-file tests
// work only inside temporary folders.
class TestPrizeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prizeCounts_data();
    void prizeCounts();
    void prizesOfRealContests_data();
    void prizesOfRealContests();
    void moneyTexts_data();
    void moneyTexts();
    void priceTableBoundaries_data();
    void priceTableBoundaries();
    void priceTableFaults_data();
    void priceTableFaults();
    void priceTableTextReadsBack();
    void priceTableInForce_data();
    void priceTableInForce();
    void priceTableSaveKeepsOnlyATable();
    void factsOfTheWholeHistory();
    void factsFaults_data();
    void factsFaults();
    void factsMergeKeepsKnownPrizes();
    void factsUnwritableFolder();
    void factsAdded_data();
    void factsAdded();
    void factsNotWrittenOverWhatCannotBeKept();
    void prizeRunRowsAndSums();
};

// The rows cover every bet size from 6 to 20 numbers with 4, 5 and 6 hits. Worked example: 7
// numbers with 5 hits gives quinas C(5,5)·(7−5) = 2 and quadras C(5,4)·C(2,2) = 5, as in the row
// {7, 5, 0, 2, 5}.
void TestPrizeRules::prizeCounts_data()
{
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("hits");
    QTest::addColumn<qint64>("senas");
    QTest::addColumn<qint64>("quinas");
    QTest::addColumn<qint64>("quadras");
    // By hand: senas C(k,6), quinas C(k,5)·(n−k), quadras C(k,4)·C(n−k,2); the operator's own
    // table of multiple bets gives the same (15 numbers, 6 hits: 1 sena, 54 quinas, 540 quadras).
    struct TRow
    {
        int n, k;
        qint64 senas, quinas, quadras;
    };
    const TRow rows[] = {
        {6, 4, 0, 0, 1},     {6, 5, 0, 1, 0},      {6, 6, 1, 0, 0},     {7, 4, 0, 0, 3},     {7, 5, 0, 2, 5},
        {7, 6, 1, 6, 0},     {8, 4, 0, 0, 6},      {8, 5, 0, 3, 15},    {8, 6, 1, 12, 15},   {9, 4, 0, 0, 10},
        {9, 5, 0, 4, 30},    {9, 6, 1, 18, 45},    {10, 4, 0, 0, 15},   {10, 5, 0, 5, 50},   {10, 6, 1, 24, 90},
        {11, 4, 0, 0, 21},   {11, 5, 0, 6, 75},    {11, 6, 1, 30, 150}, {12, 4, 0, 0, 28},   {12, 5, 0, 7, 105},
        {12, 6, 1, 36, 225}, {13, 4, 0, 0, 36},    {13, 5, 0, 8, 140},  {13, 6, 1, 42, 315}, {14, 4, 0, 0, 45},
        {14, 5, 0, 9, 180},  {14, 6, 1, 48, 420},  {15, 4, 0, 0, 55},   {15, 5, 0, 10, 225}, {15, 6, 1, 54, 540},
        {16, 4, 0, 0, 66},   {16, 5, 0, 11, 275},  {16, 6, 1, 60, 675}, {17, 4, 0, 0, 78},   {17, 5, 0, 12, 330},
        {17, 6, 1, 66, 825}, {18, 4, 0, 0, 91},    {18, 5, 0, 13, 390}, {18, 6, 1, 72, 990}, {19, 4, 0, 0, 105},
        {19, 5, 0, 14, 455}, {19, 6, 1, 78, 1170}, {20, 4, 0, 0, 120},  {20, 5, 0, 15, 525}, {20, 6, 1, 84, 1365},
    };
    for (const TRow& row : rows)
        QTest::addRow("%d numbers, %d hits", row.n, row.k) << row.n << row.k << row.senas << row.quinas << row.quadras;
    // Three hits reach no level even at 20 numbers, because C(3,4) and C(3,5) are zero; every
    // count must come back 0.
    QTest::newRow("20 numbers, 3 hits") << 20 << 3 << qint64(0) << qint64(0) << qint64(0);
}

void TestPrizeRules::prizeCounts()
{
    QFETCH(int, numbers);
    QFETCH(int, hits);
    QFETCH(qint64, senas);
    QFETCH(qint64, quinas);
    QFETCH(qint64, quadras);
    // The counts depend only on how many numbers were bet and how many of them were drawn, not on
    // which ones.
    const TPrizeCounts counts = PrizeCounts(numbers, hits);
    QCOMPARE(counts.Senas, senas);
    QCOMPARE(counts.Quinas, quinas);
    QCOMPARE(counts.Quadras, quadras);
}

void TestPrizeRules::prizesOfRealContests_data()
{
    QTest::addColumn<TContestFacts>("facts");
    QTest::addColumn<bool>("hasFacts");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("hits");
    QTest::addColumn<std::optional<TCents>>("prize");
    // Prize figures of real contests, as published, turned into facts by the helper above.
    const TContestFacts c3043 = Facts("11/08/2026", 1, "R$3.077.413,08", 48, "R$20.836,65", 3746, "R$440,09");
    const TContestFacts c3047 = Facts("20/08/2026", 0, "R$0,00", 63, "R$33.112,49", 4395, "R$782,39");
    const TContestFacts c1 = Facts("11/03/1996", 0, "R$0,00", 17, "R$39.158,92", 2016, "R$330,21");
    const std::optional<TCents> unknown;
    QTest::newRow("3043, 6 numbers, sena") << c3043 << true << 6 << 6 << std::optional<TCents>(307741308);
    // 1 sena and 6 quinas.
    QTest::newRow("3043, 7 numbers, 6 hits") << c3043 << true << 7 << 6 << std::optional<TCents>(320243298);
    // 1 sena, 54 quinas, 540 quadras.
    QTest::newRow("3043, 15 numbers, 6 hits") << c3043 << true << 15 << 6 << std::optional<TCents>(444024078);
    // 15 quinas and 525 quadras.
    QTest::newRow("3043, 20 numbers, 5 hits") << c3043 << true << 20 << 5 << std::optional<TCents>(54359700);
    // Same counts with contest 3047's figures: 15 × 3311249 + 525 × 78239 = 90744210 cents. This
    // also shows that a sena without winners does not matter when the bet never reaches the sena.
    QTest::newRow("3047, 20 numbers, 5 hits") << c3047 << true << 20 << 5 << std::optional<TCents>(90744210);
    QTest::newRow("1, 7 numbers, 5 hits") << c1 << true << 7 << 5 << std::optional<TCents>(2 * 3915892 + 5 * 33021);
    // A six-number bet with four hits wins exactly one quadra.
    QTest::newRow("1, 6 numbers, quadra") << c1 << true << 6 << 4 << std::optional<TCents>(33021);
    // Nobody won the sena: its prize was not published, so the bet's prize is not known either.
    QTest::newRow("3047, sena without winners") << c3047 << true << 6 << 6 << unknown;
    // A single unknown level makes the whole prize unknown. The 20-number bet also holds 84 quinas
    // and 1365 quadras with known prizes, yet the result is still nullopt, not a partial sum.
    QTest::newRow("3047, 20 numbers, 6 hits") << c3047 << true << 20 << 6 << unknown;
    // Without facts, any win at a prize level has an unknown amount.
    QTest::newRow("no facts, quadra") << TContestFacts() << false << 6 << 4 << unknown;
    // With fewer than four hits nothing is owed at any level, so the prize is a known zero even
    // without facts.
    QTest::newRow("no facts, 3 hits") << TContestFacts() << false << 20 << 3 << std::optional<TCents>(0);
}

void TestPrizeRules::prizesOfRealContests()
{
    QFETCH(TContestFacts, facts);
    QFETCH(bool, hasFacts);
    QFETCH(int, numbers);
    QFETCH(int, hits);
    QFETCH(std::optional<TCents>, prize);
    // A null facts pointer is how BetPrize is told that nothing is known about the contest.
    QCOMPARE(BetPrize(PrizeCounts(numbers, hits), hasFacts ? &facts : nullptr), prize);
}

void TestPrizeRules::moneyTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<TCents>>("cents");
    const std::optional<TCents> refused;
    QTest::newRow("operator") << "R$39.158,92" << std::optional<TCents>(3915892);
    QTest::newRow("operator, no winner") << "R$0,00" << std::optional<TCents>(0);
    // Spaces after "R$" are accepted, and the result is larger than 2^31 cents, so TCents has to
    // hold it without overflow.
    QTest::newRow("millions") << "R$ 164.895.645,50" << std::optional<TCents>(16489564550);
    QTest::newRow("price") << "6,00" << std::optional<TCents>(600);
    QTest::newRow("one decimal") << "4,5" << std::optional<TCents>(450);
    QTest::newRow("whole") << "6" << std::optional<TCents>(600);
    // A point followed by one or two digits is read as the decimal mark ("6.5" is 650), while a
    // point followed by three digits is read as a thousands separator ("1.234" is 123400).
    QTest::newRow("point decimal") << "6.5" << std::optional<TCents>(650);
    QTest::newRow("point thousands") << "1.234" << std::optional<TCents>(123400);
    QTest::newRow("negative") << "-6,00" << refused;
    QTest::newRow("three decimals") << "6,001" << refused;
    QTest::newRow("word") << "seis" << refused;
    QTest::newRow("empty") << "" << refused;
    // Text that reads as a number but whose value is too large is refused.
    QTest::newRow("too large") << "99999999999999" << refused;
}

void TestPrizeRules::moneyTexts()
{
    QFETCH(QString, text);
    QFETCH(std::optional<TCents>, cents);
    QCOMPARE(CentsFromText(text), cents);
    if (cents) {
        // Each accepted amount must read back the same through both ways of writing it:
        // CentsPlain, which the prize rows below show as "3077413.08", and CentsShown.
        QCOMPARE(CentsFromText(CentsPlain(*cents)), cents);
        QCOMPARE(CentsFromText(CentsShown(*cents)), cents);
    }
}

void TestPrizeRules::priceTableBoundaries_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<std::optional<TCents>>("cost");
    const std::optional<TCents> unknown;
    // The shipped table starts on 06/09/2009, so the day before it has no price at all.
    QTest::newRow("before the first price") << "05/09/2009" << 6 << unknown;
    QTest::newRow("first day of the first price") << "06/09/2009" << 6 << std::optional<TCents>(200);
    // These two rows pin the change from 3,50 to 4,50 to the day it took effect.
    QTest::newRow("last day at 3,50") << "09/11/2019" << 6 << std::optional<TCents>(350);
    QTest::newRow("first day at 4,50") << "10/11/2019" << 6 << std::optional<TCents>(450);
    // The operator's own figures: 15 numbers cost R$ 22.522,50 at R$ 4,50 and 20 numbers
    // R$ 232.560,00 at R$ 6,00.
    QTest::newRow("15 numbers at 4,50") << "29/04/2023" << 15 << std::optional<TCents>(2252250);
    // 29/04/2023 is still at 4,50 and this day is already at 5,00: C(7,6) = 7 bets × 500 = 3500
    // cents.
    QTest::newRow("7 numbers at 5,00") << "30/04/2023" << 7 << std::optional<TCents>(3500);
    // C(20,6) = 38760 bets × 600 = 23256000 cents.
    QTest::newRow("20 numbers at 6,00") << "12/07/2025" << 20 << std::optional<TCents>(23256000);
    // An empty text gives an invalid QDate, which has no price.
    QTest::newRow("no date") << "" << 6 << unknown;
}

void TestPrizeRules::priceTableBoundaries()
{
    QFETCH(QString, date);
    QFETCH(int, numbers);
    QFETCH(std::optional<TCents>, cost);
    const TPriceTable table = DefaultPriceTable();
    QVERIFY(!table.IsEmpty());
    // A bet's cost is its number of six-number bets times the price in force on the date.
    QCOMPARE(table.BetCost(numbers, QDate::fromString(date, QStringLiteral("dd/MM/yyyy"))), cost);
}

void TestPrizeRules::priceTableFaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TPriceFault>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    const QString good = QStringLiteral("# preços\n01/01/2020;4,50;fonte\n");
    // Where is counted from zero and the message from one: Where 2 is "linha 3", the first line
    // being the comment.
    QTest::newRow("no price") << good + "02/01/2020\n"
                              << TPriceFault::Layout << 2 << "Tabela de preços, linha 3: escreva data;preço;fonte.";
    // 31/02 has the right layout but is not a real date, so it is reported as a date fault, not a
    // layout fault.
    QTest::newRow("bad date") << good + "31/02/2020;5,00;x\n"
                              << TPriceFault::Date << 2
                              << "Tabela de preços, linha 3: \"31/02/2020\" não é uma data dd/mm/aaaa.";
    // A zero price is refused just like a word would be.
    QTest::newRow("zero price") << good + "01/02/2020;0,00;x\n"
                                << TPriceFault::Price << 2
                                << "Tabela de preços, linha 3: \"0,00\" não é um preço em reais.";
    // The blank line still counts, so the repeated date sits at Where 3, "linha 4".
    QTest::newRow("date twice") << good + "\n01/01/2020;5,00;x\n"
                                << TPriceFault::Repeated << 3
                                << "Tabela de preços, linha 4: a data 01/01/2020 já tem um preço.";
    QTest::newRow("good") << good << TPriceFault::None << -1 << "";
}

void TestPrizeRules::priceTableFaults()
{
    QFETCH(QString, text);
    QFETCH(TPriceFault, fault);
    QFETCH(int, line);
    QFETCH(QString, message);
    // The problem starts filled with stale values so that the test proves Parse overwrites all
    // three fields. A good text must leave None, -1 and an empty text.
    TProblem<TPriceFault> problem{TPriceFault::Layout, QStringLiteral("stale"), 7};
    const TPriceTable table = TPriceTable::Parse(text, &problem);
    QCOMPARE(problem.Reason, fault);
    QCOMPARE(problem.Where, line);
    QCOMPARE(problem.Text, message);
    // A fault leaves the table empty, and only a fault does; no half-read table is returned.
    QCOMPARE(table.IsEmpty(), bool(problem));
}

void TestPrizeRules::priceTableTextReadsBack()
{
    const TPriceTable table = DefaultPriceTable();
    // The shipped table has six prices, and each must name where it was published, which is
    // checked as a source longer than ten characters.
    QCOMPARE(table.Entries().size(), std::size_t(6));
    for (const TPriceEntry& entry : table.Entries())
        QVERIFY2(entry.Source.size() > 10, qPrintable(entry.From.toString() + QStringLiteral(" has no source")));
    TProblem<TPriceFault> problem;
    // Text() must give back a text that Parse reads to the very same entries without any fault.
    QCOMPARE(TPriceTable::Parse(table.Text(), &problem).Entries(), table.Entries());
    QVERIFY(!problem);
}

void TestPrizeRules::priceTableInForce_data()
{
    QTest::addColumn<QByteArray>("own"); // the player's copy; null: none
    QTest::addColumn<bool>("owned");     // the player's copy is in force
    QTest::addColumn<TPriceFault>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text"); // the text to edit; empty: the shipped one
    QTest::newRow("none") << QByteArray() << false << TPriceFault::None << -1 << "";
    // CRLF line ends in the player's file come back as plain LF in the text offered for editing.
    QTest::newRow("own") << QByteArray("# minha\r\n01/01/2020;7,00;eu\r\n") << true << TPriceFault::None << -1
                         << "# minha\n01/01/2020;7,00;eu\n";
    // A copy at fault is not in force, but its own text, not the shipped one, is what the dialog
    // shows, so it can be mended where it breaks.
    QTest::newRow("at fault") << QByteArray("# minha\n01/01/2020;sete;eu\n") << false << TPriceFault::Price << 1
                              << "# minha\n01/01/2020;sete;eu\n";
    // A file with only comments is an Empty fault with no line, since no single line is to blame.
    QTest::newRow("no price") << QByteArray("# só comentários\n") << false << TPriceFault::Empty << -1
                              << "# só comentários\n";
}

void TestPrizeRules::priceTableInForce()
{
    QFETCH(QByteArray, own);
    QFETCH(bool, owned);
    QFETCH(TPriceFault, fault);
    QFETCH(int, line);
    QFETCH(QString, text);
    // Each row gets its own fresh folder, so a copy written by one row cannot reach the next.
    QTemporaryDir folder;
    if (!own.isNull())
        WriteAll(PriceTableFileName(folder.path()), own);
    const TPriceTableInForce inForce = PriceTableInForce(folder.path());
    QCOMPARE(inForce.Own, owned);
    QCOMPARE(inForce.Problem.Reason, fault);
    QCOMPARE(inForce.Problem.Where, line);
    QCOMPARE(inForce.Text, text.isEmpty() ? DefaultPriceTableText() : text);
    if (owned) {
        // 01/01/2026 falls after the player's only entry, 01/01/2020 at 7,00, so that price
        // applies.
        QCOMPARE(inForce.Table.PriceAt(QDate(2026, 1, 1)), std::optional<TCents>(700));
    } else {
        QCOMPARE(inForce.Table.Entries(), DefaultPriceTable().Entries());
        // The player learns which file is at fault and what is used instead.
        if (inForce.Problem)
            QVERIFY2(inForce.Problem.Text.contains(PriceTableFileName(folder.path())) &&
                         inForce.Problem.Text.contains(QStringLiteral("Vale a tabela que vem com o programa")),
                     qPrintable(inForce.Problem.Text));
    }
    // The shipped text opens with a comment line.
    QVERIFY(DefaultPriceTableText().startsWith(u'#'));
}

void TestPrizeRules::priceTableSaveKeepsOnlyATable()
{
    QTemporaryDir folder;
    const QString file = PriceTableFileName(folder.path());
    // A refused save reports the fault's line; "cinco" sits on the second line, Where 1.
    QCOMPARE(PriceTableSave(folder.path(), QStringLiteral("01/01/2020;4,50;x\n02/01/2020;cinco;y")).Where, 1);
    QCOMPARE(PriceTableSave(folder.path(), QStringLiteral("# nada\n")).Reason, TPriceFault::Empty);
    // Neither refused save leaves a file behind.
    QVERIFY(!QFile::exists(file));
    // A save that succeeds returns a problem that tests false. The CRLF is normalised and a final
    // newline added, as the next comparison shows.
    QVERIFY(!PriceTableSave(folder.path(), QStringLiteral("# minha\r\n01/01/2020;7,00;eu")));
    QCOMPARE(ReadAll(file), QByteArray("# minha\n01/01/2020;7,00;eu\n"));
    QVERIFY(PriceTableInForce(folder.path()).Own);
    // The shipped text is the shipped table, not a copy that would hide the next version's prices.
    QVERIFY(!PriceTableSave(folder.path(), DefaultPriceTableText()));
    // Saving the shipped text removes the player's earlier copy instead of writing one.
    QVERIFY(!QFile::exists(file));
}

void TestPrizeRules::factsOfTheWholeHistory()
{
    // The operator's own export, Bola columns and all, reads by column name.
    TProblem<TFactsFault> problem;
    const TContestFactsMap facts =
        ContestFactsRead(QStringLiteral(NORVADEL_TEST_DATA "/megasena-prizes.tsv"), &problem);
    QVERIFY2(!problem, qPrintable(problem.Text));
    // 3047 contests, numbered from 1 with no gap, which the line-by-number check below relies on.
    QCOMPARE(facts.size(), std::size_t(3047));
    const TContestFacts& first = facts.at(1);
    QCOMPARE(first.Date, QDate(1996, 3, 11));
    QVERIFY(first.HasPrizes);
    QCOMPARE(first.Level(TPrizeLevel::Sena).Winners, 0);
    QCOMPARE(first.Level(TPrizeLevel::Quina).Winners, 17);
    QCOMPARE(first.Level(TPrizeLevel::Quina).Prize, TCents(3915892));
    QCOMPARE(first.Level(TPrizeLevel::Quadra).Prize, TCents(33021));
    // A sena prize above 2^31 cents read from a real contest.
    QCOMPARE(facts.at(3042).Level(TPrizeLevel::Sena).Prize, TCents(16489564550));

    // Written in the file's own layout and read back the same; a contest with a date only too.
    TContestFactsMap kept = facts;
    // A contest with only a date, no prize levels, is added after the last one read.
    kept[3048] = TContestFacts{QDate(2026, 8, 22), false, {}};
    QTemporaryDir folder;
    const QString file = ContestFactsFileName(folder.path());
    // The write returns a problem, which tests false when the file was written.
    QVERIFY(!ContestFactsWrite(file, kept));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // With the heading first and one line per contest in number order, the line index equals the
    // contest number.
    const QList<QByteArray> lines = written.readAll().split('\n');
    QCOMPARE(lines.first(),
             QByteArray("Concurso\tData do Sorteio\tGanhadores 6 acertos\tRateio 6 acertos\t"
                        "Ganhadores 5 acertos\tRateio 5 acertos\tGanhadores 4 acertos\tRateio 4 acertos"));
    QCOMPARE(lines.at(1), QByteArray("1\t11/03/1996\t0\tR$0,00\t17\tR$39.158,92\t2016\tR$330,21"));
    // A contest without prizes keeps all six prize columns, left empty.
    QCOMPARE(lines.at(3048), QByteArray("3048\t22/08/2026\t\t\t\t\t\t"));
    const TContestFactsMap back = ContestFactsRead(file, &problem);
    QVERIFY2(!problem, qPrintable(problem.Text));
    QCOMPARE(back.size(), kept.size());
    for (const auto& [number, contest] : kept) {
        const TContestFacts& other = back.at(number);
        QCOMPARE(other.Date, contest.Date);
        QCOMPARE(other.HasPrizes, contest.HasPrizes);
        // Prize levels are compared only for contests that have prizes; for the others only the
        // date and the flag must match.
        for (std::size_t level = 0; contest.HasPrizes && level < contest.Levels.size(); ++level) {
            QCOMPARE(other.Levels[level].Winners, contest.Levels[level].Winners);
            QCOMPARE(other.Levels[level].Prize, contest.Levels[level].Prize);
        }
    }
    // No file yet: no facts, and no fault.
    QVERIFY(ContestFactsRead(folder.filePath(QStringLiteral("nenhum.tsv")), &problem).empty());
    QVERIFY(!problem);
}

void TestPrizeRules::factsFaults_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<TFactsFault>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("kept");
    const QString heading = ContestFactsColumns().join(u'\t');
    const QString good = QStringLiteral("1\t11/03/1996\t0\tR$0,00\t17\tR$39.158,92\t2016\tR$330,21");
    QTest::newRow("empty") << QStringList() << TFactsFault::NoHeading << 0 << 0;
    QTest::newRow("no date column") << QStringList{"Concurso\tRateio 6 acertos"} << TFactsFault::MissingColumn << 0
                                    << 0;
    // The prize columns must come complete or not at all: part of them is refused, while none of
    // them is accepted in the dates-only row.
    QTest::newRow("half the prize columns")
        << QStringList{"Concurso\tData do Sorteio\tGanhadores 6 acertos"} << TFactsFault::MissingColumn << 0 << 0;
    QTest::newRow("bad number") << QStringList{heading, good, "x\t12/03/1996"} << TFactsFault::Number << 2 << 1;
    QTest::newRow("bad date") << QStringList{heading, good, "2\t31/02/1996"} << TFactsFault::Date << 2 << 1;
    QTest::newRow("bad winners") << QStringList{heading, "2\t12/03/1996\tmuitos\tR$0,00\t1\tR$1,00\t1\tR$1,00"}
                                 << TFactsFault::Winners << 1 << 0;
    QTest::newRow("bad prize") << QStringList{heading, "2\t12/03/1996\t0\tR$0,00\t1\tR$ um\t1\tR$1,00"}
                               << TFactsFault::Prize << 1 << 0;
    // The columns may come in any order, as long as they are found by name, and the final blank
    // line is skipped rather than read as a contest.
    QTest::newRow("dates only") << QStringList{"Data do Sorteio\tConcurso", "15/03/1996\t2", ""} << TFactsFault::None
                                << -1 << 1;
}

void TestPrizeRules::factsFaults()
{
    QFETCH(QStringList, lines);
    QFETCH(TFactsFault, fault);
    QFETCH(int, line);
    QFETCH(int, kept);
    TProblem<TFactsFault> problem;
    const TContestFactsMap facts = ContestFactsParse(lines, &problem);
    QCOMPARE(problem.Reason, fault);
    QCOMPARE(problem.Where, line);
    // Text is set exactly when the problem holds a fault.
    QCOMPARE(bool(problem), !problem.Text.isEmpty());
    QCOMPARE(int(facts.size()), kept);
}

void TestPrizeRules::factsMergeKeepsKnownPrizes()
{
    TContestFactsMap stored =
        ContestFactsParse({ContestFactsColumns().join(u'\t'),
                           QStringLiteral("1\t11/03/1996\t0\tR$0,00\t17\tR$39.158,92\t2016\tR$330,21")});
    // A contest typed by hand gets its date; the known prizes of contest 1 stay.
    TContestFactsMap added;
    added[1] = TContestFacts{QDate(1996, 3, 12), false, {}};
    added[2] = TContestFacts{QDate(1996, 3, 18), false, {}};
    // The hand-typed date replaces the stored one. Contest 1's prizes stay because the added entry
    // has none, and contest 2 is inserted.
    ContestFactsMerge(stored, added);
    QCOMPARE(stored.size(), std::size_t(2));
    QCOMPARE(stored.at(1).Date, QDate(1996, 3, 12));
    QVERIFY(stored.at(1).HasPrizes);
    QCOMPARE(stored.at(1).Level(TPrizeLevel::Quina).Prize, TCents(3915892));
    QVERIFY(!stored.at(2).HasPrizes);
}

void TestPrizeRules::factsUnwritableFolder()
{
    REQUIRE_FILE_MODES();
    QTemporaryDir folder;
    // With the folder read-only no new file can be created inside it.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    const TProblem<TFactsFault> problem = ContestFactsWrite(ContestFactsFileName(folder.path()), {});
    // Write access is given back before any check, because a failing QCOMPARE returns at once and
    // would otherwise leave a folder that QTemporaryDir cannot remove.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(problem.Reason, TFactsFault::Unwritable);
    QVERIFY2(problem.Text.startsWith(QStringLiteral("Não foi possível gravar ")), qPrintable(problem.Text));
}

void TestPrizeRules::factsAdded_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("damaged");
    const QByteArray heading = ContestFactsColumns().join(u'\t').toUtf8() + '\n';
    // Contests added by date alone are written with empty prize columns.
    const QByteArray first = "1\t11/03/1996\t\t\t\t\t\t\n";
    const QByteArray second = "2\t18/03/1996\t\t\t\t\t\t\n";
    const QByteArray third = "3\t25/03/1996\t0\tR$0,00\t1\tR$10,00\t2\tR$1,00\n";
    QTest::newRow("no file yet") << QByteArray() << heading + first + second << false;
    // A contest already in the file, written by someone else, is kept. The added ones are placed
    // before it, in number order.
    QTest::newRow("another writer's contest stays") << heading + third << heading + first + second + third << false;
    // The operator's own export is left as it is when it already has every fact.
    const QByteArray operatorLayout = "Concurso\tData do Sorteio\tBola1\n1\t11/03/1996\t04\n2\t18/03/1996\t10\n";
    QTest::newRow("nothing new") << operatorLayout << operatorLayout << false;
    // The damaged line "4\tamanhã" is dropped from the rewritten file. The good contest 3 and the
    // added dates remain, and the bytes as they were go to a "*.danificado-*" copy.
    QTest::newRow("damaged") << heading + third + "4\tamanhã\n" << heading + first + second + third << true;
}

// The dates of contests 1 and 2 added to the facts file as it stands.
void TestPrizeRules::factsAdded()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, damaged);
    QTemporaryDir folder;
    const QString file = ContestFactsFileName(folder.path());
    if (!before.isNull())
        WriteAll(file, before);
    TContestFactsMap added;
    added[2] = TContestFacts{QDate(1996, 3, 18), false, {}};
    // Contest 1 is added after contest 2, so the file's number order must come from the writing,
    // not from the order of adding.
    added[1] = TContestFacts{QDate(1996, 3, 11), false, {}};
    const TFactsFile result = ContestFactsAdd(file, added);
    QVERIFY2(!result.Problem, qPrintable(result.Problem.Text));
    QCOMPARE(ReadAll(file), after);
    // The facts handed back must be exactly what a fresh read of the written file gives.
    QCOMPARE(QByteArray(ContestFactsText(result.Facts)), ContestFactsText(ContestFactsRead(file)));
    const QStringList copies = QDir(folder.path()).entryList({QStringLiteral("*.danificado-*")});
    QCOMPARE(copies.size(), damaged ? 1 : 0);
    QCOMPARE(result.Damage.Message.isEmpty(), !damaged);
    if (damaged) {
        // The copy holds the damaged file byte for byte as it stood before the write.
        QCOMPARE(ReadAll(folder.filePath(copies.first())), before);
        QVERIFY2(result.Damage.Message.contains(QStringLiteral("está danificado")), qPrintable(result.Damage.Message));
    }
}

// A file that cannot be read, or a damaged one whose copy cannot be kept, is not written over.
void TestPrizeRules::factsNotWrittenOverWhatCannotBeKept()
{
    REQUIRE_FILE_MODES();
    TContestFactsMap added;
    added[1] = TContestFacts{QDate(1996, 3, 11), false, {}};
    QTemporaryDir folder;
    const QString file = ContestFactsFileName(folder.path());
    const QByteArray damaged = "Concurso\tData do Sorteio\n4\tamanhã\n";
    WriteAll(file, damaged);

    // A write-only file cannot be read, so nothing is known about it, and it must be left as it
    // is.
    QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
    TFactsFile result = ContestFactsAdd(file, added);
    // Read access is given back before the checks, for the same reason as in the unwritable-folder
    // test.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(result.Problem.Reason, TFactsFault::Unreadable);
    QCOMPARE(ReadAll(file), damaged);

    // The file is readable and damaged, but the read-only folder cannot take its copy. The file is
    // then not rewritten, and no copy is left.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    result = ContestFactsAdd(file, added);
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(result.Problem.Reason, TFactsFault::NotKept);
    QVERIFY2(result.Problem.Text.contains(QStringLiteral("Não foi possível guardar uma cópia")),
             qPrintable(result.Problem.Text));
    QCOMPARE(ReadAll(file), damaged);
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.danificado-*")}), QStringList());
}

void TestPrizeRules::prizeRunRowsAndSums()
{
    const auto bet = [](const char* aNumbers) {
        TPrizeBet prizeBet;
        if (!PrizeBetFrom(QString::fromLatin1(aNumbers), prizeBet))
            qFatal("not a bet: %s", aNumbers);
        return prizeBet;
    };
    const auto mask = [&](const char* aNumbers) { return bet(aNumbers).Mask; };
    // Contest 3043 (R$ 6,00 a bet then) and contest 1 (before the first price in the table).
    const TContestFacts c3043 = Facts("11/08/2026", 1, "R$3.077.413,08", 48, "R$20.836,65", 3746, "R$440,09");
    const TContestFacts c1 = Facts("11/03/1996", 0, "R$0,00", 17, "R$39.158,92", 2016, "R$330,21");
    // "bolao" holds one six-number and one seven-number bet, "vazio" holds none, and "sete" holds
    // one seven-number bet.
    const std::vector<TPrizeGroup> groups{
        {QStringLiteral("bolao"), {bet("10;11;16;37;42;53"), bet("10;11;16;37;01;02;03")}},
        {QStringLiteral("vazio"), {}},
        {QStringLiteral("sete"), {bet("04;05;30;33;41;01;02")}},
    };
    // The mask of contest 3043's six drawn numbers.
    const std::vector<TPrizeContest> known{{3043, mask("10;11;16;37;42;53"), &c3043}};
    QStringList rows;
    // The callback gets one row per winning bet; the "sete" bet shares no number with the draw and
    // gives no row.
    const auto summaries = PrizeRun(groups, known, DefaultPriceTable(), [&](const TPrizeHit& aHit) {
        rows.append(QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                        .arg(aHit.Group)
                        .arg(aHit.Bet)
                        .arg(aHit.Hits)
                        .arg(aHit.Counts.Senas)
                        .arg(aHit.Counts.Quinas)
                        .arg(aHit.Counts.Quadras)
                        .arg(aHit.Prize ? CentsPlain(*aHit.Prize) : QString()));
    });
    // Bet 1 of group 0 hits 10, 11, 16 and 37, so it has 4 hits and C(4,4)·C(3,2) = 3 quadras: 3 ×
    // 440,09 = 1320.27.
    QCOMPARE(rows, QStringList({"0,0,6,1,0,0,3077413.08", "0,1,4,0,0,3,1320.27"}));
    // One summary per group, in group order, plus a last one that adds them all up.
    QCOMPARE(summaries.size(), std::size_t(4));
    // bolao: 1 + 7 six-number bets at R$ 6,00.
    QCOMPARE(summaries[0].Bets, qint64(2));
    // 1 × 600 for the six-number bet plus 7 × 600 for the seven-number bet = 4800 cents.
    QCOMPARE(summaries[0].Spent, std::optional<TCents>(4800));
    QCOMPARE(summaries[0].Won, std::optional<TCents>(307741308 + 3 * 44009));
    QCOMPARE(summaries[0].Balance(), std::optional<TCents>(307741308 + 3 * 44009 - 4800));
    // A group with no bets has a known zero spent, not an unknown.
    QCOMPARE(summaries[1].Spent, std::optional<TCents>(0));
    // The seven-number bet costs 7 × 600 = 4200 cents and wins nothing.
    QCOMPARE(summaries[2].Spent, std::optional<TCents>(4200));
    QCOMPARE(summaries[2].Won, std::optional<TCents>(0));
    QCOMPARE(summaries[3].Bets, qint64(3));
    QCOMPARE(summaries[3].Contests, qint64(1));
    // Total spent: 4800 + 0 + 4200 = 9000 cents.
    QCOMPARE(summaries[3].Spent, std::optional<TCents>(9000));
    QCOMPARE(summaries[3].Won, std::optional<TCents>(307741308 + 3 * 44009));

    // Contest 1 has no price in the table and contest 9 has no facts: what they cost and what
    // the quadra of contest 9 paid are unknown, and so are the sums, never zero.
    const std::vector<TPrizeContest> unknown{{1, mask("04;05;30;33;41;52"), &c1},
                                             {9, mask("04;05;30;33;50;51"), nullptr}};
    // Without a callback only the sums are computed; partial[1] is the total of the single group.
    const auto partial = PrizeRun({groups[2]}, unknown, DefaultPriceTable());
    // Contest 1, in 1996, falls before the first price in the table, so the cost is unknown.
    QCOMPARE(partial[0].Spent, std::nullopt);
    QCOMPARE(partial[0].Won, std::nullopt);
    QCOMPARE(partial[0].Balance(), std::nullopt);
    // Against contest 9 the "sete" bet has 4 hits, a quadra with no facts. That unknown spreads
    // into the total as well.
    QCOMPARE(partial[1].Won, std::nullopt);
}

// These checks need no widgets, so the run uses a core application only.
QTEST_GUILESS_MAIN(TestPrizeRules)
#include "TestPrizeRules.moc"
