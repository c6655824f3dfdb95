// prize_bench: what 1,000 seeded random bets of 6 to 20 numbers in 10 groups won and cost over the
// full draw history, with the operator's prizes and the price table.
//   (a) in process: the contests and their prizes read from Concursos.inx and the file beside it,
//       then the prizes and sums of every group (PrizeRun);
//   (b) norvadel-cli prizes end to end (CSV of every prize row) and with --summary;
//   (c) norvadel-cli check of the same bets into a .Result, for comparison: the prizes should
//       cost no more than 1.5 times the check.
// Prints a table: best time of N runs, CPU time and peak memory of the children.
//
// Usage: prize_bench [--runs N]   (default 5)

#include "bench/BenchBets.h"
#include "bench/BenchChild.h"
#include "lottery/BetRules.h"
#include "lottery/CheckRules.h"
#include "lottery/ContestFacts.h"
#include "lottery/PrizeRun.h"
#include "lottery/TContestStore.h"
#include "store/TManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--runs")
        runs = std::max(1, args[2].toInt());
    const QString cli = QStringLiteral(NORVADEL_CLI);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    // The whole history kept as the program keeps it, with the operator's prizes beside it.
    if (!HistoryDataFolderMake(cli, dir.path())) {
        std::fprintf(stderr, "prize_bench: cannot prepare the data folder\n");
        return 2;
    }
    const QString contestsFile = ContestsFileName(dir.path());
    const QStringList betFiles = BenchBetFilesWrite(dir.path(), 20);
    if (betFiles.isEmpty())
        return 2;

    // (a) in process
    double bestLoad = 1e300;
    double bestRun = 1e300;
    qint64 rows = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        TManager store(contestsFile, true);
        store.setiSaveOnFree(false);
        TContestGrid grid;
        ContestsLoad(store, grid);
        const TContestFactsMap facts = ContestFactsRead(ContestFactsFileName(dir.path()));
        std::vector<TPrizeContest> contests;
        for (const TContestRow& row : grid.Rows()) {
            TPrizeContest contest{row.Number.toInt(), 0, nullptr};
            if (!NumberMask(row.Numbers, contest.Mask))
                continue;
            if (const auto found = facts.find(contest.Number); found != facts.end())
                contest.Facts = &found->second;
            contests.push_back(contest);
        }
        std::vector<TPrizeGroup> groups;
        for (const QString& file : betFiles) {
            TPrizeGroup group{GroupNameFromFile(file), {}};
            for (const QString& line : BetLinesCheck(BetFileRead(file)).Accepted) {
                TPrizeBet bet;
                if (PrizeBetFrom(line, bet))
                    group.Bets.push_back(bet);
            }
            groups.push_back(std::move(group));
        }
        const TPriceTable prices = DefaultPriceTable();
        const double load = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        qint64 count = 0;
        const auto summaries = PrizeRun(groups, contests, prices, [&count](const TPrizeHit&) { ++count; });
        const double run = double(timer.nsecsElapsed()) / 1e6;
        if (summaries.size() != groups.size() + 1)
            return 1;
        rows = count;
        bestLoad = std::min(bestLoad, load);
        bestRun = std::min(bestRun, run);
    }

    // (b) and (c) as child processes
    QStringList bets;
    for (const QString& file : betFiles)
        bets << QStringLiteral("--bets") << file;
    const QStringList prizes =
        QStringList{cli, QStringLiteral("prizes"), QStringLiteral("--contests"), contestsFile} + bets;
    const QStringList summary = prizes + QStringList{QStringLiteral("--summary")};
    const QStringList check = QStringList{cli, QStringLiteral("check"), QStringLiteral("--contests"), contestsFile} +
                              bets + QStringList{QStringLiteral("--out"), dir.filePath(QStringLiteral("bench.Result"))};
    TBest bestPrizes;
    TBest bestSummary;
    TBest bestCheck;
    for (int r = 0; r < runs; ++r) {
        for (const auto& [childArgs, best, out] :
             {std::tuple{prizes, &bestPrizes, "prizes.csv"}, std::tuple{summary, &bestSummary, "summary.csv"},
              std::tuple{check, &bestCheck, "check.out"}}) {
            QFile::remove(dir.filePath(QStringLiteral("bench.Result")));
            const TChild child = ChildRun(childArgs, dir.filePath(QString::fromLatin1(out)));
            if (child.Status != 0) {
                std::fprintf(stderr, "prize_bench: %s failed (%d)\n", qPrintable(childArgs.value(1)), child.Status);
                return 1;
            }
            best->Take(child);
        }
    }

    std::printf("Prizes of 1,000 bets of 6 to 20 numbers (10 groups) over %d contests; best of %d runs\n\n", 3047,
                runs);
    std::printf("%-46s %10s %10s %10s\n", "step", "wall ms", "cpu ms", "peak MB");
    std::printf("%-46s %10.1f %10s %10s\n", "(a) load contests, prizes, bets, price table", bestLoad, "", "");
    std::printf("%-46s %10.1f %10s %10s\n", "(a) prizes and sums in process", bestRun, "", "");
    std::printf("%-46s %10.1f %10.1f %10.1f\n", "(b) norvadel-cli prizes (CSV rows)", bestPrizes.Ms, bestPrizes.CpuMs,
                double(bestPrizes.PeakKb) / 1024);
    std::printf("%-46s %10.1f %10.1f %10.1f\n", "(b) norvadel-cli prizes --summary", bestSummary.Ms, bestSummary.CpuMs,
                double(bestSummary.PeakKb) / 1024);
    std::printf("%-46s %10.1f %10.1f %10.1f\n", "(c) norvadel-cli check, same bets", bestCheck.Ms, bestCheck.CpuMs,
                double(bestCheck.PeakKb) / 1024);
    std::printf("\nprize rows: %lld; prizes/check: %.2f (target at most 1.50)\n", static_cast<long long>(rows),
                bestPrizes.Ms / bestCheck.Ms);
    return 0;
}
