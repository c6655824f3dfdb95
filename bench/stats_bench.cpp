// stats_bench: the number statistics over the full draw history (3,047 contests).
//   (a) loading the contests alone: Concursos.inx, the dates beside it, the contests of the statistics;
//   (b) the statistics of the whole history (times, delays, pairs, spreads) and a 20-number bet laid over;
//   (c) norvadel-cli stats end to end;
//   (d) the statistics screen's first paint with its charts, offscreen: construct, show and grab.
// Prints a table: best time of N runs (the in-process rows also the mean of 100 calls per run).
//
// Usage: stats_bench [--runs N]   (default 5)

#include "bench/BenchChild.h"
#include "lottery/ContestFacts.h"
#include "lottery/NumberStats.h"
#include "lottery/TContestStore.h"
#include "lottery/TfrmEstatisticas.h"
#include "store/TManager.h"
#include "util/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

double Ms(const QElapsedTimer& aTimer)
{
    return double(aTimer.nsecsElapsed()) / 1e6;
}

std::vector<TStatsContest> HistoryLoad(const QString& aFolder)
{
    TManager store(ContestsFileName(aFolder), true);
    store.setiSaveOnFree(false);
    TContestGrid grid;
    ContestsLoad(store, grid);
    return StatsContestsFrom(grid.Rows(), ContestFactsRead(ContestFactsFileName(aFolder)));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"--runs")
        runs = std::max(1, args[2].toInt());
    const QString cli = QStringLiteral(NORVADEL_CLI);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    // The whole history kept as the program keeps it, with the operator's dates beside it.
    if (!HistoryDataFolderMake(cli, dir.path())) {
        std::fprintf(stderr, "stats_bench: cannot prepare the data folder\n");
        return 2;
    }

    // (a)
    double bestLoad = 1e300;
    std::vector<TStatsContest> contests;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        contests = HistoryLoad(dir.path());
        bestLoad = std::min(bestLoad, Ms(timer));
    }

    // (b) each run times 100 calls, for a figure well above the clock's grain
    constexpr int kCalls = 100;
    std::uint64_t bet = 0;
    StatsBetRead(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20"), bet);
    double bestStats = 1e300;
    double bestBet = 1e300;
    int check = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kCalls; ++i)
            check += NumberStatsOf(contests, 15).Of(10).Times;
        bestStats = std::min(bestStats, Ms(timer) / kCalls);
        timer.restart();
        for (int i = 0; i < kCalls; ++i)
            check += BetOverlayOf(bet, contests).Senas;
        bestBet = std::min(bestBet, Ms(timer) / kCalls);
    }

    // (c)
    TBest bestCli;
    for (int r = 0; r < runs; ++r) {
        const TChild child =
            ChildRun({cli, QStringLiteral("stats"), QStringLiteral("--contests"), ContestsFileName(dir.path())},
                     dir.filePath(QStringLiteral("stats.csv")));
        if (child.Status != 0) {
            std::fprintf(stderr, "stats_bench: norvadel-cli stats failed (%d)\n", child.Status);
            return 2;
        }
        bestCli.Take(child);
    }

    // (d) a new screen each run, as the first opening makes it
    DataFolder = dir.path();
    double bestPaint = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        auto screen = std::make_unique<TfrmEstatisticas>();
        screen->resize(1200, 740);
        screen->show();
        const QPixmap picture = screen->grab();
        bestPaint = std::min(bestPaint, Ms(timer));
        check += picture.isNull() ? 0 : 1;
    }

    std::printf("Number statistics over %d contests; best of %d runs\n\n", int(contests.size()), runs);
    std::printf("%-52s %10s %10s %10s\n", "step", "wall ms", "cpu ms", "peak MB");
    std::printf("%-52s %10.2f %10s %10s\n", "(a) load contests and dates (Concursos.inx + tsv)", bestLoad, "", "");
    std::printf("%-52s %10.3f %10s %10s\n", "(b) statistics of the whole history, 15 pairs", bestStats, "", "");
    std::printf("%-52s %10.3f %10s %10s\n", "(b) a 20-number bet laid over the whole history", bestBet, "", "");
    std::printf("%-52s %10.1f %10.1f %10.1f\n", "(c) norvadel-cli stats", bestCli.Ms, bestCli.CpuMs,
                double(bestCli.PeakKb) / 1024.0);
    std::printf("%-52s %10.1f %10s %10s\n", "(d) screen: construct + show + grab, with charts", bestPaint, "", "");
    return check > 0 ? 0 : 1;
}
