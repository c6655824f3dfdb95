// checkscreen_bench: the checking screen driven offscreen on the real main window over the full
// history, beside the core code it drives and norvadel-cli check.
//
//   checkscreen_bench [--runs N] [--detail] [--pump MS]
//
// --detail prints every gap of 20 ms or more in (a) and (e), every announcement of new rows and
// every reset of the grid, and the memory after each step; --pump sets how often, in ms, the
// screen lets the window answer during a run and while it reads a file (the screen's own by
// default).
//
// The input is engine_bench's: the 3,047 contests of tests/data/megasena-history.tsv ("Usar
// Ultimos" with N = 3,047) against its 1,000 seeded bets in 10 marked groups, 3.05 million result
// rows. A user is registered and logged in through the login screens, Concursos.inx and the
// user's Apostas.inx are written by the core, then "Conferir jogos" opens the screen.
// (a) "Processar" until the run ends, against TCheckEngine Start + Run into a TResultsModel;
// (b) the longest time between two turns of the event loop during (a);
// (c) one "Bucar" for "Sena" from the top downwards and one from the bottom upwards;
// (d) "Salvar .Result" against `norvadel-cli check` writing the same file (the process), and
//     whether the two files are byte for byte the same;
// (e) "Abrir arquivo salvo anteriormente" of that file, with the longest event-loop gap meanwhile;
// (f) the peak resident memory of this process after (e) of the first run, and of every run.
// Every run starts from "Limpar Grade". Times are the median of N runs (5 by default), in ms.

#include "app/Dialogs.h"
#include "app/TCheckCombo.h"
#include "app/TDockPanel.h"
#include "app/TNorvadelApplication.h"
#include "app/TResultsTableModel.h"
#include "app/TfrmApresentaNorvadel.h"
#include "app/TfrmPrincipalNorvadel.h"
#include "app/TLinkLabel.h"
#include "bench/BenchBets.h"
#include "lottery/BetRules.h"
#include "lottery/CheckRules.h"
#include "lottery/ContestRules.h"
#include "lottery/TBetStore.h"
#include "lottery/TCheckEngine.h"
#include "lottery/TContestStore.h"
#include "lottery/TResultsModel.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmConfigEspec.h"
#include "store/TManager.h"
#include "users/TfrmLogin.h"
#include "users/TfrmRegLogin.h"
#include "util/Globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

const QString kLogin = QStringLiteral("Ana Lima");
const QString kSenha = QStringLiteral("segredo1");
constexpr int kContests = 3047;
bool Detail = false; // --detail: where the long gaps lie and where the memory goes

double Median(std::vector<double> aTimes)
{
    std::sort(aTimes.begin(), aTimes.end());
    return aTimes[aTimes.size() / 2];
}

double Ms(const QElapsedTimer& aTimer)
{
    return double(aTimer.nsecsElapsed()) / 1e6;
}

// A figure of /proc/self/status in MB: "VmHWM", the peak resident memory so far, or "VmRSS".
double StatusMb(const QByteArray& aField)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(aField + ':'))
            return line.mid(aField.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// The resident memory, its peak, and what malloc holds (blocks of their own, and the heap with its
// free part); the results rows are mapped on their own (TLargeAllocator), outside malloc.
void MemoryShow(const char* aAfter)
{
    if (!Detail)
        return;
    const struct mallinfo2 heap = mallinfo2();
    std::printf("after %s: resident %.1f MB, peak %.1f MB; malloc: %.1f MB in blocks of their own, heap %.1f MB of "
                "which %.1f MB free\n",
                aAfter, StatusMb("VmRSS"), StatusMb("VmHWM"), double(heap.hblkhd) / 1048576,
                double(heap.arena) / 1048576, double(heap.fordblks) / 1048576);
}

// The longest time between two turns of the event loop while aWork runs: a timer of no
// interval runs at every turn.
struct TTimed
{
    double Total = 0;
    double LongestGap = 0;
};

template <class F> TTimed Watched(const char* aWhat, F aWork)
{
    QElapsedTimer clock;
    double last = 0;
    double longest = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const double now = Ms(clock);
        longest = std::max(longest, now - last);
        if (Detail && now - last >= 20)
            std::printf("%s: gap of %.1f ms from %.1f ms\n", aWhat, now - last, last);
        last = now;
    });
    turn.start();
    clock.start();
    aWork();
    const double total = Ms(clock);
    turn.stop();
    if (Detail && total - last >= 20)
        std::printf("%s: gap of %.1f ms from %.1f ms to the end\n", aWhat, total - last, last);
    return {total, std::max(longest, total - last)};
}

template <class F> double Timed(F aWork)
{
    QElapsedTimer clock;
    clock.start();
    aWork();
    return Ms(clock);
}

bool SameBytes(const QString& aFirst, const QString& aSecond)
{
    QFile a(aFirst);
    QFile b(aSecond);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd())
        if (a.read(1 << 22) != b.read(1 << 22))
            return false;
    return true;
}

// What "Processar" drives: the engine's run into a results model (and a summary), in process.
double ModelRun(const std::vector<TContestEntry>& aEntries, const std::vector<TBetGroup>& aGroups, int& aRows)
{
    TResultsModel results;
    TResultsModel summary;
    TCheckEngine engine;
    const double time = Timed([&] {
        engine.Start(aEntries, aGroups, {false, false, false, true, true, true}, results, &summary);
        engine.Run();
    });
    aRows = results.RowCount();
    return time;
}

double CliCheck(const QStringList& aArgs)
{
    sync(); // no file data of an earlier step waiting to be written
    QProcess cli;
    const double time = Timed([&] {
        cli.start(QStringLiteral(NORVADEL_CLI), aArgs);
        cli.waitForFinished(-1);
    });
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
        std::fprintf(stderr, "checkscreen_bench: norvadel-cli check failed: %s\n",
                     cli.readAllStandardError().constData());
    return time;
}

template <class T> T* Control(QWidget* aWindow, const QString& aName)
{
    T* found = aWindow->findChild<T*>(aName);
    if (!found) {
        std::fprintf(stderr, "checkscreen_bench: no control %s\n", qPrintable(aName));
        std::exit(2);
    }
    return found;
}

void Fail(const char* aWhat)
{
    std::fprintf(stderr, "checkscreen_bench: %s\n", aWhat);
    std::exit(2);
}

} // namespace

int main(int aArgc, char** aArgv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TNorvadelApplication app(aArgc, aArgv);
    int runs = 5;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());
    Detail = args.contains(QStringLiteral("--detail"));
    if (const qsizetype pump = args.indexOf(QStringLiteral("--pump")); pump > 0 && pump + 1 < args.size())
        TfrmConferencia::SetPumpInterval(args[pump + 1].toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        Fail("no temporary folder");
    auto answers = std::make_shared<Dialogs::TScriptedHandler>();
    Dialogs::SetHandler(answers);

    const QString history = QStringLiteral(NORVADEL_SOURCE_DIR "/tests/data/megasena-history.tsv");
    const QStringList betFiles = BenchBetFilesWrite(dir.path());
    if (betFiles.size() != 10)
        Fail("the bet files could not be written");

    // The model-only run first, so that the peak memory after (e) is the screen's.
    TContestGrid contests;
    ContestImportRun(ContestFileRead(history), contests);
    const TContestListFill list = ContestListFill(contests.Rows(), false, true, kContests);
    std::vector<TBetGroup> groups;
    for (const QString& file : betFiles)
        groups.push_back({GroupNameFromFile(file), BetLinesCheck(BetFileRead(file)).Accepted});
    std::vector<double> model;
    int modelRows = 0;
    for (int r = 0; r < runs; ++r)
        model.push_back(ModelRun(list.Entries, groups, modelRows));
    MemoryShow("the model-only runs");

    // The real main window on folders of its own.
    const QString program = dir.filePath(QStringLiteral("program/"));
    const QString documents = dir.filePath(QStringLiteral("documents"));
    QDir().mkpath(program);
    QDir().mkpath(documents);
    TStartConfig config;
    config.ProgramFolder = program;
    config.DocumentsFolder = documents;
    config.SplashDelay = 0;
    auto window = std::make_unique<TfrmPrincipalNorvadel>(config);
    window->DockPanelUtils->setAutoHide(false);
    window->DockPanelUtils->show();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) || !frmLogin)
        Fail("the main window did not come up");

    // The contests, made by the core where the contest results screen reads them.
    QDir().mkpath(DataFolder);
    {
        TManager store(ContestsFileName(DataFolder), true);
        TContestGrid grid;
        ContestImportRun(ContestFileRead(history), grid);
        ContestsSave(store, grid);
    }

    // A user registered and logged in through the login screens.
    QTest::keyClick(frmLogin->lblNaoRegistrado, Qt::Key_Space);
    if (!frmRegLogin)
        Fail("no registration screen");
    const auto reg = [](const char* aControl) {
        return Control<QLineEdit>(frmRegLogin, QString::fromLatin1(aControl));
    };
    reg("cxtxtdtNome")->setText(kLogin);
    reg("cxtxtdtEmpresa")->setText(QStringLiteral("Loja"));
    reg("cxtxtdtemail")->setText(QStringLiteral("a@exemplo"));
    reg("cxtxtdtSenha")->setText(kSenha);
    reg("cxtxtdtSenhaAgain")->setText(kSenha);
    reg("cxtxtdtResposta")->setText(QStringLiteral("Tubarão"));
    Control<QPushButton>(frmRegLogin, QStringLiteral("btnRegistrar"))->click();
    Control<QLineEdit>(window.get(), QStringLiteral("edtLoginName"))->setText(kLogin);
    Control<QLineEdit>(window.get(), QStringLiteral("edtLoginSenha"))->setText(kSenha);
    Control<QPushButton>(window.get(), QStringLiteral("btnLogar"))->click();
    if (!Logado || LoginName != kLogin)
        Fail("the login failed");

    // The ten groups, stored and marked by the core in the user's Apostas.inx.
    {
        TBetStore store(UserFolder, LoginName);
        QStringList names;
        for (const QString& file : betFiles) {
            names.append(GroupNameFromFile(file));
            store.GroupStore(names.last(), BetFileRead(file));
        }
        store.MarksSave(names);
    }

    // The specific settings: "Usar Ultimos" 3,047; the summary levels as they come (Quadra,
    // Quina, Sena).
    frmConfigEspec->chkConcursosUltimos->setChecked(true);
    frmConfigEspec->seUltimos->setValue(kContests);
    if (frmConfigEspec->chkConcursosNovos->isChecked() || frmConfigEspec->chk1->isChecked() ||
        frmConfigEspec->chk2->isChecked() || frmConfigEspec->chk3->isChecked() || !frmConfigEspec->chk4->isChecked() ||
        !frmConfigEspec->chk5->isChecked() || !frmConfigEspec->chk6->isChecked())
        Fail("the settings are not the expected ones");

    frmApresentaNorvadel->btnConferenciaClick();
    QApplication::processEvents();
    if (!frmConferencia || !frmConferencia->isVisible() || !frmCadAposta)
        Fail("the checking screen did not open");
    TfrmConferencia* screen = frmConferencia;
    if (frmCadAposta->iCheckeds() != 10 || screen->cxchkcomboConcursos->EntryCount() != kContests)
        Fail("the screen does not offer 10 groups and 3,047 contests");
    screen->edtResultFileName->setText(QStringLiteral("bench"));
    MemoryShow("the checking screen opened");
    if (Detail) {
        // How long the views take to learn of the rows a run added.
        auto* announced = new QElapsedTimer;
        QObject::connect(screen->Results(), &QAbstractItemModel::rowsAboutToBeInserted, screen,
                         [announced](const QModelIndex&, int aFirst, int aLast) {
                             std::printf("(a): %d rows announced", aLast - aFirst + 1);
                             announced->start();
                         });
        QObject::connect(screen->Results(), &QAbstractItemModel::rowsInserted, screen,
                         [announced] { std::printf(" in %.1f ms\n", Ms(*announced)); });
        // And of a grid emptied or filled at once (reading a results file).
        QObject::connect(screen->Results(), &QAbstractItemModel::modelAboutToBeReset, screen, [announced] {
            std::printf("grid reset");
            announced->start();
        });
        QObject::connect(screen->Results(), &QAbstractItemModel::modelReset, screen,
                         [announced] { std::printf(" in %.1f ms\n", Ms(*announced)); });
    }
    const QString saved = UserFolder + QStringLiteral("/bench.Result");
    const QString cliOut = dir.filePath(QStringLiteral("cli.Result"));
    QStringList cliArgs{QStringLiteral("check"), QStringLiteral("--contests"), history, QStringLiteral("--last"),
                        QString::number(kContests)};
    for (const QString& file : betFiles)
        cliArgs << QStringLiteral("--bets") << file;
    cliArgs << QStringLiteral("--out") << cliOut;

    // The search box: a direction, a text, one press.
    const auto search = [&](bool aDown, const QString& aText) {
        if (screen->chkDirection->isChecked() != aDown)
            screen->chkDirection->click();
        screen->cbbBuscarPor->setCurrentText(aText);
        answers->Messages.clear();
        const double time = Timed([&] { screen->btn1->click(); });
        return std::make_pair(time, answers->Messages.isEmpty());
    };
    const QString none = QStringLiteral("Nenhum nível"); // no row holds it: the press reads every row

    std::vector<double> process, processGap, findDown, findUp, findNone, save, cli, open, openGap;
    bool identical = true;
    bool foundDown = true;
    bool foundUp = true;
    int screenRows = 0;
    int readRows = 0;
    double firstPeak = 0;
    for (int r = 0; r < runs; ++r) {
        QTest::keyClick(screen->lblResLimpaGrade, Qt::Key_Space);
        if (screen->Results()->Rows().RowCount() != 1)
            Fail("\"Limpar Grade\" left rows");
        QApplication::processEvents();

        // (a), (b)
        const TTimed run = Watched("(a)", [&] { screen->btnResProcessar->click(); });
        process.push_back(run.Total);
        processGap.push_back(run.LongestGap);
        screenRows = screen->Results()->rowCount();
        if (screen->iStatusPlay() != stpStoped || screenRows != modelRows)
            std::fprintf(stderr, "checkscreen_bench: the run ended with %d rows, the model's with %d\n", screenRows,
                         modelRows);
        QApplication::processEvents();
        MemoryShow("(a)");

        // (c) A press that finds nothing going down leaves the next one at the top; going up, at
        // the bottom.
        search(true, none);
        const auto down = search(true, QStringLiteral("Sena"));
        findDown.push_back(down.first);
        foundDown = foundDown && down.second;
        search(false, none);
        const auto up = search(false, QStringLiteral("Sena"));
        findUp.push_back(up.first);
        foundUp = foundUp && up.second;
        search(true, none);
        findNone.push_back(search(true, none).first);
        QApplication::processEvents();

        // (d)
        QFile::remove(saved);
        sync();
        save.push_back(Timed([&] { screen->btn2->click(); }));
        QFile::remove(cliOut);
        cli.push_back(CliCheck(cliArgs));
        if (!SameBytes(saved, cliOut))
            identical = false;
        MemoryShow("(d)");
        if (Detail)
            std::printf("the .Result: %.1f MB\n", double(QFileInfo(saved).size()) / 1048576);

        // (e)
        answers->PathAnswers = {saved};
        answers->Messages.clear();
        const TTimed read = Watched("(e)", [&] { screen->btnAbrirResultSalvo->click(); });
        open.push_back(read.Total);
        openGap.push_back(read.LongestGap);
        readRows = screen->Results()->rowCount();
        if (!answers->Messages.isEmpty() || readRows != screenRows + 1)
            std::fprintf(stderr, "checkscreen_bench: reading the file back gave %d rows (%s)\n", readRows,
                         qPrintable(answers->Messages.join(u' ')));
        QApplication::processEvents();
        MemoryShow("(e)");
        if (r == 0)
            firstPeak = StatusMb("VmHWM");
    }
    // (f)
    const double peak = StatusMb("VmHWM");

    const double a = Median(process), aModel = Median(model), b = Median(processGap);
    const double c1 = Median(findDown), c2 = Median(findUp), c3 = Median(findNone);
    const double d = Median(save), dCli = Median(cli), e = Median(open), eGap = Median(openGap);
    const auto verdict = [](bool aMet) { return aMet ? "met" : "MISSED"; };
    std::printf("checkscreen_bench: %d contests x 1,000 bets in 10 groups, %d grid rows; median of %d runs, ms\n",
                kContests, screenRows, runs);
    std::printf("%-58s %10s %10s %7s %10s %7s\n", "measure", "screen", "reference", "ratio", "target", "");
    std::printf("%-58s %10.1f %10.1f %6.2fx %10s %7s\n", "(a) \"Processar\" to the end vs engine run into the model", a,
                aModel, a / aModel, "<=1s,<=5x", verdict(a <= 1000 && a <= 5 * aModel));
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n", "(b) longest time between event loop turns during (a)", b, "-", "-",
                "<= 50ms", verdict(b <= 50));
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n",
                foundDown ? "(c) \"Bucar\" Sena from the top downwards (found)"
                          : "(c) \"Bucar\" Sena from the top downwards (not found)",
                c1, "-", "-", "<= 50ms", verdict(c1 <= 50));
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n",
                foundUp ? "(c) \"Bucar\" Sena from the bottom upwards (found)"
                        : "(c) \"Bucar\" Sena from the bottom upwards (not found)",
                c2, "-", "-", "<= 50ms", verdict(c2 <= 50));
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n", "    \"Bucar\" that finds nothing (every row read)", c3, "-", "-",
                "-", "");
    std::printf("%-58s %10.1f %10.1f %6.2fx %10s %7s\n", "(d) \"Salvar .Result\" vs norvadel-cli check", d, dCli,
                d / dCli, "<= 1.5x", verdict(d <= 1.5 * dCli));
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n", "(e) \"Abrir arquivo salvo\" of that file", e, "-", "-", "<= 2s",
                verdict(e <= 2000));
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n", "    longest time between event loop turns during (e)", eGap, "-",
                "-", "<= 100ms", verdict(eGap <= 100));
    // The target is one session's check of the whole history, its save and its reading back;
    // the process that repeats them N times is shown beside it.
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n", "(f) peak memory (VmHWM) after (a)-(e) once, MB", firstPeak, "-",
                "-", "<= 400MB", verdict(firstPeak <= 400));
    std::printf("%-58s %10.1f %10s %7s %10s %7s\n", "    the same after (a)-(e) N times in one process, MB", peak, "-",
                "-", "-", "");
    if (identical)
        std::printf("the window's .Result and norvadel-cli check's: identical\n");
    else
        std::printf("WARNING: the window's .Result DIFFERS from norvadel-cli check's for the same contests and bets\n");

    window->close();
    window.reset();
    Dialogs::SetHandler(nullptr);
    return identical ? 0 : 1;
}
