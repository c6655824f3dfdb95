// mail_bench: how long the window's event loop stands still while the crash report's mail goes to
// a server that never lets the send finish: one that accepts and never answers, one that sends a
// "220-" continuation line every 100 ms and never ends its greeting, and a port that never
// connects. The crash dialog's own send (FeedBack) runs offscreen until the deadline ends it; a
// 1 ms timer on the window's thread records the longest gap between two of its turns.
//
//   mail_bench [--deadline MS] [--runs N]
//
// Target: the longest gap at most 50 ms, whatever the server does.

#include "app/Dialogs.h"
#include "app/TNorvadelApplication.h"
#include "support/TfrmCrashSystem.h"
#include "util/Globals.h"
#include "util/LogFile.h"
#include "tests/support/StallingSmtpServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct TRun
{
    double SendMs = 0;
    double LongestGapMs = 0;
    int Turns = 0;
    bool Sent = false;
};

// One FeedBack of the crash dialog to 127.0.0.1:aPort, timing the turns of the event loop.
TRun SendOnce(quint16 aPort, int aDeadline)
{
    TfrmCrashSystem dialog;
    dialog.show();
    dialog.IdSMTP.Timeout = aDeadline;
    dialog.MailSMTP(QStringLiteral("erros@norvadel.example"), QStringLiteral("127.0.0.1"), QString::number(aPort),
                    QString());
    dialog.MailMessage(false, QStringLiteral("jose@loja.example"), QStringLiteral("José"), QStringLiteral("Lotérica"),
                       QString(), QString());
    QCoreApplication::processEvents();

    TRun run;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        run.LongestGapMs = std::max(run.LongestGapMs, double(now - last) / 1e6);
        last = now;
        ++run.Turns;
    });
    ticker.start(1);
    clock.start();
    run.Sent = dialog.FeedBack(QString(), QString(), TfrmCrashSystem::DefaultText(),
                               QStringLiteral("erros@norvadel.example"), QString(), QString(), 0, false, QString());
    const qint64 end = clock.nsecsElapsed();
    // The stretch from the last turn to the end of the send counts as a gap too.
    run.LongestGapMs = std::max(run.LongestGapMs, double(end - last) / 1e6);
    run.SendMs = double(end) / 1e6;
    return run;
}

double Median(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    return aValues[aValues.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TNorvadelApplication app(argc, argv);
    int deadline = 2000;
    int runs = 3;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--deadline")
            deadline = std::max(100, args[++i].toInt());
        else if (args[i] == u"--runs")
            runs = std::max(1, args[++i].toInt());
    }

    QTemporaryDir temp;
    ExeFolder = temp.path() + QLatin1Char('/');
    LogFileName = temp.filePath(QStringLiteral("Log.log"));
    Dialogs::SetHandler(std::make_shared<Dialogs::TScriptedHandler>());

    std::printf("The crash report's mail against servers that never let it finish: deadline %d ms, %d runs each\n",
                deadline, runs);
    std::printf("%-34s %10s %16s %12s %8s\n", "server", "send ms", "longest gap ms", "turns/run", "sent");
    const auto report = [&](const char* aName, quint16 aPort) {
        std::vector<double> sends;
        double longest = 0;
        int turns = 0;
        bool sent = false;
        for (int r = 0; r < runs; ++r) {
            const TRun run = SendOnce(aPort, deadline);
            sends.push_back(run.SendMs);
            longest = std::max(longest, run.LongestGapMs);
            turns += run.Turns;
            sent = sent || run.Sent;
        }
        std::printf("%-34s %10.0f %16.1f %12d %8s  (target <= 50 ms)\n", aName, Median(sends), longest, turns / runs,
                    sent ? "yes" : "no");
    };
    {
        TStallingSmtpServer silent(TStallingSmtpServer::Silent);
        report("silent server", silent.Port);
    }
    {
        TStallingSmtpServer endless(TStallingSmtpServer::EndlessGreeting);
        report("endless \"220-\" lines, every 100 ms", endless.Port);
    }
    {
        TBlackHole hole;
        if (hole.Full)
            report("port that never connects", hole.Port);
    }
    return 0;
}
