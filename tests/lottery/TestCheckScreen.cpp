// The checking screen on the real main window, with temporary program and documents folders: the
// contest list it offers, the run into the results grid and the welcome screen's summary, pause
// and stop, the search, and the results files it saves and reads back.

#include "app/Dialogs.h"
#include "app/TCheckCombo.h"
#include "app/TLinkLabel.h"
#include "app/TNorvadelApplication.h"
#include "app/TResultsTableModel.h"
#include "app/TfrmApresentaNorvadel.h"
#include "app/TfrmDlgProgress.h"
#include "lottery/ContestFacts.h"
#include "lottery/TBetStore.h"
#include "lottery/PriceTableFile.h"
#include "lottery/TContestStore.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmLancaRes.h"
#include "store/TManager.h"
#include "tests/TestFiles.h"
#include "tests/app/ShellFixture.h"
#include "util/Globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Login name that Start passes to both Register and LogIn. UserPath and the bet store opened in
// runEndsBeforeAScreenGoes build the user's documents folder from it, so every expected path and
// message in these tests follows this value.
const QString kUser = QStringLiteral("Ana");
// Password for both Register and LogIn; the second user in logoutLeavesNothingForTheNextUser
// registers and logs in with it too.
const QString kSenha = QStringLiteral("segredo1");

using TRow = QStringList;

// Five empty cells: the separator row above each group block, and the grid's own empty bottom row.
// Grid reads exactly five columns, so rows compare with this shape.
TRow Blank()
{
    return {QString(), QString(), QString(), QString(), QString()};
}

// The row that opens each group block of a contest: the contest number, the marker text, "Grupo: "
// joined to the group name, and two empty cells.
TRow Heading(const QString& aContest, const QString& aGroup)
{
    return {aContest, QStringLiteral("<- Concurso"), QStringLiteral("Grupo: ") + aGroup, QString(), QString()};
}

// The two contests of most tests, newest first, and three groups: A and B with bets, C empty.
const TContestRow kNewer{QStringLiteral("01231"), QStringLiteral("01;02;03;04;05;06"), QStringLiteral("0,00"),
                         QStringLiteral("0"), QString()};
// The contest processed first, whose draw equals kSena. Against it kSena is a Sena, kQuadra hits
// 04;15;23;38, and kTerno hits nothing, which gives the "None" row. Against kNewer both kSena and
// kQuadra hit only 04, and kTerno hits 01;02;03.
const TContestRow kOlder{QStringLiteral("01230"), QStringLiteral("04;15;23;38;41;60"), QStringLiteral("0,00"),
                         QStringLiteral("0"), QString()};
// A bet equal to kOlder's draw, so it is a Sena there and a one-number hit in kNewer.
const QString kSena = QStringLiteral("04;15;23;38;41;60");
// Shares 01;02;03 with kNewer's draw and no number with kOlder's.
const QString kTerno = QStringLiteral("01;02;03;10;20;30");
// Four numbers of kOlder's draw plus two that are in no draw used here.
const QString kQuadra = QStringLiteral("04;15;23;38;50;55");

// Two contests of the operator's history whose prizes are known (tests/data/megasena-prizes.tsv):
// 3047 (20/08/2026) paid no Sena, 63 Quinas of R$ 33.112,49 and 4395 Quadras of R$ 782,39; a
// six-number bet cost R$ 6,00 then.
const TContestRow k3047{QStringLiteral("03047"), QStringLiteral("04;18;22;26;31;58"), QStringLiteral("0,00"),
                        QStringLiteral("0"), QString()};
// No number in common with the twenty-number bet of twentyNumberBetTypedStoredCheckedAndPrized, so
// that bet wins only in 3047 while both contests still count in the cost.
const TContestRow k3046{QStringLiteral("03046"), QStringLiteral("16;23;24;33;36;52"), QStringLiteral("0,00"),
                        QStringLiteral("0"), QString()};

} // namespace

// Each test gets a fresh shell in init, which cleanup destroys. The screens are reached through
// the global form pointers the code reads: frmConferencia, frmApresentaNorvadel, frmCadAposta,
// frmConfigEspec and frmLancaRes.
class TestCheckScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Creates the shell and sets the pump interval to zero, which the turn-by-turn timing of
    // AtNextTurn relies on.
    void init();
    // Destroys the shell first, then clears the global login name and user folder and puts the
    // pump interval back to 25, so the next test starts from the same state.
    void cleanup();
    void runFillsTheGridFromTheTop();
    void oneDigitDrawnNumberHitsATwoDigitBet();
    void summaryCopiesFollowTheOptionsOnScreen_data();
    void summaryCopiesFollowTheOptionsOnScreen();
    void pauseThenStopFinishesTheContest();
    void contestListOptions_data();
    void contestListOptions();
    void contestListCancel();
    void secondPressWhileTheListFills();
    void popupMarks();
    void openingTheListChangesNoMark();
    void notReadyDoesNothing();
    void search();
    void clearGrid();
    void saveThenReadBackAndTheCommandLine();
    void openThatFailsKeepsTheGrid_data();
    void openThatFailsKeepsTheGrid();
    void refusedResultFileName_data();
    void refusedResultFileName();
    void runEndsBeforeAScreenGoes_data();
    void runEndsBeforeAScreenGoes();
    void logoutLeavesNothingForTheNextUser();
    void twentyNumberBetTypedStoredCheckedAndPrized();
    void prizesAndSummary_data();
    void prizesAndSummary();
    void resultsFileKeepsNoPrize();

private:
    // Starts the window, registers and logs in kUser, stores the contests (top first) and the
    // groups (name, bets; all marked), and opens the checking screen.
    void Ready(const std::vector<TContestRow>& aContests, const QList<QPair<QString, QStringList>>& aGroups);
    void Start();
    void ContestsWrite(const std::vector<TContestRow>& aContests);
    void Open();
    // Same as pressing the screen's "Processar" button; the whole run happens inside this call,
    // and timers queued beforehand fire during it.
    void Process() { frmConferencia->btnResProcessar->click(); }
    // Runs aAction at the run's next turn of the event loop (the run lets the loop turn after
    // every contest in these tests).
    static void AtNextTurn(const std::function<void()>& aAction)
    {
        // The screen is the context object, so the action is dropped if the screen is destroyed
        // before the timer fires.
        QTimer::singleShot(0, frmConferencia.data(), aAction);
    }
    // Five columns only, read in the display role; the prize column is read separately by
    // PrizeRows.
    QList<TRow> Grid(const QAbstractItemModel* aModel) const;
    QList<TRow> ResultRows() const { return Grid(frmConferencia->stgResResultados->model()); }
    QList<TRow> SummaryRows() const { return Grid(frmApresentaNorvadel->advstrngrdAcertos->model()); }
    QStringList Entries(Qt::CheckState aState) const;
    QString UserPath(const QString& aFile) const
    {
        return FShell->Documents() + QStringLiteral("/Obrix/Norvadel/") + kUser + u'/' + aFile;
    }
    QList<TRow> ExampleRows() const;
    // Concursos-premios.tsv beside the contests with the operator's lines of 3046 and 3047.
    void FactsWrite();
    // "contest bet: prize" for every row of the results grid with a prize, top first.
    QStringList PrizeRows() const;
    // The rows of the table of what the last run spent and won.
    QList<QStringList> SpentAndWon() const;

    // Owns the window, the temporary folders and the recorded answers to dialogs; reset in
    // cleanup.
    std::unique_ptr<TShell> FShell;
};

void TestCheckScreen::init()
{
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
    TfrmConferencia::SetPumpInterval(0);
}

void TestCheckScreen::cleanup()
{
    FShell.reset();
    LoginName.clear();
    UserFolder.clear();
    TfrmConferencia::SetPumpInterval(25);
}

// Order matters: the window must be exposed before registering, and the login must come before
// Ready reads UserFolder and LoginName.
void TestCheckScreen::Start()
{
    TfrmPrincipalNorvadel* window = FShell->Start();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    STEP(FShell->Register(kUser, kSenha));
    STEP(FShell->LogIn(kUser, kSenha));
}

void TestCheckScreen::ContestsWrite(const std::vector<TContestRow>& aContests)
{
    // The contests file lives in the shared data folder, not in the user's folder, so a second
    // user sees the same contests.
    TManager store(ContestsFileName(DataFolder), true);
    TContestGrid grid;
    // Inserted from last to first. With each insert going on top, the list ends in the order
    // given; for {kNewer, kOlder}, kOlder goes in first and kNewer above it.
    for (auto row = aContests.rbegin(); row != aContests.rend(); ++row)
        grid.ContestRowInsert(*row);
    ContestsSave(store, grid);
}

// Opens the screen from the welcome screen's button. frmConferencia must exist afterwards even
// when the screen hides itself again, as in notReadyDoesNothing.
void TestCheckScreen::Open()
{
    QTest::mouseClick(frmApresentaNorvadel->btnConferencia, Qt::LeftButton);
    QVERIFY(frmConferencia);
}

void TestCheckScreen::Ready(const std::vector<TContestRow>& aContests,
                            const QList<QPair<QString, QStringList>>& aGroups)
{
    // The contests and groups are written after login and before Open, because opening the screen
    // is what builds the contest list from them.
    STEP(Start());
    ContestsWrite(aContests);
    {
        // The bet store lives only in this block, so it is gone before the screen is opened and
        // reads the groups.
        TBetStore bets(UserFolder, LoginName);
        QStringList names;
        for (const auto& [name, lines] : aGroups) {
            bets.GroupStore(name, lines);
            names.append(name);
        }
        // Marks every group just stored; with no marks the screen refuses to fill its list (see
        // notReadyDoesNothing).
        bets.MarksSave(names);
    }
    STEP(Open());
}

// One list of five texts per model row, top first. A model that has more columns is cut to five,
// and one with fewer gets empty texts for the missing cells.
QList<TRow> TestCheckScreen::Grid(const QAbstractItemModel* aModel) const
{
    QList<TRow> rows;
    for (int r = 0; r < aModel->rowCount(); ++r) {
        TRow row;
        for (int c = 0; c < 5; ++c)
            row.append(aModel->index(r, c).data().toString());
        rows.append(row);
    }
    return rows;
}

void TestCheckScreen::FactsWrite()
{
    // Carriage returns are removed before splitting, so the test data file may end its lines
    // either way.
    const QStringList lines = QString::fromUtf8(ReadAll(QStringLiteral(NORVADEL_TEST_DATA "/megasena-prizes.tsv")))
                                  .remove(u'\r')
                                  .split(u'\n');
    // The first line is kept whatever it holds, as the header; then only the lines of contests
    // 3046 and 3047 follow. An empty last piece left by a final newline starts with neither number
    // and is dropped.
    QByteArray kept = lines.first().toUtf8() + '\n';
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("3046\t")) || line.startsWith(QStringLiteral("3047\t")))
            kept += line.toUtf8() + '\n';
    // Written into the data folder beside the contests; prizesAndSummary writes it after Ready, so
    // the file is read when Process runs, not when the screen opens.
    WriteAll(ContestFactsFileName(DataFolder), kept);
}

QStringList TestCheckScreen::PrizeRows() const
{
    // Column 5 holds the prize text. Rows with an empty prize are skipped, so headings, separators
    // and rows without a prize give no entry; for example "03047 04;18;22;26;50;51: R$ 782,39".
    const QAbstractItemModel* model = frmConferencia->stgResResultados->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        if (const QString prize = model->index(r, 5).data().toString(); !prize.isEmpty())
            rows.append(model->index(r, 0).data().toString() + u' ' + model->index(r, 2).data().toString() +
                        QStringLiteral(": ") + prize);
    return rows;
}

QList<QStringList> TestCheckScreen::SpentAndWon() const
{
    // Columns: group, bets, contests, spent, won, balance, and a last count that is 1 where a
    // prize was unknown (see prizesAndSummary_data).
    const QTableWidget* table = frmConferencia->stgResResumo;
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row.append(table->item(r, c) ? table->item(r, c)->text() : QString());
        rows.append(row);
    }
    return rows;
}

QStringList TestCheckScreen::Entries(Qt::CheckState aState) const
{
    QStringList entries;
    const TCheckCombo* list = frmConferencia->cxchkcomboConcursos;
    // Captions in list order, top first, of the entries whose state equals aState exactly; partly
    // checked entries count only when asked for.
    for (int i = 0; i < list->EntryCount(); ++i)
        if (list->State(i) == aState)
            entries.append(list->Caption(i));
    return entries;
}

// The grid after one run over kNewer and kOlder with the groups A, B and C (top to bottom).
QList<TRow> TestCheckScreen::ExampleRows() const
{
    // n and o are the contest numbers; nd and od are their drawn numbers.
    const QString n = kNewer.Number, nd = kNewer.Numbers, o = kOlder.Number, od = kOlder.Numbers;
    // Each contest block and each group block goes on top of what is already there. The older
    // contest is processed first and ends lower, and within a contest the groups read C, B, A. C
    // has no bets, so its block is only a separator and a heading. Rows 13 and 16 are the Quadra
    // and the Sena the default summary copies.
    return {
        Blank(),
        Heading(n, QStringLiteral("C")),
        Blank(),
        Heading(n, QStringLiteral("B")),
        {n, nd, kQuadra, QStringLiteral("04"), QStringLiteral("Sol")},
        Blank(),
        Heading(n, QStringLiteral("A")),
        {n, nd, kSena, QStringLiteral("04"), QStringLiteral("Sol")},
        {n, nd, kTerno, QStringLiteral("01;02;03"), QStringLiteral("Terno")},
        Blank(),
        Heading(o, QStringLiteral("C")),
        Blank(),
        Heading(o, QStringLiteral("B")),
        {o, od, kQuadra, QStringLiteral("04;15;23;38"), QStringLiteral("Quadra")},
        Blank(),
        Heading(o, QStringLiteral("A")),
        {o, od, kSena, kSena, QStringLiteral("Sena")},
        {o, od, kTerno, QStringLiteral("None"), QStringLiteral("None")},
        Blank(), // the grid's own bottom row
    };
}

void TestCheckScreen::runFillsTheGridFromTheTop()
{
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena, kTerno}}, {"B", {kQuadra}}, {"C", {}}}));
    QVERIFY(frmConferencia->isVisible());
    // Second line of the news memo, after the screen opens with its groups marked.
    QCOMPARE(frmConferencia->cxMemoNoticias->toPlainText().split(u'\n').at(1),
             QStringLiteral("    Marque os grupos de apostas "));
    QCOMPARE(Entries(Qt::Checked), QStringList({"01231", "01230"}));
    QCOMPARE(frmConferencia->cxchkcomboConcursos->CheckedText(), QStringLiteral("01231; 01230"));
    // Before any run the grid holds only its own bottom row.
    QCOMPARE(ResultRows(), QList<TRow>{Blank()});
    QCOMPARE(frmConferencia->stgResResultados->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Sorte"));

    Process();
    QCOMPARE(ResultRows(), ExampleRows());
    // The drawn numbers and the bets are shown whole.
    const QTableView* grid = frmConferencia->stgResResultados;
    // The text width of a full six-number bet must fit in the drawn-numbers and bet columns, so
    // the columns are sized to these texts.
    for (const int column : {1, 2})
        QVERIFY2(grid->fontMetrics().horizontalAdvance(kSena) < grid->columnWidth(column),
                 qPrintable(QString::number(column)));
    // Quadras, Quinas and Senas go to the welcome screen's summary, in the grid's order.
    const QList<TRow> summary = SummaryRows();
    // Two copies and the summary's own bottom row.
    QCOMPARE(summary.size(), 3);
    QCOMPARE(summary[0], ExampleRows()[13]);
    QCOMPARE(summary[1], ExampleRows()[16]);
    // The bet groups screen shows the last group checked; everything is given back.
    QCOMPARE(frmCadAposta->ShownGroup(), QStringLiteral("C"));
    // After the run each control taken away while it ran is given back, and the pause controls are
    // hidden; the label's text goes back to its stopped form.
    QVERIFY(frmCadAposta->pnl1->isEnabled());
    QVERIFY(frmConferencia->btnResProcessar->isEnabled());
    QVERIFY(frmConferencia->cxchkcomboConcursos->isEnabled());
    QVERIFY(frmConferencia->pnlBusca->isEnabled());
    QVERIFY(!frmConferencia->pbBarResult->isVisible());
    QVERIFY(!frmConferencia->btnPlay->isVisible());
    QVERIFY(!frmConferencia->lblPausado->isVisible());
    QCOMPARE(frmConferencia->lblPausado->text(), QStringLiteral("P a r a d o"));

    // A second run goes on top of the first.
    Process();
    // Two runs of 19 rows share one bottom row: 2 × 19 − 1 = 37.
    QCOMPARE(ResultRows().size(), 2 * ExampleRows().size() - 1);
    // The first run's 19 rows, with the bottom row, end the grid unchanged below the second run.
    QCOMPARE(ResultRows().mid(ExampleRows().size() - 1), ExampleRows());
}

void TestCheckScreen::oneDigitDrawnNumberHitsATwoDigitBet()
{
    // An old file may hold a drawn number of one digit; bets are kept with two.
    const TContestRow old{QStringLiteral("00100"), QStringLiteral("4;15;23;38;41;60"), QString(), QString(), QString()};
    // The group is stored from the one-digit text, yet the bet column reads back with two digits.
    STEP(Ready({old}, {{"A", {QStringLiteral("4;15;23;38;41;60")}}}));
    Process();
    // The drawn-number and hit columns keep the one-digit text of the contest, and the hit still
    // counts as a Sena.
    QCOMPARE(ResultRows().at(2), TRow({"00100", "4;15;23;38;41;60", kSena, "4;15;23;38;41;60", "Sena"}));
}

void TestCheckScreen::summaryCopiesFollowTheOptionsOnScreen_data()
{
    // Numbers 1 to 6 are the levels, from Sol to Sena; each checks the box chk1 … chk6.
    QTest::addColumn<QList<int>>("levels"); // the boxes checked on the settings screen, not saved
    QTest::addColumn<QList<int>>("rows");   // the rows of ExampleRows copied, top first
    // Defaults: the older contest's Quadra (row 13) and Sena (row 16). No Quina is in the example,
    // so level 5 copies nothing.
    QTest::newRow("defaults") << QList<int>{4, 5, 6} << QList<int>{13, 16};
    // Sol and Terno: the newer contest's Sol in B (row 4), then its Sol and Terno in A (rows 7 and
    // 8).
    QTest::newRow("Sol and Terno") << QList<int>{1, 3} << QList<int>{4, 7, 8};
    QTest::newRow("none") << QList<int>{} << QList<int>{};
}

void TestCheckScreen::summaryCopiesFollowTheOptionsOnScreen()
{
    QFETCH(QList<int>, levels);
    QFETCH(QList<int>, rows);
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena, kTerno}}, {"B", {kQuadra}}, {"C", {}}}));
    QCheckBox* boxes[6] = {frmConfigEspec->chk1, frmConfigEspec->chk2, frmConfigEspec->chk3,
                           frmConfigEspec->chk4, frmConfigEspec->chk5, frmConfigEspec->chk6};
    // Only the boxes on screen are changed, without saving; Process reads them as they stand.
    for (int n = 1; n <= 6; ++n)
        boxes[n - 1]->setChecked(levels.contains(n));
    Process();
    QList<TRow> expected;
    for (const int row : rows)
        expected.append(ExampleRows()[row]);
    // The summary's own bottom row, present even when nothing is copied.
    expected.append(Blank());
    QCOMPARE(SummaryRows(), expected);
}

void TestCheckScreen::pauseThenStopFinishesTheContest()
{
    std::vector<TContestRow> contests;
    // Five contests, 00005 on top; all drawn as kSena, so each gives one Sena row.
    for (int n = 5; n >= 1; --n)
        contests.push_back({QStringLiteral("0000%1").arg(n), kSena, QString(), QString(), QString()});
    STEP(Ready(contests, {{"A", {kSena}}}));
    QCOMPARE(Entries(Qt::Checked).size(), 5);
    QStringList seen;
    // Records, at each moment: the paused label, the play button's text, whether the grid's clear
    // label and the search panel are enabled, and the results page shown.
    const auto look = [&seen](const char* aWhen) {
        seen.append(
            QStringLiteral("%1: %2 %3 %4 %5 %6")
                .arg(QString::fromLatin1(aWhen), frmConferencia->lblPausado->text(), frmConferencia->btnPlay->text())
                .arg(int(frmConferencia->lblResLimpaGrade->isEnabled()))
                .arg(int(frmConferencia->pnlBusca->isEnabled()))
                .arg(frmConferencia->pgcResultadosControle->currentIndex()));
    };
    // Holds the check that reschedules itself; it lives in the test's scope and is captured by
    // reference, so it is still there at every turn.
    std::function<void()> whenPaused;
    // After the first contest: pause. The run then waits at the next boundary, where the page
    // control stays on its first page; stop from there.
    AtNextTurn([&] {
        look("playing");
        // Asks for a pause; the run keeps going until the next contest boundary, hence the
        // "pausing" state first.
        frmConferencia->btnPlay->click();
        look("pausing");
        // The pause shows once the run reaches the next boundary.
        whenPaused = [&] {
            // Not yet paused: tries again at the next turn, until the label shows the paused text.
            if (frmConferencia->lblPausado->text() != u" P a u s a d o ") {
                AtNextTurn(whenPaused);
                return;
            }
            look("paused");
            // Changing the page while paused does not take effect; the recorded index stays 0.
            frmConferencia->pgcResultadosControle->setCurrentIndex(1);
            look("page");
            // Stop from the paused state; the run then ends without starting another contest.
            frmConferencia->btnStop->click();
            look("stopping");
        };
        AtNextTurn(whenPaused);
    });
    Process();
    // While playing or pausing, the clear label and the search panel are disabled (0 0); once
    // paused both are enabled (1 1), and they stay so while stopping. The page index is 0
    // throughout.
    QCOMPARE(seen, QStringList({"playing: Pausado || 0 0 0", "pausing: Pausando... > 0 0 0",
                                "paused:  P a u s a d o  > 1 1 0", "page:  P a u s a d o  > 1 1 0",
                                "stopping: Parando... || 1 1 0"}));
    // The oldest contest first; the one at which the pause took effect is done whole.
    QStringList processed;
    // Headings read top-down; 00002 above 00001 means 00001 was done first and 00002, where the
    // pause took effect, was done whole.
    for (const TRow& row : ResultRows())
        if (row[1] == u"<- Concurso")
            processed.append(row[0]);
    QCOMPARE(processed, QStringList({"00002", "00001"}));
    QCOMPARE(frmConferencia->iStatusPlay(), stpStoped);
    QVERIFY(frmConferencia->btnResProcessar->isEnabled());
    // Once stopped, the page can be changed again.
    frmConferencia->pgcResultadosControle->setCurrentIndex(1);
    QCOMPARE(frmConferencia->pgcResultadosControle->currentIndex(), 1);
}

void TestCheckScreen::contestListOptions_data()
{
    // True reads only contests typed in on the results screen since they were stored; false takes
    // the newest "last" contests of the file.
    QTest::addColumn<bool>("novos"); // "Usar somente novos concursos", else "Usar Ultimos"
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("stored");        // contests in Concursos.inx: 00001 … 0000n
    QTest::addColumn<QStringList>("typed"); // contests typed in on the results screen ("Novo")
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("message");
    // Asking for more than are stored gives all of them, newest first.
    QTest::newRow("last 10 of 3") << false << 10 << 3 << QStringList() << QStringList{"00003", "00002", "00001"}
                                  << QString();
    QTest::newRow("last 2 of 3") << false << 2 << 3 << QStringList() << QStringList{"00003", "00002"} << QString();
    QTest::newRow("no contest") << false << 10 << 0 << QStringList() << QStringList()
                                << QStringLiteral("Não há concursos lançados");
    // Of the stored and typed contests, only the two typed ones are offered, newest first.
    QTest::newRow("the new ones") << true << 10 << 3 << QStringList{"00007", "00008"} << QStringList{"00008", "00007"}
                                  << QString();
    // Nothing typed: the screen stays hidden and the player is told.
    QTest::newRow("no new one") << true << 10 << 3 << QStringList() << QStringList()
                                << QStringLiteral("Não há novos concursos cadastrados.");
}

void TestCheckScreen::contestListOptions()
{
    QFETCH(bool, novos);
    QFETCH(int, last);
    QFETCH(int, stored);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    STEP(Start());
    std::vector<TContestRow> contests;
    // Numbers padded to five digits, for example 3 becomes 00003, and listed from n down to 1, so
    // the newest is on top.
    for (int n = stored; n >= 1; --n)
        contests.push_back({QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')), kSena, QString(), QString(), {}});
    ContestsWrite(contests);
    {
        TBetStore bets(UserFolder, LoginName);
        bets.GroupStore(QStringLiteral("A"), {kSena});
        bets.MarksSave({QStringLiteral("A")});
    }
    frmConfigEspec->chkConcursosNovos->setChecked(novos);
    frmConfigEspec->seUltimos->setValue(last);
    if (!typed.isEmpty()) {
        QTest::mouseClick(frmApresentaNorvadel->btnLancaConcurso, Qt::LeftButton);
        QVERIFY(frmLancaRes);
        for (const QString& number : typed) {
            // Each typed contest gets kSena as its draw and a paid value; btnResAddClick adds it
            // as a new contest.
            frmLancaRes->seResConcurso->setValue(number.toInt());
            const QStringList drawn = kSena.split(u';');
            QLineEdit* boxes[6] = {frmLancaRes->cxtxtdt1, frmLancaRes->cxtxtdt2, frmLancaRes->cxtxtdt3,
                                   frmLancaRes->cxtxtdt4, frmLancaRes->cxtxtdt5, frmLancaRes->cxtxtdt6};
            for (int i = 0; i < 6; ++i)
                boxes[i]->setText(drawn[i]);
            frmLancaRes->edtResVPago->setText(QStringLiteral("10,00"));
            frmLancaRes->btnResAddClick();
        }
        // The results screen counts what was typed since opening; with "novos" on, this count is
        // what the checking list is built from.
        QCOMPARE(frmLancaRes->iNovos(), int(typed.size()));
    }
    STEP(Open());
    QCOMPARE(Entries(Qt::Checked), entries);
    // At most one message, and only when the list would be empty.
    QCOMPARE(FShell->Answers->Messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The screen shows itself exactly when it has contests to offer.
    QCOMPARE(frmConferencia->iShow(), message.isEmpty());
    QCOMPARE(frmConferencia->isVisible(), message.isEmpty());
    if (!message.isEmpty()) {
        // The contest results screen is brought up instead.
        QVERIFY(frmLancaRes && frmLancaRes->isVisible());
        // No contest to check: "Processar" does nothing.
        Process();
        // Only the grid's own bottom row: with no contest, nothing is added.
        QCOMPARE(ResultRows().size(), 1);
    }
}

void TestCheckScreen::contestListCancel()
{
    std::vector<TContestRow> contests;
    for (int n = 9; n >= 1; --n)
        contests.push_back({QStringLiteral("0000%1").arg(n), kSena, QString(), QString(), QString()});
    STEP(Ready(contests, {{"A", {kSena}}}));
    QCOMPARE(Entries(Qt::Checked).size(), 9);
    // "Recarregar..." again, cancelled in the progress dialog once it has logged three entries
    // (below "Inicializando...").
    QTimer poll;
    // Polls at every turn the loading gives the event loop. It cancels once a visible dialog has
    // four or more memo lines (the start line and three entries), and only while the dialog has
    // not already been cancelled, so the cancel is pressed once.
    connect(&poll, &QTimer::timeout, [&] {
        for (TfrmDlgProgress* dialog : frmConferencia->findChildren<TfrmDlgProgress*>())
            if (dialog->isVisible() && dialog->_iResultado() != prCancel && dialog->MemoText->blockCount() >= 4)
                dialog->btCancelar->click();
    });
    poll.start(0);
    // The clear label answers the space key like a click.
    QTest::keyClick(frmConferencia->lblRecarregar, Qt::Key_Space);
    poll.stop();
    // The entries taken before the cancel stay, checked.
    QCOMPARE(Entries(Qt::Checked), QStringList({"00009", "00008", "00007"}));
    QCOMPARE(frmConferencia->cxchkcomboConcursos->EntryCount(), 3);
}

void TestCheckScreen::secondPressWhileTheListFills()
{
    // "Conferir jogos" pressed again while the first press is still filling the contest list.
    int presses = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        // Pressed only once, while the first press is still filling the list: the screen is not
        // yet set and a progress dialog exists.
        if (!frmConferencia && presses == 0 && FShell->Window &&
            !FShell->Window->findChildren<TfrmDlgProgress*>().isEmpty()) {
            ++presses;
            frmApresentaNorvadel->btnConferencia->click();
        }
    });
    poll.start(0);
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena}}}));
    poll.stop();
    QCOMPARE(presses, 1);
    // The second press makes no second screen, and the list holds each contest once.
    QCOMPARE(FShell->Window->findChildren<TfrmConferencia*>().size(), 1);
    QCOMPARE(Entries(Qt::Checked), QStringList({"01231", "01230"}));
}

void TestCheckScreen::popupMarks()
{
    STEP(Ready({kNewer, kOlder, {QStringLiteral("01229"), kSena, {}, {}, {}}}, {{"A", {kSena}}}));
    TCheckCombo* list = frmConferencia->cxchkcomboConcursos;
    // States before the menu: checked, partly checked, unchecked.
    list->StateSet(1, Qt::PartiallyChecked);
    list->StateSet(2, Qt::Unchecked);
    const auto action = [](const char* aName) {
        return frmConferencia->pm1->findChild<QAction*>(QString::fromLatin1(aName));
    };
    const auto states = [list] {
        QList<Qt::CheckState> all;
        for (int i = 0; i < list->EntryCount(); ++i)
            all.append(list->State(i));
        return all;
    };
    QCOMPARE(action("Invertermarcas1")->text(), QStringLiteral("Inverter marcas"));
    // Inverting turns checked into unchecked and both partly checked and unchecked into checked.
    action("Invertermarcas1")->trigger();
    QCOMPARE(states(), QList<Qt::CheckState>({Qt::Unchecked, Qt::Checked, Qt::Checked}));
    action("Invertermarcas1")->trigger();
    // Back where it started, but the grayed entry ends unchecked.
    QCOMPARE(states(), QList<Qt::CheckState>({Qt::Checked, Qt::Unchecked, Qt::Unchecked}));
    QCOMPARE(list->CheckedText(), QStringLiteral("01231"));

    // Marking and unmarking everything leave a partly checked entry as it is.
    list->StateSet(1, Qt::PartiallyChecked);
    action("Marcartudo1")->trigger();
    QCOMPARE(states(), QList<Qt::CheckState>({Qt::Checked, Qt::PartiallyChecked, Qt::Checked}));
    action("Desmarcartudo1")->trigger();
    QCOMPARE(states(), QList<Qt::CheckState>({Qt::Unchecked, Qt::PartiallyChecked, Qt::Unchecked}));
    // Only checked entries are processed: none now, and the player is told.
    Process();
    QCOMPARE(ResultRows().size(), 1);
    QCOMPARE(FShell->Answers->Messages,
             QStringList{"Nenhum concurso escolhido. Marque os concursos em \"Concursos cadastrados\" ou clique em "
                         "\"Recarregar...\"."});
    // Only 01229, drawn as kSena, is checked: a separator, its heading, one Sena row and the
    // bottom row make four.
    list->StateSet(2, Qt::Checked);
    Process();
    QCOMPARE(ResultRows().at(1), Heading("01229", "A"));
    QCOMPARE(ResultRows().size(), 4);
}

void TestCheckScreen::openingTheListChangesNoMark()
{
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena}}}));
    TCheckCombo* list = frmConferencia->cxchkcomboConcursos;
    QAbstractItemView* entries = list->view();
    // Centre of an entry's rectangle in the list view, where the releases and clicks land.
    const auto entryAt = [&](int aRow) { return entries->visualRect(entries->model()->index(aRow, 0)).center(); };
    // The press that opens the list is released over the entry under the mouse: no mark changes.
    QTest::mousePress(list, Qt::LeftButton);
    QTRY_VERIFY(entries->isVisible());
    // Releases that follow the opening press change no mark, whether they land on the current
    // entry or on another one.
    QTest::mouseRelease(entries->viewport(), Qt::LeftButton, {}, entryAt(list->currentIndex()));
    QTest::mouseRelease(entries->viewport(), Qt::LeftButton, {}, entryAt(1));
    QCOMPARE(Entries(Qt::Checked), QStringList({"01231", "01230"}));
    // A click on an entry of the open list changes its mark, and the list stays open.
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entryAt(1));
    QCOMPARE(Entries(Qt::Checked), QStringList({"01231"}));
    QVERIFY(entries->isVisible());
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entryAt(1));
    QCOMPARE(Entries(Qt::Checked), QStringList({"01231", "01230"}));
    // Closing it changes nothing either.
    QTest::keyClick(entries, Qt::Key_Escape);
    QTRY_VERIFY(!entries->isVisible());
    QCOMPARE(list->CheckedText(), QStringLiteral("01231; 01230"));
}

void TestCheckScreen::notReadyDoesNothing()
{
    // A group exists but none is marked: the list stays empty and the screen hides again.
    STEP(Start());
    ContestsWrite({kNewer});
    // Stored but not marked, so no group is chosen for checking.
    TBetStore(UserFolder, LoginName).GroupStore(QStringLiteral("A"), {kSena});
    // The screen is created, but it finds no marked group: the list stays empty, the screen stays
    // hidden and the bet groups screen is brought up.
    STEP(Open());
    QVERIFY(frmCadAposta);
    QCOMPARE(frmConferencia->cxchkcomboConcursos->EntryCount(), 0);
    QVERIFY(!frmConferencia->iShow());
    QVERIFY(!frmConferencia->isVisible());
    Process();
    QCOMPARE(ResultRows().size(), 1);
    QCOMPARE(FShell->Answers->Messages,
             QStringList{"Nenhum grupo de apostas marcado para a conferência. Marque os grupos na janela de cadastro "
                         "de apostas e clique em \"Recarregar...\"."});

    // Once the group is marked, "Conferir jogos" opens the screen with the contests.
    frmCadAposta->lstListaGruposDisponiveis->item(0)->setCheckState(Qt::Checked);
    STEP(Open());
    QVERIFY(frmConferencia->iShow());
    QVERIFY(frmConferencia->isVisible());
    QCOMPARE(Entries(Qt::Checked), QStringList({"01231"}));
    Process();
    QCOMPARE(ResultRows().at(1), Heading("01231", "A"));
}

void TestCheckScreen::search()
{
    // Many bets, so that the grid scrolls: 40 that hit nothing, then a Sena, 40 more, a Sena.
    QStringList bets;
    // Bets from 50 to 59 share no number with kOlder's draw, so each is a "None" row.
    for (int i = 0; i < 40; ++i)
        bets.append(QStringLiteral("50;51;52;53;54;%1").arg(55 + i % 5));
    bets.append(kSena);
    for (int i = 0; i < 40; ++i)
        bets.append(QStringLiteral("50;51;52;53;54;%1").arg(55 + i % 5));
    // A seven-number bet that holds all six drawn numbers, so it is also a Sena.
    bets.append(QStringLiteral("04;15;23;38;41;60;07"));
    for (int i = 0; i < 60; ++i)
        bets.append(QStringLiteral("50;51;52;53;54;%1").arg(55 + i % 5));
    STEP(Ready({kOlder}, {{"A", bets}}));
    Process();
    // Rows: 0 blank, 1 heading, 2 … 83 the bets: Senas at 42 and 83 (grid rows 43 and 84).
    QTableView* grid = frmConferencia->stgResResultados;
    QComboBox* wanted = frmConferencia->cbbBuscarPor;
    // Sets the wanted text and turns the direction box to match aDown. It returns the scroll
    // position after the search, or −1 when a message was shown, which happens only when nothing
    // was found.
    const auto press = [&](const QString& aText, bool aDown) {
        wanted->setCurrentText(aText);
        if (frmConferencia->chkDirection->isChecked() != aDown)
            frmConferencia->chkDirection->click();
        FShell->Answers->Messages.clear();
        frmConferencia->btn1->click();
        return FShell->Answers->Messages.isEmpty() ? grid->verticalScrollBar()->value() : -1;
    };
    QCOMPARE(wanted->currentText(), QStringLiteral("Sena"));
    QCOMPARE(press("Sena", true), 42); // scrolled so that the row is the top one
    // Case is ignored, and the search goes on from the last find: bet 81 is at row 83.
    QCOMPARE(press("sena", true), 83);
    // Nothing below row 83, so the message is shown.
    QCOMPARE(press("SENA", true), -1);
    QCOMPARE(FShell->Answers->Messages, QStringList{"Não encontrado"});
    // After a miss the next downward search starts again from the top.
    QCOMPARE(press("Sena", true), 42);  // from the top again
    // The level must match the whole cell; "Sen" finds nothing.
    QCOMPARE(press("Sen", true), -1);   // the whole text
    // After the miss the position is back at the top, so an upward search finds nothing above it.
    QCOMPARE(press("Sena", false), -1); // upwards from the top: nothing above
    // After that miss the upward search starts from the bottom.
    QCOMPARE(press("Sena", false), 83); // from the bottom
    QCOMPARE(press("Sena", false), 42);
    // Down from 42, the next row whose level is "None" is 43.
    QCOMPARE(press("None", true), 43);
}

void TestCheckScreen::clearGrid()
{
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena, kTerno}}, {"B", {kQuadra}}, {"C", {}}}));
    Process();
    QTest::keyClick(frmConferencia->lblResLimpaGrade, Qt::Key_Space);
    QCOMPARE(ResultRows(), QList<TRow>{Blank()});
    // Clearing the results grid leaves the welcome screen's summary untouched.
    QCOMPARE(SummaryRows().size(), 3); // the summary keeps its rows
}

void TestCheckScreen::saveThenReadBackAndTheCommandLine()
{
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena, kTerno}}, {"B", {kQuadra}}, {"C", {}}}));
    Process();
    // Default name; the save appends ".Result" and writes into the user's folder.
    QCOMPARE(frmConferencia->edtResultFileName->text(), QStringLiteral("Resultado concurso xxxx"));
    frmConferencia->btn2->click();
    QCOMPARE(FShell->Answers->Messages,
             QStringList{"Resultados salvos em " + UserPath(QStringLiteral("Resultado concurso xxxx.Result"))});
    const QByteArray saved = ReadAll(UserPath(QStringLiteral("Resultado concurso xxxx.Result")));
    // Tab-separated cells and CRLF line ends; the newest contest's C block comes first, as in the
    // grid.
    QVERIFY(saved.startsWith("\t\t\t\t\r\n01231\t<- Concurso\tGrupo: C\t\t\r\n"));
    // The file keeps the "None" texts that a loaded grid shows empty.
    QVERIFY(saved.contains("01230\t04;15;23;38;41;60\t01;02;03;10;20;30\tNone\tNone\r\n"));
    QVERIFY(saved.endsWith("None\tNone\r\n\t\t\t\t\r\n")); // the grid's own bottom row last

    // The same contests and groups through the command line, on an empty grid: the same bytes.
    const QString folder = FShell->Folder.filePath(QStringLiteral("cli"));
    QDir().mkpath(folder);
    // The same contests file, the last ten contests, one bet file per group and an output file;
    // the grid is not involved.
    QStringList args{QStringLiteral("check"), QStringLiteral("--contests"), ContestsFileName(DataFolder),
                     QStringLiteral("--last"), QStringLiteral("10")};
    const QList<QPair<QString, QStringList>> groups{{"A", {kSena, kTerno}}, {"B", {kQuadra}}, {"C", {}}};
    for (const auto& [name, lines] : groups) {
        const QString file = folder + u'/' + name + QStringLiteral(".txt");
        // One bet per CRLF-ended line; group C's file is empty.
        WriteAll(file, lines.join(QStringLiteral("\r\n")).toUtf8());
        args << QStringLiteral("--bets") << file;
    }
    const QString cliOut = folder + QStringLiteral("/cli.Result");
    args << QStringLiteral("--out") << cliOut;
    QProcess cli;
    cli.start(QStringLiteral(NORVADEL_CLI), args);
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    // The program must write exactly the bytes of the screen's save.
    QCOMPARE(ReadAll(cliOut), saved);

    // Read back: the file's rows in file order, "None" shown empty, above the grid's own row.
    FShell->Answers->PathAnswers = {UserPath(QStringLiteral("Resultado concurso xxxx.Result"))};
    frmConferencia->pgcResultadosControle->setCurrentIndex(1);
    frmConferencia->btnAbrirResultSalvo->click();
    QList<TRow> expected = ExampleRows();
    // Only cells that are exactly "None" become empty; texts that merely contain it stay.
    for (TRow& row : expected)
        row.replaceInStrings(QRegularExpression(QStringLiteral("^None$")), QString());
    // The file's saved bottom row is read as an ordinary row, with the grid's own bottom row below
    // it.
    expected.append(Blank());
    QCOMPARE(ResultRows(), expected);
}

void TestCheckScreen::openThatFailsKeepsTheGrid_data()
{
    QTest::addColumn<bool>("cancel"); // else an unreadable file is chosen
    QTest::newRow("cancelled") << true;
    QTest::newRow("unreadable") << false;
}

void TestCheckScreen::openThatFailsKeepsTheGrid()
{
    QFETCH(bool, cancel);
    // Only the unreadable case depends on file modes being honoured.
    if (!cancel)
        REQUIRE_FILE_MODES();
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena, kTerno}}, {"B", {kQuadra}}, {"C", {}}}));
    Process();
    const QString locked = UserPath(QStringLiteral("fechado.Result"));
    WriteAll(locked, "01230\t\t\t\t\r\n");
    // Write permission for the owner only, so the file cannot be read.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // An empty answer stands for a cancelled dialog.
    FShell->Answers->PathAnswers = {cancel ? QString() : locked};
    frmConferencia->btnAbrirResultSalvo->click();
    // Whether cancelled or failed, the grid keeps the rows of the run.
    QCOMPARE(ResultRows(), ExampleRows());
    if (cancel) {
        QVERIFY(FShell->Answers->Messages.isEmpty());
    } else {
        QCOMPARE(FShell->Answers->Messages.size(), 1);
        // The file and the system's reason.
        QVERIFY2(FShell->Answers->Messages[0].startsWith(QStringLiteral("Não foi possível ler o arquivo \"") + locked +
                                                         QStringLiteral("\": ")),
                 qPrintable(FShell->Answers->Messages[0]));
        QVERIFY(FShell->ProgramText(QStringLiteral("Log.log")).contains(QStringLiteral("fechado.Result")));
    }
}

void TestCheckScreen::refusedResultFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Each refused name is caught before anything is written, with a message of its own.
    QTest::newRow("empty") << ""
                           << "Escreva um nome para o arquivo de resultados.";
    QTest::newRow("a folder") << "../Beto/x"
                              << "O nome do arquivo não pode conter o caractere \"/\".";
    QTest::newRow("parent") << ".."
                            << "O nome \"..\" não pode ser usado como nome de arquivo.";
}

void TestCheckScreen::refusedResultFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    STEP(Ready({kOlder}, {{"A", {kSena}}}));
    Process();
    frmConferencia->edtResultFileName->setText(name);
    frmConferencia->btn2->click();
    QCOMPARE(FShell->Answers->Messages, QStringList{message});
    // Nothing is written in the user's folder, nor in the folder above it that "../Beto/x" would
    // reach.
    QCOMPARE(QDir(UserPath(QString())).entryList({QStringLiteral("*.Result")}, QDir::Files), QStringList());
    QCOMPARE(QDir(FShell->Documents() + QStringLiteral("/Obrix/Norvadel")).entryList({QStringLiteral("*.Result")}),
             QStringList());
}

void TestCheckScreen::runEndsBeforeAScreenGoes_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("paused");
    // Four ways of taking the screen away, each while the run plays and while it is paused: eight
    // rows.
    for (const char* what : {"checking screen", "bet groups screen", "logout", "window"}) {
        QTest::newRow(QByteArray(what).append(", playing").constData()) << QString::fromLatin1(what) << false;
        QTest::newRow(QByteArray(what).append(", paused").constData()) << QString::fromLatin1(what) << true;
    }
}

void TestCheckScreen::runEndsBeforeAScreenGoes()
{
    QFETCH(QString, what);
    QFETCH(bool, paused);
    std::vector<TContestRow> contests;
    for (int n = 5; n >= 1; --n)
        contests.push_back({QStringLiteral("0000%1").arg(n), kSena, QString(), QString(), QString()});
    STEP(Ready(contests, {{"A", {kSena, kTerno}}, {"B", {kQuadra}}}));
    const auto go = [&] {
        if (what == u"checking screen")
            frmConferencia->CloseForm();
        else if (what == u"bet groups screen")
            frmCadAposta->CloseForm();
        else if (what == u"logout")
            FShell->LogOut();
        else
            FShell->Window->close();
    };
    // At the turn after the first contest: either end the run at once, or ask for a pause and end
    // it a turn later.
    AtNextTurn([&] {
        if (!paused) {
            go();
            return;
        }
        frmConferencia->btnPlay->click();
        AtNextTurn(go);
    });
    Process();
    // Whichever way the screen goes, the run is stopped before it goes.
    QCOMPARE(frmConferencia->iStatusPlay(), stpStoped);
    // One contest processed (two when the pause waited for the second), nothing after; a logout
    // then takes the user's results away.
    int headings = 0;
    for (const TRow& row : ResultRows())
        headings += row[1] == u"<- Concurso" ? 1 : 0;
    // A logout clears the grid, so no heading is left.
    QCOMPARE(headings, what == u"logout" ? 0 : 2);
    QVERIFY(!frmConferencia->btnPlay->isVisible());
    // The groups, their bets and marks are as they were.
    TBetStore bets(UserFolder, kUser);
    QCOMPARE(bets.Groups(), QStringList({"A", "B"}));
    QCOMPARE(bets.Bets(QStringLiteral("A")), QStringList({kSena, kTerno}));
    QCOMPARE(bets.MarksRead(), QStringList({"A", "B"}));
    // Closing the window in mid-run still leaves the crash flag at 0.
    if (what == u"window")
        QCOMPARE(FShell->IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")),
                 QStringLiteral("0"));
}

void TestCheckScreen::logoutLeavesNothingForTheNextUser()
{
    STEP(Ready({kNewer, kOlder}, {{"A", {kSena, kTerno}}, {"B", {kQuadra}}, {"C", {}}}));
    // A custom file name, which the logout must put back to the default.
    frmConferencia->edtResultFileName->setText(QStringLiteral("Conferência Ana 1231"));
    Process();
    QCOMPARE(ResultRows(), ExampleRows());
    QCOMPARE(SummaryRows().size(), 3);

    STEP(FShell->LogOut());
    // The logout empties the contest list and the results grid and blanks every summary row, while
    // the summary's column headers stay.
    QCOMPARE(frmConferencia->cxchkcomboConcursos->EntryCount(), 0);
    QCOMPARE(ResultRows(), QList<TRow>{Blank()});
    for (const TRow& row : SummaryRows())
        QCOMPARE(row, Blank());
    const QAbstractItemModel* summary = frmApresentaNorvadel->advstrngrdAcertos->model();
    QCOMPARE(summary->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Concurso"));
    QCOMPARE(summary->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Sorte"));
    QCOMPARE(frmConferencia->edtResultFileName->text(), QStringLiteral("Resultado concurso xxxx"));

    // The next user finds nothing of Ana's, and the screen works for her own groups.
    const QString bia = QStringLiteral("Bia");
    // The second user's folder and groups are made before that user registers, so the first run
    // uses them.
    const QString biaFolder = FShell->Documents() + QStringLiteral("/Obrix/Norvadel/") + bia;
    QVERIFY(QDir().mkpath(biaFolder));
    {
        TBetStore bets(biaFolder, bia);
        bets.GroupStore(QStringLiteral("Da Bia"), {kQuadra});
        bets.MarksSave({QStringLiteral("Da Bia")});
    }
    STEP(FShell->Register(bia, kSenha));
    STEP(FShell->LogIn(bia, kSenha));
    STEP(Open());
    QCOMPARE(ResultRows(), QList<TRow>{Blank()});
    QCOMPARE(Entries(Qt::Checked), QStringList({"01231", "01230"}));
    FShell->Answers->Messages.clear();
    // Saving an empty grid writes only its bottom row, into the second user's folder.
    frmConferencia->btn2->click();
    QCOMPARE(FShell->Answers->Messages,
             QStringList{"Resultados salvos em " + biaFolder + QStringLiteral("/Resultado concurso xxxx.Result")});
    QCOMPARE(ReadAll(biaFolder + QStringLiteral("/Resultado concurso xxxx.Result")), QByteArray("\t\t\t\t\r\n"));
    // Records the folders the open dialog is started in; it must start in the new user's folder.
    FShell->Answers->PathFolders.clear();
    frmConferencia->btnAbrirResultSalvo->click();
    QCOMPARE(FShell->Answers->PathFolders, QStringList{biaFolder});
    Process();
    // The run uses the second user's marked group.
    QCOMPARE(ResultRows().at(1), Heading("01231", "Da Bia"));
}

int main(int aArgc, char** aArgv)
{
    // The application object must exist before the test object and the screens it drives.
    TNorvadelApplication app(aArgc, aArgv);
    TestCheckScreen test;
    return RunShellTests(test, aArgc, aArgv);
}

#include "TestCheckScreen.moc"

void TestCheckScreen::twentyNumberBetTypedStoredCheckedAndPrized()
{
    STEP(Start());
    ContestsWrite({k3047, k3046});
    FactsWrite();
    // Typed in the twenty boxes of the bet groups screen: five numbers drawn in 3047, none in 3046.
    QTest::mouseClick(frmApresentaNorvadel->btnCadAposta, Qt::LeftButton);
    QVERIFY(frmCadAposta);
    const QStringList numbers{"04", "18", "22", "26", "31", "01", "02", "03", "05", "06",
                              "07", "08", "09", "10", "11", "12", "13", "14", "15", "17"};
    // The twenty boxes are found by name, cxtxtdt1 to cxtxtdt20, and typed into key by key.
    for (int i = 0; i < 20; ++i)
        QTest::keyClicks(FShell->Find<QLineEdit>(QStringLiteral("cxtxtdt%1").arg(i + 1)), numbers[i]);
    frmCadAposta->btnInserirAposta->click();
    frmCadAposta->cmbNomeGrupo->setEditText(QStringLiteral("Vinte"));
    frmCadAposta->btnInserirNovo->click();
    // No message: the bet and the new group were taken.
    QCOMPARE(FShell->Answers->Messages, QStringList());
    frmCadAposta->lstListaGruposDisponiveis->item(0)->setCheckState(Qt::Checked);
    STEP(Open());
    Process();
    // The stored bet is the twenty numbers in rising order.
    const QString bet = QStringLiteral("01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;17;18;22;26;31");
    // Five of its numbers are in 3047's draw, so the row reads Quina.
    QCOMPARE(ResultRows().at(2), TRow({"03047", k3047.Numbers, bet, "04;18;22;26;31", "Quina"}));
    // 15 Quinas and 525 Quadras.
    QCOMPARE(PrizeRows(), QStringList{"03047 " + bet + ": R$ 907.442,10"});
    QCOMPARE(frmConferencia->stgResResultados->model()->headerData(5, Qt::Horizontal).toString(),
             QStringLiteral("Prêmio"));
    // 38,760 six-number bets at R$ 6,00 in each of the two contests.
    const QStringList total{"1", "2", "R$ 465.120,00", "R$ 907.442,10", "R$ 442.322,10", "0"};
    QCOMPARE(SpentAndWon(), QList<QStringList>({QStringList{"Vinte"} + total, QStringList{"Total"} + total}));
}

void TestCheckScreen::prizesAndSummary_data()
{
    // Without this file no prize and no cost is known.
    QTest::addColumn<bool>("facts");     // Concursos-premios.tsv holds 3046 and 3047
    // Price lines are date;price;note, with '#' lines as comments.
    QTest::addColumn<QString>("prices"); // the player's own price table; empty: the shipped one
    QTest::addColumn<QStringList>("a");  // the bets of the groups A and B
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<QStringList>("prizes");
    QTest::addColumn<QList<QStringList>>("summary");

    const QString quadra = QStringLiteral("04;18;22;26;50;51");
    // Seven numbers, five drawn: 2 six-number bets take all five hits and 7 − 2 = 5 take four of
    // them; 2 × 33.112,49 + 5 × 782,39 = 70.136,93.
    const QString quina7 = QStringLiteral("04;18;22;26;31;40;41"); // 2 Quinas and 5 Quadras in 3047
    const QString sena = QStringLiteral("04;18;22;26;31;58");
    const QString unknownWon = QStringLiteral("ao menos R$ 0,00");
    // Costs at 6,00 per six-number bet over two contests: A has two bets, 2 × 2 × 6,00 = 24,00;
    // B's seven numbers make 7 bets, 7 × 2 × 6,00 = 84,00.
    QTest::newRow("known") << true << QString() << QStringList{quadra, QStringLiteral("01;02;03;05;06;07")}
                           << QStringList{quina7}
                           << QStringList{"03047 " + quina7 + ": R$ 70.136,93", "03047 " + quadra + ": R$ 782,39"}
                           << QList<QStringList>{{"A", "2", "2", "R$ 24,00", "R$ 782,39", "R$ 758,39", "0"},
                                                 {"B", "1", "2", "R$ 84,00", "R$ 70.136,93", "R$ 70.052,93", "0"},
                                                 {"Total", "3", "2", "R$ 108,00", "R$ 70.919,32", "R$ 70.811,32", "0"}};
    // 3047 had no Sena winner: the operator published no prize for it.
    QTest::newRow("a level without winners")
        << true << QString() << QStringList{sena} << QStringList{quadra}
        << QStringList{"03047 " + quadra + ": R$ 782,39", "03047 " + sena + ": desconhecido"}
        << QList<QStringList>{{"A", "1", "2", "R$ 12,00", unknownWon, "ao menos -R$ 12,00", "1"},
                              {"B", "1", "2", "R$ 12,00", "R$ 782,39", "R$ 770,39", "0"},
                              {"Total", "2", "2", "R$ 24,00", "ao menos R$ 782,39", "ao menos R$ 758,39", "1"}};
    // Contests typed by hand have neither a draw date nor prizes.
    // The player's table from the settings counts the costs, not the shipped one.
    QTest::newRow("player's prices")
        << true << QStringLiteral("# corrigida\n01/01/2020;10,00;minha conta\n") << QStringList{quadra}
        << QStringList{quina7} << QStringList{"03047 " + quina7 + ": R$ 70.136,93", "03047 " + quadra + ": R$ 782,39"}
        << QList<QStringList>{{"A", "1", "2", "R$ 20,00", "R$ 782,39", "R$ 762,39", "0"},
                              {"B", "1", "2", "R$ 140,00", "R$ 70.136,93", "R$ 69.996,93", "0"},
                              {"Total", "2", "2", "R$ 160,00", "R$ 70.919,32", "R$ 70.759,32", "0"}};
    // No file: A hit nothing, so it won R$ 0,00 for sure; B's Quadra has an unknown prize, and no
    // cost is known for either.
    QTest::newRow("no facts") << false << QString() << QStringList{QStringLiteral("01;02;03;05;06;07")}
                              << QStringList{quadra} << QStringList{"03047 " + quadra + ": desconhecido"}
                              << QList<QStringList>{
                                     {"A", "1", "2", "desconhecido", "R$ 0,00", "desconhecido", "0"},
                                     {"B", "1", "2", "desconhecido", unknownWon, "desconhecido", "1"},
                                     {"Total", "2", "2", "desconhecido", unknownWon, "desconhecido", "1"}};
}

void TestCheckScreen::prizesAndSummary()
{
    QFETCH(bool, facts);
    QFETCH(QString, prices);
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(QStringList, prizes);
    QFETCH(QList<QStringList>, summary);
    // The facts and prices are written after the screen opens, so both are read by the run itself.
    STEP(Ready({k3047, k3046}, {{"A", a}, {"B", b}}));
    if (facts)
        FactsWrite();
    if (!prices.isEmpty())
        WriteAll(PriceTableFileName(ExeFolder), prices.toUtf8());
    // No run yet, so the table of costs and winnings is empty.
    QCOMPARE(frmConferencia->stgResResumo->rowCount(), 0);
    Process();
    QCOMPARE(PrizeRows(), prizes);
    QCOMPARE(SpentAndWon(), summary);
    // The table tells the last run only, and goes with the grid.
    QTest::keyClick(frmConferencia->lblResLimpaGrade, Qt::Key_Space);
    QCOMPARE(frmConferencia->stgResResumo->rowCount(), 0);
}

void TestCheckScreen::resultsFileKeepsNoPrize()
{
    // In 3047, the first bet is a Quadra and kSena hits only 04, so just one row has a prize.
    STEP(Ready({k3047, k3046}, {{"A", {QStringLiteral("04;18;22;26;50;51"), kSena}}, {"B", {}}}));
    FactsWrite();
    Process();
    QCOMPARE(PrizeRows().size(), 1);
    frmConferencia->edtResultFileName->setText(QStringLiteral("com"));
    frmConferencia->btn2->click();
    // The same check where no prize is known.
    QVERIFY(QFile::remove(ContestFactsFileName(DataFolder)));
    QTest::keyClick(frmConferencia->lblResLimpaGrade, Qt::Key_Space);
    Process();
    QCOMPARE(PrizeRows(), QStringList{"03047 04;18;22;26;50;51: desconhecido"});
    frmConferencia->edtResultFileName->setText(QStringLiteral("sem"));
    frmConferencia->btn2->click();
    const QByteArray with = ReadAll(UserPath(QStringLiteral("com.Result")));
    // The saved file holds no prize, so a known prize and an unknown one give the same bytes.
    QCOMPARE(with, ReadAll(UserPath(QStringLiteral("sem.Result"))));
    // As the results file has always been written: five cells a row.
    QVERIFY(with.contains("03047\t04;18;22;26;31;58\t04;18;22;26;50;51\t04;18;22;26\tQuadra\r\n"));

    // Read back, the rows show no prize and no summary is left.
    FShell->Answers->PathAnswers = {UserPath(QStringLiteral("com.Result"))};
    frmConferencia->btnAbrirResultSalvo->click();
    QVERIFY(ResultRows().contains(
        TRow({"03047", k3047.Numbers, QStringLiteral("04;18;22;26;50;51"), "04;18;22;26", "Quadra"})));
    // A grid read from a file has no prize column values, and it fills no table of costs and
    // winnings.
    QCOMPARE(PrizeRows(), QStringList());
    QCOMPARE(frmConferencia->stgResResumo->rowCount(), 0);
}
