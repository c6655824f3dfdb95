// The statistics screen on the real main window, offscreen, over a small hand-made history kept in
// Concursos.inx: opened from the welcome screen, the range changing the table, the sort, the bet
// laid over, the export and the logout.

#include "app/Dialogs.h"
#include "app/TNorvadelApplication.h"
#include "app/TfrmApresentaNorvadel.h"
#include "lottery/ContestFacts.h"
#include "lottery/TContestStore.h"
#include "lottery/TfrmEstatisticas.h"
#include "store/TManager.h"
#include "tests/TestFiles.h"
#include "tests/app/ShellFixture.h"
#include "util/Globals.h"

#include <QAction>
#include <QDateEdit>
#include <QToolBar>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

const QString kUser = QStringLiteral("Ana");
const QString kSenha = QStringLiteral("segredo1");

// Contests 1 to 5, newest first as the grid lists them. 01 in every contest; 60 in none; 20 only in
// the newest; 07 in 2, 3 and 4. Contest 3 has no known date.
const std::vector<TContestRow> kHistory = {
    {QStringLiteral("00005"), QStringLiteral("01;20;21;22;23;24"), {}, {}, {}},
    {QStringLiteral("00004"), QStringLiteral("01;07;16;17;18;19"), {}, {}, {}},
    {QStringLiteral("00003"), QStringLiteral("01;02;07;12;13;14"), {}, {}, {}},
    {QStringLiteral("00002"), QStringLiteral("01;07;08;09;10;11"), {}, {}, {}},
    {QStringLiteral("00001"), QStringLiteral("01;02;03;04;05;06"), {}, {}, {}},
};

// The table's row of aNumber as shown: number, times, delay, longest delay.
QStringList TableRow(const QTableView* aTable, int aNumber)
{
    const QAbstractItemModel* model = aTable->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toInt() != aNumber)
            continue;
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        return cells;
    }
    return {};
}

// Types aText into a box as the user does, over what it held.
void TypeOver(QWidget* aBox, const QString& aText)
{
    aBox->setFocus();
    QTest::keyClick(aBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(aBox, Qt::Key_Delete);
    QTest::keyClicks(aBox, aText);
}

} // namespace

class TestStatsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensFromTheWelcomeScreen();
    void keepsTheWindowsSize_data();
    void keepsTheWindowsSize();
    void rangeChangesTheTable_data();
    void rangeChangesTheTable();
    void tableSortsByColumn();
    void betOverlay_data();
    void betOverlay();
    void exportWritesTheCliCsv();
    void exportFailureIsTold();
    void logoutClearsTheBet();

private:
    // Opens the screen over kHistory, with the dates of contests 1, 2, 4 and 5 when aDates.
    void Open(bool aDates = true);

    std::unique_ptr<TShell> FShell;
    int FWidthBefore = 0; // the window's width before the screen opened
};

void TestStatsScreen::init()
{
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
}

void TestStatsScreen::cleanup()
{
    FShell.reset();
    LoginName.clear();
    UserFolder.clear();
}

void TestStatsScreen::Open(bool aDates)
{
    TfrmPrincipalNorvadel* window = FShell->Start();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    STEP(FShell->Register(kUser, kSenha));
    STEP(FShell->LogIn(kUser, kSenha));
    {
        TManager store(ContestsFileName(DataFolder), true);
        TContestGrid grid;
        for (auto row = kHistory.rbegin(); row != kHistory.rend(); ++row)
            grid.ContestRowInsert(*row);
        ContestsSave(store, grid);
    }
    if (aDates) {
        TContestFactsMap facts;
        for (const auto& [number, date] : {std::pair{1, QDate(2024, 1, 6)},
                                           {2, QDate(2024, 1, 10)},
                                           {4, QDate(2024, 1, 17)},
                                           {5, QDate(2024, 1, 20)}})
            facts[number].Date = date;
        QVERIFY(!ContestFactsWrite(ContestFactsFileName(DataFolder), facts));
    }
    FWidthBefore = window->width();
    QTest::mouseClick(FShell->Find<QPushButton>(QStringLiteral("btnEstatisticas")), Qt::LeftButton);
    QVERIFY(frmEstatisticas);
    QTRY_VERIFY(frmEstatisticas->isVisible());
}

void TestStatsScreen::opensFromTheWelcomeScreen()
{
    STEP(Open());
    // A window button in the session "Principal", as the other working screens have.
    bool windowButton = false;
    for (const QAction* action : FShell->Window->ButtonBar->actions())
        windowButton = windowButton || (action->text() == QStringLiteral("Estatísticas") && action->isVisible());
    QVERIFY(windowButton);
    QCOMPARE(frmEstatisticas->lblConcursos->text(), QStringLiteral("5 concursos, do 1 ao 5"));
    QCOMPARE(TableRow(frmEstatisticas->tblNumeros, 1), QStringList({"01", "5", "0", "0"}));
    QCOMPARE(TableRow(frmEstatisticas->tblNumeros, 60), QStringList({"60", "0", "5", "5"}));
    QCOMPARE(frmEstatisticas->lstPares->item(0)->text(), QStringLiteral("01 e 07: 3 vezes"));
    QCOMPARE(frmEstatisticas->lblDestaques->text(),
             QStringLiteral("Mais sorteados (verde): 01 (5 vezes). Menos sorteados (vermelho): 15, 25, 26, 27, 28, "
                            "29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, "
                            "51, 52, 53, 54, 55, 56, 57, 58, 59 e 60 (0 vezes)."));
    // The charts have their bars: the sets of the plain, the most and the least drawn.
    QCOMPARE(frmEstatisticas->chvFrequencia->chart()->series().size(), 1);
}

void TestStatsScreen::keepsTheWindowsSize_data()
{
    QTest::addColumn<bool>("dates");
    QTest::newRow("dates known") << true;
    // Contests typed by hand or read from a text file: the date boxes give way to a note.
    QTest::newRow("no dates") << false;
}

// The screen fits the window's first size: opening it does not push the window wider.
void TestStatsScreen::keepsTheWindowsSize()
{
    QFETCH(bool, dates);
    STEP(Open(dates));
    QCoreApplication::processEvents();
    QCOMPARE(FShell->Window->width(), FWidthBefore);
    QCOMPARE(frmEstatisticas->dtDe->isVisible(), dates);
    QCOMPARE(frmEstatisticas->lblSemDatas->isVisible(), !dates);
    QCOMPARE(frmEstatisticas->rbDatas->isEnabled(), dates);
}

void TestStatsScreen::rangeChangesTheTable_data()
{
    QTest::addColumn<QString>("box");  // the box typed into
    QTest::addColumn<QString>("text"); // what is typed
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("contests");
    QTest::addColumn<QStringList>("seven"); // the row of 07
    QTest::newRow("last 2") << "seUltimos"
                            << "2"
                            << "rbUltimos"
                            << "2 concursos, do 4 ao 5" << QStringList{"07", "1", "1", "1"};
    QTest::newRow("from contest 3") << "seDe"
                                    << "3"
                                    << "rbNumeros"
                                    << "3 concursos, do 3 ao 5" << QStringList{"07", "2", "1", "1"};
    // The day of the last date, 20/01/2024, stepped ten days down.
    QTest::newRow("until 10/01/2024, the dated ones") << "dtAte"
                                                      << "10"
                                                      << "rbDatas"
                                                      << "2 concursos, do 1 ao 2" << QStringList{"07", "1", "0", "1"};
}

void TestStatsScreen::rangeChangesTheTable()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, radio);
    STEP(Open());
    auto* spin = FShell->Find<QAbstractSpinBox>(box);
    spin->setFocus();
    // A number is typed over the whole text; a date's day is stepped down with the arrow key.
    if (qobject_cast<QDateEdit*>(spin)) {
        QTest::keyClick(spin, Qt::Key_Home);
        for (int day = 0; day < text.toInt(); ++day)
            QTest::keyClick(spin, Qt::Key_Down);
    } else {
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }
    QTest::keyClick(spin, Qt::Key_Enter);
    QTRY_VERIFY(FShell->Find<QRadioButton>(radio)->isChecked());
    QTEST(frmEstatisticas->lblConcursos->text(), "contests");
    QTEST(TableRow(frmEstatisticas->tblNumeros, 7), "seven");

    // Back to every contest.
    QTest::mouseClick(frmEstatisticas->rbTodos, Qt::LeftButton, {}, QPoint(4, frmEstatisticas->rbTodos->height() / 2));
    QCOMPARE(frmEstatisticas->lblConcursos->text(), QStringLiteral("5 concursos, do 1 ao 5"));
    QCOMPARE(TableRow(frmEstatisticas->tblNumeros, 7), QStringList({"07", "3", "1", "1"}));
}

void TestStatsScreen::tableSortsByColumn()
{
    STEP(Open());
    QTableView* table = frmEstatisticas->tblNumeros;
    QHeaderView* header = table->horizontalHeader();
    const auto firstNumbers = [table](int aCount) {
        QStringList numbers;
        for (int row = 0; row < aCount; ++row)
            numbers.append(table->model()->index(row, 0).data().toString());
        return numbers;
    };
    QCOMPARE(firstNumbers(3), QStringList({"01", "02", "03"}));
    // "Atraso", as numbers (5 before 4, whatever their texts); equal delays keep the number order.
    const QPoint delay(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, delay);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, delay);
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("5"));
    QCOMPARE(table->model()->index(59, 2).data().toString(), QStringLiteral("0"));
}

void TestStatsScreen::betOverlay_data()
{
    QTest::addColumn<QString>("bet");
    QTest::addColumn<QString>("said");
    QTest::newRow("a quina and a quadra")
        << "01 07 08 09 10 16 17"
        << "Em 5 concursos, a aposta chegaria à Quadra em 1 concurso, à Quina em 1 concurso e à Sena em 0 "
           "concursos. Vezes: 01: 5 vezes; 07: 3 vezes; 08: 1 vez; 09: 1 vez; 10: 1 vez; 16: 1 vez; 17: 1 vez.";
    QTest::newRow("sena of the newest")
        << "01;20;21;22;23;24"
        << "Em 5 concursos, a aposta chegaria à Quadra em 0 concursos, à Quina em 0 concursos e à Sena em 1 "
           "concurso. Vezes: 01: 5 vezes; 20: 1 vez; 21: 1 vez; 22: 1 vez; 23: 1 vez; 24: 1 vez.";
    QTest::newRow("too few numbers") << "01 02 03"
                                     << "A aposta não vale: tem 3 números; uma aposta tem de 6 a 20.";
}

void TestStatsScreen::betOverlay()
{
    QFETCH(QString, bet);
    STEP(Open());
    TypeOver(frmEstatisticas->edtAposta, bet);
    QTEST(frmEstatisticas->lblApostaResultado->text(), "said");
    const bool valid = !frmEstatisticas->lblApostaResultado->text().startsWith(QStringLiteral("A aposta não vale"));
    QCOMPARE(frmEstatisticas->lblDestaques->text().endsWith(QStringLiteral("Sua aposta em amarelo.")), valid);
    // The bet's numbers take their own colour in the table, over the most drawn one's.
    const QAbstractItemModel* model = frmEstatisticas->tblNumeros->model();
    const QColor one = model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    const QColor sixty = model->index(59, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    QVERIFY(one != sixty);
    QCOMPARE(frmEstatisticas->chvFrequencia->chart()->series().size(), 1);
}

void TestStatsScreen::exportWritesTheCliCsv()
{
    STEP(Open());
    const QString file = FShell->Folder.filePath(QStringLiteral("estatisticas.csv"));
    FShell->Answers->PathAnswers = {file};
    QTest::mouseClick(frmEstatisticas->btnExportar, Qt::LeftButton);
    QCOMPARE(FShell->Answers->PathFolders, QStringList{UserFolder});
    QCOMPARE(FShell->Answers->Messages.value(0), QStringLiteral("Estatísticas gravadas em ") + file);
    // The same bytes as norvadel-cli stats on the same contests.
    const TCliRun cli = RunCli({"stats", "--contests", ContestsFileName(DataFolder)});
    QCOMPARE(cli.Exit, 0);
    QCOMPARE(QString::fromUtf8(ReadAll(file)), cli.Out);
    QVERIFY(cli.Out.contains(QStringLiteral("\n7,3,1,1\n")));

    // The export follows the range chosen.
    TypeOver(frmEstatisticas->seUltimos, QStringLiteral("2"));
    QTRY_VERIFY(frmEstatisticas->rbUltimos->isChecked());
    FShell->Answers->PathAnswers = {file};
    QTest::mouseClick(frmEstatisticas->btnExportar, Qt::LeftButton);
    QCOMPARE(QString::fromUtf8(ReadAll(file)),
             RunCli({"stats", "--contests", ContestsFileName(DataFolder), "--last", "2"}).Out);
}

void TestStatsScreen::exportFailureIsTold()
{
    REQUIRE_FILE_MODES();
    STEP(Open());
    const QString folder = FShell->Folder.filePath(QStringLiteral("fechada"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString file = folder + QStringLiteral("/estatisticas.csv");
    FShell->Answers->PathAnswers = {file};
    QTest::mouseClick(frmEstatisticas->btnExportar, Qt::LeftButton);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(FShell->Answers->Messages.size(), 1);
    QVERIFY2(FShell->Answers->Messages[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + file +
                                                     QStringLiteral(": ")),
             qPrintable(FShell->Answers->Messages[0]));
    QVERIFY(!QFile::exists(file));
}

void TestStatsScreen::logoutClearsTheBet()
{
    STEP(Open());
    TypeOver(frmEstatisticas->edtAposta, QStringLiteral("01 20 21 22 23 24"));
    QVERIFY(!frmEstatisticas->lblApostaResultado->text().isEmpty());
    STEP(FShell->LogOut());
    QCOMPARE(frmEstatisticas->edtAposta->text(), QString());
    QCOMPARE(frmEstatisticas->lblApostaResultado->text(), QString());
}

int main(int aArgc, char** aArgv)
{
    TNorvadelApplication app(aArgc, aArgv);
    TestStatsScreen test;
    return RunShellTests(test, aArgc, aArgv);
}

#include "TestStatsScreen.moc"
