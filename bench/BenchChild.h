#pragma once

// A benchmark's child process: runs a program to its end with its standard output sent to a
// file, and gives its wall time, CPU time and peak resident memory.

#include "lottery/ContestFacts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

struct TChild
{
    double Ms = 0;
    double CpuMs = 0; // user and system time of the child, all its threads
    long PeakKb = 0;
    int Status = -1;
};

// Runs a program to its end; wall time and the child's own peak resident memory.
inline TChild ChildRun(const QStringList& aArgs, const QString& aStdout)
{
    std::vector<QByteArray> bytes;
    for (const QString& arg : aArgs)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = aStdout.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Every run starts with no file data waiting to be written, so that one run's output does
    // not slow the next (the kernel throttles writers when much data is waiting).
    sync();
    TChild child;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child.Ms = double(timer.nsecsElapsed()) / 1e6;
    child.PeakKb = usage.ru_maxrss;
    child.CpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    child.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The best of several runs of a child: the shortest wall time with its CPU time, and the highest
// peak memory of any run.
struct TBest
{
    double Ms = 1e300;
    double CpuMs = 0;
    long PeakKb = 0;

    void Take(const TChild& aChild)
    {
        if (aChild.Ms < Ms) {
            Ms = aChild.Ms;
            CpuMs = aChild.CpuMs;
        }
        PeakKb = std::max(PeakKb, aChild.PeakKb);
    }
};

// Fills aFolder as the program keeps its data: the whole draw history imported into Concursos.inx
// by aCli (norvadel-cli), the operator's dates and prizes copied beside it. False when it cannot.
inline bool HistoryDataFolderMake(const QString& aCli, const QString& aFolder)
{
    const QString history = QStringLiteral(NORVADEL_SOURCE_DIR "/tests/data/megasena-history.tsv");
    return ChildRun({aCli, QStringLiteral("import"), history, QStringLiteral("--data-folder"), aFolder},
                    aFolder + QStringLiteral("/import.out"))
                   .Status == 0 &&
           QFile::copy(QStringLiteral(NORVADEL_SOURCE_DIR "/tests/data/megasena-prizes.tsv"),
                       ContestFactsFileName(aFolder));
}
