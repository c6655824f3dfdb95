// "Um botão faz tudo" on the real main window, with temporary folders and the results server of
// tests/lottery on loopback: the new contests fetched, the groups and contests the settings choose
// checked, the best result told in a desktop alert; a download that fails, nothing to check, a
// second press during a run, the player's own choice, and the run by itself after the first login.

#include "app/TCheckCombo.h"
#include "app/TNorvadelApplication.h"
#include "app/TResultsTableModel.h"
#include "app/TOneButtonRun.h"
#include "app/TfrmApresentaNorvadel.h"
#include "lottery/ContestFacts.h"
#include "lottery/TBetStore.h"
#include "lottery/TContestStore.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmLancaRes.h"
#include "store/TManager.h"
#include "support/TDesktopAlert.h"
#include "support/TfrmAlertas.h"
#include "tests/TestFiles.h"
#include "tests/app/ShellFixture.h"
#include "tests/lottery/ResultsServer.h"
#include "util/Clock.h"
#include "util/Globals.h"
#include "util/TextCodec.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The account each test registers and logs in with through Start; the runAtStart case logs in with
// it again after restarting the window, since the account is already there.
const QString kUser = QStringLiteral("Ana");
const QString kSenha = QStringLiteral("segredo1");

// Contest 3047 draws 04 18 22 26 31 58, contest 3046 16 23 24 33 36 52.
const QString kQuadra3047 = QStringLiteral("01;02;04;18;22;26");
// Shares 16, 23 and 24 with contest 3046's draw and no number with 3047's, so it scores a terno
// only in 3046.
const QString kTerno3046 = QStringLiteral("01;02;03;16;23;24");
// All six numbers of contest 3047; the tests put it only in group B, which they never mark, so a
// sena shows up only if an unmarked group is checked.
const QString kSena3047 = QStringLiteral("04;18;22;26;31;58");
// The quadra in 3047 is the best hit of the marked group A because B's sena is left out; runs that
// check group A must show this text both in a desktop alert and in the news.
const QString kBest = QStringLiteral("Melhor resultado: Quadra no concurso 3047. Prêmio: R$ 782,39");

// The lines of tests/data/megasena-prizes.tsv, heading first.
QStringList PrizeLines()
{
    // Start relies on this order: index 0 is the heading and the last ten lines are the ten newest
    // contests, oldest first.
    return SplitLines(QString::fromUtf8(ReadAll(QStringLiteral(NORVADEL_TEST_DATA "/megasena-prizes.tsv"))));
}

// Where the settings choose the groups (marked or by hand) and the contests (new ones or the last N).
QByteArray Settings(bool aMarcados, bool aNovos, int aUltimos = 10, bool aAoIniciar = false)
{
    // Each choice is written as two complementary flags, so exactly one of GrupoMarcado and
    // GrupoManual is 1, and likewise one of ConcursosNovos and ConcursosUltimos. For example,
    // Settings(true, false, 2) gives GrupoMarcado=1, GrupoManual=0, ConcursosNovos=0,
    // ConcursosUltimos=1, ConcursosUltimosValue=2 and AoIniciar=0.
    return QStringLiteral("[OneButton]\r\nGrupoMarcado=%1\r\nGrupoManual=%2\r\nConcursosNovos=%3\r\n"
                          "ConcursosUltimos=%4\r\nConcursosUltimosValue=%5\r\nAoIniciar=%6\r\n")
        .arg(int(aMarcados))
        .arg(int(!aMarcados))
        .arg(int(aNovos))
        .arg(int(!aNovos))
        .arg(aUltimos)
        .arg(int(aAoIniciar))
        .toUtf8();
}

} // namespace

// Each slot runs against a new shell built in init. The results server is shared by every test and
// every data row.
class TestOneButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void onePressFetchesAndChecksTheMarkedGroups();
    void failedDownloadChecksWhatIsThere_data();
    void failedDownloadChecksWhatIsThere();
    void nothingToCheck_data();
    void nothingToCheck();
    void pressDuringARunIsTold();
    void manualChoiceStopsAtTheCheckingScreen();
    void runAtStartWhenADrawHappened_data();
    void runAtStartWhenADrawHappened();
    void atStartOptionIsStored();

private:
    // Starts the window with aSettings as ConfigEspec.ini and Resultados.ini pointing at aUrl,
    // stores the first aHeld contests of the ten newest (3038 to 3047) and all their facts, then
    // registers and logs in kUser.
    void Start(const QByteArray& aSettings, const QString& aUrl, int aHeld);
    // Stores the groups (name, bets) and marks aMarked.
    void Groups(const QList<QPair<QString, QStringList>>& aGroups, const QStringList& aMarked);
    // Presses the button and waits for the run to end.
    void Press();
    // The tests read index 0 as the latest message. After a failed download, for example, the
    // conclusion is at 0 and the failure text at 1.
    QStringList News() const
    {
        return frmApresentaNorvadel->cxMemoNoticias->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList Alerts() const;
    // Captions of only the ticked contests in the checking screen's combo, in the combo's order.
    QStringList Entries() const;
    // The results grid's rows, each as its five cells joined by "|".
    QStringList ResultRows() const;
    // A loopback URL that stands for a server that is down. The "server down" row expects no
    // reason after the colon.
    QString Down() const { return QStringLiteral("http://127.0.0.1:1/xlsx/prizes.xlsx"); }

    // Started once in initTestCase. The _data functions also take URLs from it.
    TResultsServer FServer;
    // Rebuilt in init and destroyed in cleanup, so no folder or window carries over between tests.
    std::unique_ptr<TShell> FShell;
};

void TestOneButton::initTestCase()
{
    // Started before any data function runs, so the URLs those functions build through FServer.Url
    // point at a live server.
    FServer.Start();
}

void TestOneButton::init()
{
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
    // cleanup puts the interval back to 25. Every test here runs with it at 0.
    TfrmConferencia::SetPumpInterval(0);
}

void TestOneButton::cleanup()
{
    // The shell goes first. Then the logged-in name, the user folder and any fixed clock set by
    // runAtStartWhenADrawHappened are cleared, so the next test starts logged out on the real
    // clock.
    FShell.reset();
    LoginName.clear();
    UserFolder.clear();
    SetClock({});
    TfrmConferencia::SetPumpInterval(25);
}

void TestOneButton::Start(const QByteArray& aSettings, const QString& aUrl, int aHeld)
{
    // Both files are written before FShell->Start, because the window reads them when it starts.
    FShell->ProgramFile(QStringLiteral("ConfigEspec.ini"), aSettings);
    FShell->ProgramFile(QStringLiteral("Resultados.ini"),
                        QStringLiteral("[Download]\r\nURL=%1\r\nTempoLimite=10\r\n").arg(aUrl).toUtf8());
    // The data folder is the documents folder's Obrix/Norvadel; the window makes it at its start.
    const QString data = FShell->Documents() + QStringLiteral("/Obrix/Norvadel");
    QVERIFY(QDir().mkpath(data));
    const QStringList lines = PrizeLines();
    // The ten newest contests, 3038 to 3047, oldest first.
    const QStringList newest = lines.mid(lines.size() - 10);
    {
        TManager store(ContestsFileName(data), true);
        TContestGrid grid;
        // Takes the oldest aHeld of the ten. With aHeld 8 that is 3038 to 3045, which leaves 3046
        // and 3047 for the download to add.
        for (const QString& line : newest.mid(0, aHeld)) {
            const QStringList cells = line.split(u'\t');
            // The number is padded to five digits ("3047" becomes "03047"), and cells 2 to 7 are
            // joined with ';' into the draw. The last field is left empty; for the two contests it
            // adds, the run puts "Novo" there.
            grid.ContestRowInsert(
                {cells[0].rightJustified(5, u'0'), cells.mid(2, 6).join(u';'), cells[9], cells[8], QString()});
        }
        // With aHeld 0 nothing is saved, so the run finds no stored contests. That is the "no
        // contest at all" case.
        if (aHeld > 0) {
            ContestsSave(store, grid);
            store.Save(QString());
        }
    }
    // The facts cover all ten contests whatever aHeld is, with the heading line put first so the
    // parser sees it. A true result from ContestFactsWrite fails the test.
    QVERIFY(!ContestFactsWrite(ContestFactsFileName(data), ContestFactsParse(QStringList{lines[0]} + newest)));
    // Registering and logging in go through the window, so they wait until it is exposed.
    TfrmPrincipalNorvadel* window = FShell->Start();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    STEP(FShell->Register(kUser, kSenha));
    STEP(FShell->LogIn(kUser, kSenha));
}

void TestOneButton::Groups(const QList<QPair<QString, QStringList>>& aGroups, const QStringList& aMarked)
{
    // Writes directly to the store of the user who just logged in, using the globals that login
    // set, so Groups must come after Start.
    TBetStore bets(UserFolder, LoginName);
    for (const auto& [name, lines] : aGroups)
        bets.GroupStore(name, lines);
    bets.MarksSave(aMarked);
}

void TestOneButton::Press()
{
    // The spy is attached before the click so an early Finished signal is not missed. The wait
    // allows up to 20 seconds for the download and the check.
    TOneButtonRun* run = frmApresentaNorvadel->OneButton();
    QSignalSpy finished(run, &TOneButtonRun::Finished);
    QTest::mouseClick(frmApresentaNorvadel->btnOneButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
    // Finished alone is not enough: the run must also report that it is no longer running, or the
    // next press would be refused.
    QVERIFY(!run->Running());
}

QStringList TestOneButton::Alerts() const
{
    QStringList shown;
    for (const TDesktopAlert* alert : frmAlertas->AlertStack->Shown())
        shown.append(alert->MessageText());
    return shown;
}

QStringList TestOneButton::Entries() const
{
    QStringList entries;
    // Only ticked entries are kept. Entries that are listed but not ticked were not chosen for the
    // check.
    const TCheckCombo* list = frmConferencia->cxchkcomboConcursos;
    for (int i = 0; i < list->EntryCount(); ++i)
        if (list->State(i) == Qt::Checked)
            entries.append(list->Caption(i));
    return entries;
}

QStringList TestOneButton::ResultRows() const
{
    QStringList rows;
    const QAbstractItemModel* model = frmConferencia->stgResResultados->model();
    // Each row becomes five cells joined by '|'. An empty row therefore reads "||||", which is
    // what the manual test expects before "Processar".
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells.append(model->index(r, c).data().toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

void TestOneButton::onePressFetchesAndChecksTheMarkedGroups()
{
    // Held: 3038 to 3045; the operator's sheet adds 3046 and 3047.
    STEP(Start(Settings(true, true), FServer.Url(QStringLiteral("/xlsx/prizes.xlsx")), 8));
    // Group A holds the quadra of 3047 and the terno of 3046. Only A is marked, so B's sena must
    // stay out of the results.
    STEP(Groups({{"A", {kQuadra3047, kTerno3046}}, {"B", {kSena3047}}}, {"A"}));
    STEP(Press());

    // The new contests are in, stored, and marked new for this run.
    QCOMPARE(frmLancaRes->iGrid().RowCount(), 10);
    QCOMPARE(frmLancaRes->iGrid().Row(0).Number, QStringLiteral("03047"));
    QCOMPARE(frmLancaRes->iGrid().Row(0).Sorte, QStringLiteral("Novo"));
    QCOMPARE(frmLancaRes->iGrid().Row(1).Sorte, QStringLiteral("Novo"));
    QCOMPARE(frmLancaRes->iGrid().Row(2).Sorte, QString());
    // Checks that the new contest was saved to the contests file, not only shown in the grid.
    QVERIFY(ReadAll(ContestsFileName(DataFolder)).contains("<Header=03047>"));

    // Only those two, only the marked group, on the checking screen shown on top.
    QVERIFY(frmConferencia);
    QVERIFY(frmConferencia->isVisible());
    QCOMPARE(Entries(), QStringList({"03047", "03046"}));
    const QStringList rows = ResultRows();
    QVERIFY2(rows.contains(QStringLiteral("03047|04;18;22;26;31;58|%1|04;18;22;26|Quadra").arg(kQuadra3047)),
             qPrintable(rows.join(u'\n')));
    QVERIFY2(rows.contains(QStringLiteral("03046|16;23;24;33;36;52|%1|16;23;24|Terno").arg(kTerno3046)),
             qPrintable(rows.join(u'\n')));
    // Each group's results start with a header row naming the contest and the group. B has no
    // header because it was not checked.
    QVERIFY(rows.contains(QStringLiteral("03047|<- Concurso|Grupo: A||")));
    QVERIFY(!rows.contains(QStringLiteral("03047|<- Concurso|Grupo: B||")));
    // The quadra reached the welcome screen's summary.
    QCOMPARE(frmApresentaNorvadel->Acertos()->index(0, 2).data().toString(), kQuadra3047);

    QVERIFY2(Alerts().contains(kBest), qPrintable(Alerts().join(u'\n')));
    QCOMPARE(News().value(0), QStringLiteral("Um botão faz tudo: conferência concluída. ") + kBest);
    QVERIFY(News().contains(QStringLiteral("Resultados baixados: 2 concursos novos foram adicionados à lista.")));
    // Told on the welcome screen, not in message boxes.
    QCOMPARE(FShell->Answers->Messages, QStringList());
}

void TestOneButton::failedDownloadChecksWhatIsThere_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("reason");
    const QString notFound = FServer.Url(QStringLiteral("/xlsx/nada.xlsx"));
    const QString page = FServer.Url(QStringLiteral("/page"));
    // The reason is empty because nothing answered. Since the failure text ends with ": ", only
    // that prefix is checked for this row.
    QTest::newRow("server down") << Down() << QString();
    QTest::newRow("server refusing") << notFound << "o servidor respondeu HTTP 404 (File not found).";
    QTest::newRow("not a spreadsheet") << page
                                       << "a resposta é uma página da web, não uma planilha de resultados (HTTP "
                                          "200, text/html; charset=utf-8).";
}

void TestOneButton::failedDownloadChecksWhatIsThere()
{
    QFETCH(QString, url);
    QFETCH(QString, reason);
    // All ten held; the last two are checked.
    STEP(Start(Settings(true, false, 2), url, 10));
    STEP(Groups({{"A", {kQuadra3047, kTerno3046}}}, {"A"}));
    STEP(Press());

    const QString failed = QStringLiteral("Não foi possível baixar os resultados de \"%1\": %2").arg(url, reason);
    const QStringList news = News();
    // Three lines: the conclusion at 0 and the failure at 1. The failure must also reach Log.log.
    QCOMPARE(news.size(), 3);
    QVERIFY2(news[1].startsWith(failed), qPrintable(news[1]));
    QVERIFY2(news[1].endsWith(QStringLiteral(". Conferindo os concursos já cadastrados.")), qPrintable(news[1]));
    QVERIFY(FShell->ProgramText(QStringLiteral("Log.log")).contains(failed));
    // What is there is checked all the same.
    QCOMPARE(Entries(), QStringList({"03047", "03046"}));
    QVERIFY(Alerts().contains(kBest));
    QCOMPARE(news[0], QStringLiteral("Um botão faz tudo: conferência concluída. ") + kBest);
    QCOMPARE(FShell->Answers->Messages, QStringList());
}

void TestOneButton::nothingToCheck_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("downloads");
    // The first name gets a group holding the quadra; the rest are the names to mark. An empty
    // list stores no group at all.
    QTest::addColumn<QStringList>("groups"); // group A holds the quadra; the marked ones
    QTest::addColumn<QString>("told");
    QTest::newRow("no group at all")
        << Settings(true, false) << 10 << false << QStringList()
        << "Um botão faz tudo: não há grupos de apostas para conferir. Cadastre seus jogos em \"Cadastrar Apostas\".";
    QTest::newRow("no group marked") << Settings(true, false) << 10 << false << QStringList{"A"}
                                     << "Um botão faz tudo: nenhum grupo de apostas marcado para a conferência. "
                                        "Marque os grupos na tela de cadastro de apostas.";
    // With all ten already held and new contests chosen, the download adds none, so no contest is
    // new.
    QTest::newRow("no new contest") << Settings(true, true) << 10 << true << QStringList{"A", "A"}
                                    << "Um botão faz tudo: não há concursos novos para conferir.";
    QTest::newRow("no contest at all") << Settings(true, false) << 0 << false << QStringList{"A", "A"}
                                       << "Um botão faz tudo: não há concursos cadastrados para conferir.";
}

void TestOneButton::nothingToCheck()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, held);
    QFETCH(bool, downloads);
    QFETCH(QStringList, groups);
    QFETCH(QString, told);
    STEP(Start(settings, downloads ? FServer.Url(QStringLiteral("/xlsx/prizes.xlsx")) : Down(), held));
    // "no group marked" stores A but marks nothing, because groups.mid(1) is empty.
    if (!groups.isEmpty())
        STEP(Groups({{groups[0], {kQuadra3047}}}, groups.mid(1)));
    STEP(Press());
    QCOMPARE(News().value(0), told);
    // The run stops before opening the checking screen and raises no best-result alert.
    QVERIFY(!frmConferencia);
    QVERIFY(!Alerts().contains(kBest));
    QCOMPARE(FShell->Answers->Messages, QStringList());
    // The button works again.
    STEP(Press());
    QCOMPARE(News().value(0), told);
}

void TestOneButton::pressDuringARunIsTold()
{
    // The paused response keeps the download going long enough for the second press to land while
    // the run is still going.
    STEP(Start(Settings(true, true), FServer.Url(QStringLiteral("/slow/prizes.xlsx?pause=250")), 8));
    STEP(Groups({{"A", {kQuadra3047}}}, {"A"}));
    TOneButtonRun* run = frmApresentaNorvadel->OneButton();
    QSignalSpy finished(run, &TOneButtonRun::Finished);
    QTest::mouseClick(frmApresentaNorvadel->btnOneButton, Qt::LeftButton);
    // The click only starts the run; the download goes on asynchronously, so the run is still
    // going here.
    QVERIFY(run->Running());
    QTest::mouseClick(frmApresentaNorvadel->btnOneButton, Qt::LeftButton);
    QCOMPARE(News().value(0), QStringLiteral("Um botão faz tudo: já está em andamento; aguarde o fim."));
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
    // The second press was only told and did not start a run, so Finished fires exactly once and
    // the best result is alerted once.
    QCOMPARE(finished.size(), 1);
    // The first press went on to its end, once.
    QCOMPARE(Entries(), QStringList({"03047", "03046"}));
    QCOMPARE(Alerts().count(kBest), 1);
}

void TestOneButton::manualChoiceStopsAtTheCheckingScreen()
{
    // Groups chosen by hand with the last two contests: the run fills in the contests, then stops
    // so the player can choose.
    STEP(Start(Settings(false, false, 2), Down(), 10));
    STEP(Groups({{"A", {kQuadra3047}}}, {"A"}));
    STEP(Press());
    QVERIFY(frmConferencia);
    QVERIFY(frmConferencia->isVisible());
    QCOMPARE(Entries(), QStringList({"03047", "03046"}));
    // Nothing was checked: the player chooses and presses "Processar".
    QCOMPARE(ResultRows(), QStringList{"||||"});
    QCOMPARE(News().value(0), QStringLiteral("Um botão faz tudo: escolha os concursos na tela de conferência e "
                                             "clique em \"Processar\"."));
    QVERIFY(!Alerts().contains(kBest));
    // The rows are read right after the click, with no wait.
    frmConferencia->btnResProcessar->click();
    QVERIFY(ResultRows().contains(QStringLiteral("03047|04;18;22;26;31;58|%1|04;18;22;26|Quadra").arg(kQuadra3047)));
}

void TestOneButton::runAtStartWhenADrawHappened_data()
{
    QTest::addColumn<bool>("option");
    // held -1 selects the case of a contest 3048 typed in by hand after 3047.
    QTest::addColumn<int>("held"); // of the ten newest; the facts know every date but 3048's
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("runs");
    const auto brasilia = [](int aDay, int aHour) {
        // Fixed at three hours behind UTC, so the hour is read in Brasília time whatever zone the
        // machine is in.
        return QDateTime(QDate(2026, 8, aDay), QTime(aHour, 0), Qt::OffsetFromUTC, -3 * 60 * 60);
    };
    // Contest 3047 was drawn on Thursday 20 August 2026; the next draw is on Saturday 22.
    QTest::newRow("saturday night") << true << 10 << brasilia(22, 21) << true;
    // On Friday the 21st no draw has happened since 3047's Thursday draw, so the run must not
    // start.
    QTest::newRow("friday") << true << 10 << brasilia(21, 21) << false;
    QTest::newRow("option off") << false << 10 << brasilia(22, 21) << false;
    QTest::newRow("newest date unknown") << true << -1 << brasilia(22, 21) << false;
}

void TestOneButton::runAtStartWhenADrawHappened()
{
    QFETCH(bool, option);
    QFETCH(int, held);
    QFETCH(QDateTime, now);
    QFETCH(bool, runs);
    // The run-at-start decision reads this fixed time; cleanup puts back the real clock.
    SetClock([now] { return now; });
    if (held < 0) {
        // A contest typed in by hand after 3047: no facts, no date.
        STEP(Start(Settings(true, false, 2, option), Down(), 10));
        // The window is closed before the contests file is edited, then started again so it loads
        // the added 3048.
        FShell->Close();
        {
            TManager store(ContestsFileName(DataFolder), true);
            TContestGrid grid;
            ContestsLoad(store, grid);
            // 3048 gets no facts, so its draw date is unknown.
            grid.ContestRowInsert({QStringLiteral("03048"), QStringLiteral("01;02;03;04;05;06"), QString(),
                                   QStringLiteral("0"), QStringLiteral("Novo")});
            ContestsSave(store, grid);
            store.Save(QString());
        }
        QVERIFY(FShell->Start());
        // The account was registered by Start, so logging in is enough.
        STEP(FShell->LogIn(kUser, kSenha));
    } else {
        STEP(Start(Settings(true, false, 2, option), Down(), held));
    }
    TOneButtonRun* run = frmApresentaNorvadel->OneButton();
    QSignalSpy finished(run, &TOneButtonRun::Finished);
    // The run comes once the logon is over.
    QCoreApplication::processEvents();
    if (runs) {
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
        QVERIFY(News().contains(QStringLiteral("Houve sorteio depois do concurso 3047 (20/08/2026).")));
        QVERIFY(News().contains(QStringLiteral("Um botão faz tudo: baixando os resultados novos...")));
    } else {
        QVERIFY(finished.isEmpty());
        QVERIFY(!run->Running());
        // When nothing runs, nothing at all is written to the news.
        QCOMPARE(News(), QStringList());
    }
    if (held < 0)
        QVERIFY(FShell->ProgramText(QStringLiteral("Log.log"))
                    .contains(QStringLiteral("Um botão faz tudo ao iniciar: nada feito, pois a data do sorteio do "
                                             "concurso 3048, o mais novo cadastrado, não é conhecida.")));
    // Only after the first login of the run.
    STEP(FShell->LogOut());
    STEP(FShell->LogIn(kUser, kSenha));
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), runs ? 1 : 0);
    QVERIFY(!run->Running());
}

void TestOneButton::atStartOptionIsStored()
{
    // No ConfigEspec.ini is written first, so the box starts unticked.
    TfrmPrincipalNorvadel* window = FShell->Start();
    QVERIFY(window);
    QCheckBox* box = FShell->Find<QCheckBox>(QStringLiteral("chkAoIniciar"));
    QCOMPARE(box->text(), QStringLiteral("Fazer tudo ao iniciar quando houver sorteio novo"));
    QCOMPARE(box->parentWidget(), frmConfigEspec->cxgrpbx3);
    QVERIFY(!box->isChecked()); // off without a file
    box->setChecked(true);
    // Accepting saves the settings and answers with a single "Salvo" message; the file then holds
    // 1.
    frmConfigEspec->btnAceitar->click();
    QCOMPARE(FShell->Answers->Messages, QStringList{"Salvo"});
    QCOMPARE(
        FShell->IniValue(QStringLiteral("ConfigEspec.ini"), QStringLiteral("OneButton"), QStringLiteral("AoIniciar")),
        "1");
    FShell->Close();
    FShell->Start();
    box = FShell->Find<QCheckBox>(QStringLiteral("chkAoIniciar"));
    QVERIFY(box->isChecked());
    box->setChecked(false);
    // Closing after unticking, without pressing accept, still writes 0 to the file.
    FShell->Close();
    QCOMPARE(
        FShell->IniValue(QStringLiteral("ConfigEspec.ini"), QStringLiteral("OneButton"), QStringLiteral("AoIniciar")),
        "0");
}

int main(int aArgc, char** aArgv)
{
    // The application object must exist before the test object and the test run.
    TNorvadelApplication app(aArgc, aArgv);
    TestOneButton test;
    return RunShellTests(test, aArgc, aArgv);
}

#include "TestOneButton.moc"
