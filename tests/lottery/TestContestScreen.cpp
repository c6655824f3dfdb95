// The contest results screen on the real main window, with temporary program and documents
// folders: contests typed in and imported, grid edits, what Concursos.inx and Link.txt hold
// afterwards and what a restart shows.

#include "app/TfrmApresentaNorvadel.h"
#include "app/TfrmDlgProgress.h"
#include "lottery/TContestStore.h"
#include "lottery/TfrmLancaRes.h"
#include "store/DataFileLock.h"
#include "store/TManager.h"
#include "tests/TestFiles.h"
#include "tests/app/ShellFixture.h"
#include "tests/lottery/ResultsServer.h"
#include "util/Clock.h"
#include "util/Globals.h"
#include "util/TextCodec.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QLockFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {
const QStringList kDrawn{"04", "15", "23", "38", "41", "60"};
}

class TestContestScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void openingShowsItsStepsToThePlayer();
    void contestAddedByHand();
    void existingNumberIsNotAddedAgain();
    void drawTypedWithBlanksIsStoredAsRead();
    void refusedDraw_data();
    void refusedDraw();
    void import_data();
    void import();
    void importOfTheOperatorsSpreadsheet();
    void cancelledImportProposesNumberOne();
    void cancelInTheProgressDialogStopsTheImport();
    void download_data();
    void download();
    void cancelInTheProgressDialogStopsTheDownload();
    void edit_data();
    void edit();
    void editDuringASaveIsWritten();
    void contestsAnotherWriterStoredAreKeptAndShown();
    void heldFileIsToldAndNothingWritten();
    void contestsAndLinkSurviveARestart();
    void linkFileFallsBackToTheConfigurationFolder();
    void linkOpensInTheBrowser();
    void firstBoxBlinks();
    void cutFileIsToldKeptAndItsCutContestNotSaved();
    void spreadsheetFactsAreKeptAndShown_data();
    void spreadsheetFactsAreKeptAndShown();
    void damagedFactsFileIsKeptAndToldOnce();
    void factsWaitForTheHeldFile();

private:
    void Open();
    void Restart();
    void Type(const QStringList& aBoxes, const QString& aValue, int aWinners);
    QString ContestsPath() const { return FShell->Documents() + QStringLiteral("/Obrix/Norvadel/Concursos.inx"); }
    QString FactsPath() const { return FShell->Documents() + QStringLiteral("/Obrix/Norvadel/Concursos-premios.tsv"); }
    void FactsImport(bool aDownload, const QString& aReport);
    QString ImportFile(const QByteArray& aText) const;
    void DownloadFrom(const QString& aPath, int aSeconds = 30);
    QStringList Row(int aRow) const;
    int Rows() const { return Grid()->model()->rowCount(); }
    QTableView* Grid() const { return FShell->Find<QTableView>(QStringLiteral("stgResults")); }
    template <class T> T* Ctl(const char* aName) const { return FShell->Find<T>(QString::fromLatin1(aName)); }

    std::unique_ptr<TShell> FShell;
    TResultsServer FServer;
};

void TestContestScreen::initTestCase()
{
    FServer.Start();
}

void TestContestScreen::init()
{
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
    STEP(Open());
}

void TestContestScreen::cleanup()
{
    FShell.reset();
    Logado = false;
}

// Starts the window, logs in and presses "Lançar concursos".
void TestContestScreen::Open()
{
    TfrmPrincipalNorvadel* window = FShell->Start();
    window->setLogado(true);
    QTest::mouseClick(Ctl<QPushButton>("btnLancaConcurso"), Qt::LeftButton);
    QVERIFY(frmLancaRes);
    QTRY_VERIFY(frmLancaRes->isVisible());
}

// Closes the window as the user would and opens the screen again on the same folders.
void TestContestScreen::Restart()
{
    FShell->Close();
    QVERIFY(!frmLancaRes);
    STEP(Open());
}

void TestContestScreen::Type(const QStringList& aBoxes, const QString& aValue, int aWinners)
{
    for (int i = 0; i < 6; ++i) {
        auto* box = FShell->Find<QLineEdit>(QStringLiteral("cxtxtdt%1").arg(i + 1));
        box->clear();
        QTest::keyClicks(box, aBoxes.value(i));
    }
    auto* value = Ctl<QLineEdit>("edtResVPago");
    value->clear();
    QTest::keyClicks(value, aValue);
    Q_EMIT value->editingFinished(); // leaving the box
    Ctl<QSpinBox>("seResGanhadores")->setValue(aWinners);
}

QString TestContestScreen::ImportFile(const QByteArray& aText) const
{
    const QString name = FShell->Folder.filePath(QStringLiteral("concursos.txt"));
    WriteAll(name, aText);
    return name;
}

// The texts of a grid row as stored (the prize value is shown in the money form; an edit starts
// from the stored text).
QStringList TestContestScreen::Row(int aRow) const
{
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells.append(Grid()->model()->index(aRow, c).data(Qt::EditRole).toString());
    return cells;
}

// Keeps what every progress dialog showed when it closed.
class TProgressLines : public QObject
{
public:
    QStringList Shown;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::Close)
            if (const auto* dialog = qobject_cast<TfrmDlgProgress*>(aWatched))
                Shown.append(dialog->MemoText->toPlainText());
        return false;
    }
};

void TestContestScreen::openingShowsItsStepsToThePlayer()
{
    TProgressLines lines;
    qApp->installEventFilter(&lines);
    STEP(Restart());
    qApp->removeEventFilter(&lines);
    QCOMPARE(lines.Shown, QStringList{"Finalizado.\nCarregando Concursos...\nAtualização efetuada...\nArquivo de "
                                      "concursos lido...\nInicializando..."});
}

void TestContestScreen::contestAddedByHand()
{
    QCOMPARE(Rows(), 1); // the empty bottom row
    QCOMPARE(Grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Concurso"));
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 1); // no contest yet
    Ctl<QSpinBox>("seResConcurso")->setValue(1216);
    STEP(Type(kDrawn, QStringLiteral("1234,5"), 2));
    QCOMPARE(Ctl<QLineEdit>("edtResVPago")->text(), QStringLiteral("1.234,50"));

    // Enter in the winners box moves to "Adicionar".
    auto* winners = Ctl<QSpinBox>("seResGanhadores");
    frmLancaRes->activateWindow();
    winners->setFocus();
    QTest::keyClick(winners, Qt::Key_Return);
    QCOMPARE(frmLancaRes->window()->focusWidget(), Ctl<QPushButton>("btnResAdd"));
    QTest::keyClick(Ctl<QPushButton>("btnResAdd"), Qt::Key_Space);

    QCOMPARE(Rows(), 2);
    QCOMPARE(Row(0), QStringList({"01216", "04;15;23;38;41;60", "1.234,50", "2", "Novo"}));
    QCOMPARE(Row(1), QStringList({"", "", "", "", ""}));
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 1217);
    QCOMPARE(Ctl<QSpinBox>("seResGanhadores")->value(), 0);
    QVERIFY(Ctl<QLineEdit>("edtResVPago")->text().isEmpty());
    QVERIFY(Ctl<QLineEdit>("cxtxtdt1")->text().isEmpty());
    QCOMPARE(frmLancaRes->iNovos(), 1);
    QCOMPARE(frmLancaRes->iGridRows().front().Number, QStringLiteral("01216"));
    QVERIFY(FShell->Answers->Messages.isEmpty());
    // On disk at once, without "Novo".
    const QByteArray file = ReadAll(ContestsPath());
    QVERIFY2(file.contains("04;15;23;38;41;60") && file.contains("1.234,50") && !file.contains("Novo"), file);
}

void TestContestScreen::existingNumberIsNotAddedAgain()
{
    Ctl<QSpinBox>("seResConcurso")->setValue(1216);
    STEP(Type(kDrawn, QString(), 0));
    Ctl<QPushButton>("btnResAdd")->click();
    Ctl<QSpinBox>("seResConcurso")->setValue(1216);
    STEP(Type({"01", "02", "03", "04", "05", "06"}, QStringLiteral("10"), 3));
    Ctl<QPushButton>("btnResAdd")->click();
    QCOMPARE(Rows(), 2);
    QCOMPARE(Row(0), QStringList({"01216", "04;15;23;38;41;60", "", "0", "Novo"}));
    // The other steps of the addition still run.
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 1217);
    QVERIFY(Ctl<QLineEdit>("cxtxtdt1")->text().isEmpty());
    QVERIFY(FShell->Answers->Messages.isEmpty());
}

// The boxes accept a number with a blank beside it; it is stored as the check read it, with two
// digits like an imported one, or the checking engine would not find it among a bet's numbers.
void TestContestScreen::drawTypedWithBlanksIsStoredAsRead()
{
    Ctl<QSpinBox>("seResConcurso")->setValue(1216);
    STEP(Type({" 4", "15 ", " 8", "38", "41", "6 "}, QStringLiteral(" 10 "), 1));
    Ctl<QPushButton>("btnResAdd")->click();
    QVERIFY2(FShell->Answers->Messages.isEmpty(), qPrintable(FShell->Answers->Messages.join(u'\n')));
    QCOMPARE(Row(0), QStringList({"01216", "04;15;08;38;41;06", "10,00", "1", "Novo"}));
    const QByteArray file = ReadAll(ContestsPath());
    QVERIFY2(file.contains("<Header=01216>\r\n"
                           "<Key=Concurso>\r\nS|01216\r\n</Key>\r\n"
                           "<Key=Aposta>\r\nS|04;15;08;38;41;06\r\n</Key>\r\n"
                           "<Key=Premio>\r\nS|10,00\r\n</Key>\r\n"
                           "<Key=Ganhadores>\r\nS|1\r\n</Key>\r\n"
                           "</Header>\r\n"),
             file);
}

void TestContestScreen::refusedDraw_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("empty box") << QStringList{"04", "15", "", "38", "41", "60"} << ""
                               << "Resultado, caixa 3: digite o número sorteado."
                               << "cxtxtdt3";
    QTest::newRow("out of range") << QStringList{"04", "15", "23", "38", "41", "61"} << ""
                                  << "Resultado, caixa 6: o número 61 está fora da faixa de 1 a 60."
                                  << "cxtxtdt6";
    QTest::newRow("repeated") << QStringList{"04", "15", "23", "38", "15", "60"} << ""
                              << "Resultado, caixa 5: o número 15 já está na caixa 2."
                              << "cxtxtdt5";
    QTest::newRow("not a number") << QStringList{"04", "x", "23", "38", "41", "60"} << ""
                                  << "Resultado, caixa 2: \"x\" não é um número inteiro."
                                  << "cxtxtdt2";
    QTest::newRow("value not a number") << kDrawn << "dez"
                                        << "Valor pago: 'dez' não é um valor numérico válido."
                                        << "edtResVPago";
}

void TestContestScreen::refusedDraw()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Ctl<QSpinBox>("seResConcurso")->setValue(1216);
    STEP(Type(boxes, value, 2));
    frmLancaRes->activateWindow();
    Ctl<QPushButton>("btnResAdd")->click();
    QCOMPARE(FShell->Answers->Messages, QStringList{message});
    QCOMPARE(Rows(), 1);
    QVERIFY(!QFile::exists(ContestsPath()));
    // Nothing typed is lost.
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 1216);
    QCOMPARE(Ctl<QLineEdit>("cxtxtdt1")->text(), boxes[0]);
    QCOMPARE(Ctl<QLineEdit>("edtResVPago")->text(), value);
    QCOMPARE(frmLancaRes->window()->focusWidget(), FShell->Find<QWidget>(focus));
}

void TestContestScreen::import_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("numbers"); // the grid's numbers, top first
    QTest::addColumn<QString>("message");     // part of the message shown; empty: none
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("again"); // the message when the same file is imported again; empty: not tried

    QTest::newRow("heading, contests and FIM")
        << QByteArray("Concurso\tD1\tD2\tD3\tD4\tD5\tD6\tGanhadores6\tRateio6\r\n"
                      "1216\t4\t15\t23\t38\t41\t60\t2\tR$1.234,50\r\n"
                      "1217\t10\t11\t29\t30\t36\t47\t0\tR$0,00\r\n"
                      "1218\t1\t5\t6\t27\t42\t59\t1\tR$2.307.162,23\r\n"
                      "FIM\r\n")
        << QStringList{"01218", "01217", "01216"} << "Arquivo importado: 3 concursos novos foram adicionados à lista."
        << 1219 << "Arquivo importado: nenhum concurso novo. A lista já tem os 3 concursos do arquivo.";
    QTest::newRow("contest repeated in the file")
        << QByteArray("1216\t4\t15\t23\t38\t41\t60\t2\tR$1\r\n1216\t4\t15\t23\t38\t41\t60\t2\tR$1\r\n"
                      "1217\t10\t11\t29\t30\t36\t47\t0\tR$0\r\nFIM\r\n")
        << QStringList{"01217", "01216"}
        << "Arquivo importado: 2 concursos novos foram adicionados à lista; 1 concurso do arquivo já estava na lista "
           "e foi ignorado."
        << 1218 << "";
    QTest::newRow("no contest") << QByteArray("Concurso\tD1\tD2\tD3\tD4\tD5\tD6\r\nFIM\r\n") << QStringList{}
                                << "não contém nenhum concurso" << 1 << "";
    QTest::newRow("bad line keeps the contests before it")
        << QByteArray("Concurso\tD1\r\n1216\t4\t15\t23\t38\t41\t60\t2\tR$1\r\n1217\t10\t11\t29\t30\t36\t99\t0\tR$0\r\n")
        << QStringList{"01216"} << "Linha 3 do arquivo" << 1217 << "";
}

void TestContestScreen::import()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, numbers);
    QFETCH(QString, message);
    QFETCH(int, next);
    QFETCH(QString, again);
    FShell->Answers->PathAnswers = {ImportFile(file)};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(Rows(), int(numbers.size()) + 1);
    for (int r = 0; r < numbers.size(); ++r) {
        QCOMPARE(Row(r).first(), numbers[r]);
        QCOMPARE(Row(r).last(), QString()); // imported contests are not "Novo"
    }
    if (!numbers.isEmpty() && numbers.first() == u"01218")
        QCOMPARE(Row(0), QStringList({"01218", "01;05;06;27;42;59", "R$2.307.162,23", "1", ""}));
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), next);
    QCOMPARE(Ctl<QPlainTextEdit>("jvRichEdtImport")->toPlainText(),
             QString::fromUtf8(file).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).chopped(1));
    if (message.isEmpty()) {
        QVERIFY(FShell->Answers->Messages.isEmpty());
    } else {
        QCOMPARE(FShell->Answers->Messages.size(), 1);
        QVERIFY2(FShell->Answers->Messages.first().contains(message), qPrintable(FShell->Answers->Messages.first()));
    }
    // A file with no contest writes nothing.
    QCOMPARE(QFile::exists(ContestsPath()), !numbers.isEmpty());
    for (const QString& number : numbers)
        QVERIFY(ReadAll(ContestsPath()).contains(number.toLatin1()));
    for (const QWidget* dialog : frmLancaRes->findChildren<QWidget*>(QStringLiteral("dlgProgress")))
        QVERIFY(!dialog->isVisible());
    if (again.isEmpty())
        return;
    const QByteArray stored = ReadAll(ContestsPath());
    FShell->Answers->Messages.clear();
    FShell->Answers->PathAnswers = {ImportFile(file)};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(FShell->Answers->Messages, QStringList{again});
    QCOMPARE(Rows(), int(numbers.size()) + 1);
    QCOMPARE(ReadAll(ContestsPath()), stored);
}

void TestContestScreen::importOfTheOperatorsSpreadsheet()
{
    FShell->Answers->PathAnswers = {QStringLiteral(NORVADEL_TEST_DATA "/xlsx/operator.xlsx")};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(FShell->Answers->Messages, QStringList{"Arquivo importado: 6 concursos novos foram adicionados à lista."});
    FShell->Answers->Messages.clear();
    QCOMPARE(Rows(), 7);
    QCOMPARE(Row(0), QStringList({"00006", "07;13;19;22;40;47", "R$0,00", "0", ""}));
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 7);
    QVERIFY(Ctl<QPlainTextEdit>("jvRichEdtImport")->toPlainText().startsWith(QStringLiteral("Concurso\tBola1")));
    QVERIFY(ReadAll(ContestsPath()).contains("<Header=00006>"));

    // What is not a results sheet: the message, and nothing more stored.
    const QByteArray stored = ReadAll(ContestsPath());
    FShell->Answers->PathAnswers = {QStringLiteral(NORVADEL_TEST_DATA "/xlsx/missing-heading.xlsx")};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(FShell->Answers->Messages.size(), 1);
    QVERIFY2(FShell->Answers->Messages.first().contains(QStringLiteral("falta a coluna \"Bola3\"")),
             qPrintable(FShell->Answers->Messages.first()));
    QCOMPARE(Rows(), 7);
    QCOMPARE(ReadAll(ContestsPath()), stored);
}

void TestContestScreen::cancelledImportProposesNumberOne()
{
    Ctl<QSpinBox>("seResConcurso")->setValue(500);
    FShell->Answers->PathAnswers.clear(); // the file dialog is cancelled
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(Rows(), 1);
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 1);
    QVERIFY(FShell->Answers->Messages.isEmpty());
    QVERIFY(!QFile::exists(ContestsPath()));
}

// Chooses the file and, as the user would while the dialog is up, presses "Cancelar" in the
// progress dialog.
class TCancellingHandler : public Dialogs::TScriptedHandler
{
public:
    QString Path(const QString& aKind, const QString& aTitle, const QString& aFilter, const QString& aFolder) override
    {
        Titles.append(aTitle + u'|' + aFilter);
        for (TfrmDlgProgress* dialog : frmLancaRes->findChildren<TfrmDlgProgress*>())
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btCancelar, Qt::LeftButton);
        return TScriptedHandler::Path(aKind, aTitle, aFilter, aFolder);
    }
    QStringList Titles;
};

void TestContestScreen::cancelInTheProgressDialogStopsTheImport()
{
    auto answers = std::make_shared<TCancellingHandler>();
    answers->PathAnswers = {QStringLiteral(NORVADEL_TEST_DATA "/megasena-history.tsv")};
    Dialogs::SetHandler(answers);
    Ctl<QPushButton>("btnLoadFromFile")->click();
    Dialogs::SetHandler(FShell->Answers);
    QCOMPARE(answers->Titles,
             QStringList{"Arquivo separado por tabulação|Arquivos de concursos (*.txt *.tsv *.xlsx);;Texto por "
                         "tabulação (*.txt);;Planilha de resultados (*.xlsx);;Todos os arquivos (*)"});
    QCOMPARE(Rows(), 1);
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 1);
    QVERIFY(answers->Messages.isEmpty());
    QVERIFY(!QFile::exists(ContestsPath()));
    QVERIFY(Ctl<QPushButton>("btnLoadFromFile")->isEnabled());
}

// Points Resultados.ini at aPath of the test's server and presses "Baixar resultados".
void TestContestScreen::DownloadFrom(const QString& aPath, int aSeconds)
{
    FShell->ProgramFile(
        QStringLiteral("Resultados.ini"),
        QStringLiteral("[Download]\r\nURL=%1\r\nTempoLimite=%2\r\n").arg(FServer.Url(aPath)).arg(aSeconds).toUtf8());
    auto* button = Ctl<QPushButton>("btnBaixarResultados");
    QCOMPARE(button->text(), QStringLiteral("Baixar resultados"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->isEnabled()); // until the download ends
}

void TestContestScreen::download_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("seconds"); // TempoLimite
    QTest::addColumn<QString>("message");

    const auto url = [this](const char* aPath) { return FServer.Url(QString::fromLatin1(aPath)); };
    QTest::newRow("operator's spreadsheet")
        << "/xlsx/operator.xlsx" << 30 << "Resultados baixados: 2 concursos novos foram adicionados à lista.";
    QTest::newRow("through a redirect") << "/redirect?to=/xlsx/operator.xlsx" << 30
                                        << "Resultados baixados: 2 concursos novos foram adicionados à lista.";
    QTest::newRow("not found") << "/xlsx/nada.xlsx" << 30
                               << QStringLiteral("Não foi possível baixar os resultados de \"%1\": o servidor "
                                                 "respondeu HTTP 404 (File not found).")
                                      .arg(url("/xlsx/nada.xlsx"));
    QTest::newRow("never answers") << "/silent" << 1
                                   << QStringLiteral("Não foi possível baixar os resultados de \"%1\": o servidor "
                                                     "ficou 1 s sem responder.")
                                          .arg(url("/silent"));
    QTest::newRow("web page") << "/page" << 30
                              << QStringLiteral("Não foi possível baixar os resultados de \"%1\": a resposta é uma "
                                                "página da web, não uma planilha de resultados (HTTP 200, text/html; "
                                                "charset=utf-8).")
                                     .arg(url("/page"));
    QTest::newRow("not a results sheet")
        << "/xlsx/missing-heading.xlsx" << 30
        << QStringLiteral("Não foi possível ler a planilha \"%1\": falta a coluna \"Bola3\" no cabeçalho (linha 1).")
               .arg(url("/xlsx/missing-heading.xlsx"));
}

// The grid already holds contests 1 to 4 of the operator's sheet, imported from a text file.
void TestContestScreen::download()
{
    QFETCH(QString, path);
    QFETCH(int, seconds);
    QFETCH(QString, message);
    const QStringList history =
        SplitLines(QString::fromUtf8(ReadAll(QStringLiteral(NORVADEL_TEST_DATA "/xlsx/operator.tsv"))));
    FShell->Answers->PathAnswers = {ImportFile(history.mid(0, 5).join(QStringLiteral("\r\n")).toUtf8())};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(Rows(), 5);
    QCOMPARE(FShell->Answers->Messages, QStringList{"Arquivo importado: 4 concursos novos foram adicionados à lista."});
    FShell->Answers->Messages.clear();
    const QByteArray stored = ReadAll(ContestsPath());
    const QString imported = Ctl<QPlainTextEdit>("jvRichEdtImport")->toPlainText();

    STEP(DownloadFrom(path, seconds));
    QTRY_VERIFY_WITH_TIMEOUT(!FShell->Answers->Messages.isEmpty(), 15000);
    QCOMPARE(FShell->Answers->Messages, QStringList{message});
    QVERIFY(Ctl<QPushButton>("btnBaixarResultados")->isEnabled());
    for (const QWidget* dialog : frmLancaRes->findChildren<QWidget*>(QStringLiteral("dlgProgress")))
        QVERIFY(!dialog->isVisible());
    if (!message.startsWith(QStringLiteral("Resultados baixados"))) {
        // Nothing lost, nothing stored, and the reason in the log.
        QCOMPARE(Rows(), 5);
        QCOMPARE(Row(0).first(), QStringLiteral("00004"));
        QCOMPARE(ReadAll(ContestsPath()), stored);
        QCOMPARE(Ctl<QPlainTextEdit>("jvRichEdtImport")->toPlainText(), imported);
        QVERIFY2(FShell->ProgramText(QStringLiteral("Log.log")).contains(message), qPrintable(message));
        return;
    }
    // Contests 5 and 6 on top, as the spreadsheet has them; stored at once.
    QCOMPARE(Rows(), 7);
    QCOMPARE(Row(0), QStringList({"00006", "07;13;19;22;40;47", "R$0,00", "0", ""}));
    QCOMPARE(Row(1).first(), QStringLiteral("00005"));
    QCOMPARE(Row(2).first(), QStringLiteral("00004"));
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 7);
    QVERIFY(Ctl<QPlainTextEdit>("jvRichEdtImport")->toPlainText().startsWith(QStringLiteral("Concurso\tBola1")));
    QVERIFY(ReadAll(ContestsPath()).contains("<Header=00006>"));

    // Again: nothing new.
    const QByteArray after = ReadAll(ContestsPath());
    FShell->Answers->Messages.clear();
    STEP(DownloadFrom(path, seconds));
    QTRY_VERIFY_WITH_TIMEOUT(!FShell->Answers->Messages.isEmpty(), 15000);
    QCOMPARE(FShell->Answers->Messages,
             QStringList{"Resultados baixados: nenhum concurso novo. A lista já tem os 6 concursos da planilha."});
    QCOMPARE(Rows(), 7);
    QCOMPARE(ReadAll(ContestsPath()), after);
}

void TestContestScreen::cancelInTheProgressDialogStopsTheDownload()
{
    STEP(DownloadFrom(QStringLiteral("/silent")));
    TfrmDlgProgress* dialog = nullptr;
    for (TfrmDlgProgress* shown : frmLancaRes->findChildren<TfrmDlgProgress*>())
        if (shown->isVisible())
            dialog = shown;
    QVERIFY(dialog);
    QTest::mouseClick(dialog->btCancelar, Qt::LeftButton);
    QTRY_VERIFY(Ctl<QPushButton>("btnBaixarResultados")->isEnabled());
    QVERIFY(FShell->Answers->Messages.isEmpty());
    QCOMPARE(Rows(), 1);
    QVERIFY(!QFile::exists(ContestsPath()));
    // The screen downloads again afterwards.
    STEP(DownloadFrom(QStringLiteral("/xlsx/operator.xlsx")));
    QTRY_VERIFY_WITH_TIMEOUT(!FShell->Answers->Messages.isEmpty(), 15000);
    QCOMPARE(FShell->Answers->Messages,
             QStringList{"Resultados baixados: 6 concursos novos foram adicionados à lista."});
    QCOMPARE(Rows(), 7);
}

void TestContestScreen::edit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // the cell afterwards
    QTest::addColumn<QString>("message"); // empty: accepted

    QTest::newRow("new number") << 0 << 0 << "1300"
                                << "01300"
                                << "";
    QTest::newRow("number of another row") << 0 << 0 << "1216"
                                           << "01217"
                                           << "O concurso 01216 já está na lista.";
    QTest::newRow("number not whole")
        << 1 << 0 << "12a"
        << "01216"
        << "O número do concurso deve ser um número inteiro de 1 a 99999 (\"12a\" não é).";
    QTest::newRow("drawn numbers") << 1 << 1 << "1;2;3;4;5;6"
                                   << "01;02;03;04;05;06"
                                   << "";
    QTest::newRow("impossible draw") << 1 << 1 << "1;2;3;4;5;61"
                                     << "04;15;23;38;41;60"
                                     << "Resultado, caixa 6: o número 61 está fora da faixa de 1 a 60.";
    QTest::newRow("winners") << 0 << 3 << "7"
                             << "7"
                             << "";
}

void TestContestScreen::edit()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    FShell->Answers->PathAnswers = {ImportFile("Concurso\r\n1216\t4\t15\t23\t38\t41\t60\t2\tR$1\r\n"
                                               "1217\t10\t11\t29\t30\t36\t47\t0\tR$0\r\nFIM\r\n")};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(Rows(), 3);
    FShell->Answers->Messages.clear(); // what the import said
    const QByteArray before = ReadAll(ContestsPath());

    QAbstractItemModel* model = Grid()->model();
    const bool accepted = model->setData(model->index(row, column), typed);
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(model->index(row, column).data().toString(), shown);
    QCOMPARE(FShell->Answers->Messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(ReadAll(ContestsPath()), before); // stored at the next save

    // A double click on the group box saves.
    QTest::mouseDClick(Ctl<QGroupBox>("cxgrpbx1"), Qt::LeftButton, {}, QPoint(5, 5));
    const QByteArray after = ReadAll(ContestsPath());
    QVERIFY2(after.contains(shown.toLatin1()), after);
    if (column == 0 && accepted) {
        // Stored under the new number; the old header stays.
        QVERIFY2(after.contains("01300") && after.contains("01217"), after);
        STEP(Restart());
        QCOMPARE(Rows(), 4);
        QCOMPARE(Row(0), QStringList({"01300", "10;11;29;30;36;47", "R$0", "0", ""}));
        QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 1301);
    }
}

// The save pumps events between its steps, so the user can edit the grid while it runs: that
// edit reaches the file too.
void TestContestScreen::editDuringASaveIsWritten()
{
    FShell->Answers->PathAnswers = {ImportFile("Concurso\r\n1216\t4\t15\t23\t38\t41\t60\t2\tR$1\r\n"
                                               "1217\t10\t11\t29\t30\t36\t47\t0\tR$0\r\nFIM\r\n")};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(Rows(), 3);

    // The edit comes while the store writes the file and reports its progress on the bar.
    QAbstractItemModel* model = Grid()->model();
    bool edited = false;
    const QMetaObject::Connection during =
        connect(Ctl<QProgressBar>("jvGradPBar1"), &QProgressBar::valueChanged, this, [&] {
            if (!edited)
                edited = model->setData(model->index(0, 3), QStringLiteral("7"));
        });
    QTest::mouseDClick(Ctl<QGroupBox>("cxgrpbx1"), Qt::LeftButton, {}, QPoint(5, 5));
    disconnect(during);
    QVERIFY(edited);
    QCOMPARE(Row(0), QStringList({"01217", "10;11;29;30;36;47", "R$0", "7", ""}));
    const QByteArray file = ReadAll(ContestsPath());
    QVERIFY2(file.contains("<Header=01217>\r\n<Key=Concurso>\r\nS|01217\r\n</Key>\r\n<Key=Aposta>\r\n"
                           "S|10;11;29;30;36;47\r\n</Key>\r\n<Key=Premio>\r\nS|R$0\r\n</Key>\r\n"
                           "<Key=Ganhadores>\r\nS|7\r\n</Key>\r\n"),
             file);

    STEP(Restart());
    QCOMPARE(Row(0), QStringList({"01217", "10;11;29;30;36;47", "R$0", "7", ""}));
}

// norvadel-cli or another window stores contests while the screen is open: the screen's next
// save takes them into the grid and keeps them in the file.
void TestContestScreen::contestsAnotherWriterStoredAreKeptAndShown()
{
    Ctl<QSpinBox>("seResConcurso")->setValue(1216);
    STEP(Type(kDrawn, QString(), 0));
    Ctl<QPushButton>("btnResAdd")->click();
    {
        TManager outside(ContestsPath(), true);
        outside.setiSaveOnFree(false);
        TContestGrid grid;
        ContestsLoad(outside, grid);
        for (int number = 3045; number <= 3047; ++number)
            grid.ContestRowInsert({QStringLiteral("0%1").arg(number),
                                   QStringLiteral("01;02;03;04;05;06"),
                                   QStringLiteral("R$0"),
                                   "0",
                                   {}});
        ContestsSave(outside, grid);
        outside.Save(outside.FileName());
        QVERIFY(outside.Status().HasStatus(stFileSaved));
    }

    Ctl<QSpinBox>("seResConcurso")->setValue(1217);
    STEP(Type({"01", "12", "23", "34", "45", "56"}, QString(), 0));
    Ctl<QPushButton>("btnResAdd")->click();
    QVERIFY2(FShell->Answers->Messages.isEmpty(), qPrintable(FShell->Answers->Messages.join(u'\n')));
    QCOMPARE(Rows(), 6);
    QStringList numbers;
    for (int r = 0; r < 5; ++r)
        numbers.append(Row(r).first());
    numbers.sort();
    QCOMPARE(numbers, QStringList({"01216", "01217", "03045", "03046", "03047"}));
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 3048);
    const QByteArray file = ReadAll(ContestsPath());
    QCOMPARE(file.count("<Header="), 5);

    STEP(Restart());
    QCOMPARE(Rows(), 6);
}

// Another writer holds Concursos.inx: "Adicionar" waits for it, then says so and writes nothing;
// the contest stays in the grid and is written once the file is free.
void TestContestScreen::heldFileIsToldAndNothingWritten()
{
    Ctl<QSpinBox>("seResConcurso")->setValue(1216);
    STEP(Type(kDrawn, QString(), 0));
    Ctl<QPushButton>("btnResAdd")->click();
    const QByteArray before = ReadAll(ContestsPath());
    TDataFileLock::SetWait(std::chrono::milliseconds(200));
    const auto wait = qScopeGuard([] { TDataFileLock::SetWait(std::chrono::seconds(5)); });
    QLockFile held(ContestsPath() + QStringLiteral(".lock"));
    QVERIFY(held.tryLock(0));
    STEP(Type({"01", "12", "23", "34", "45", "56"}, QString(), 0));
    Ctl<QPushButton>("btnResAdd")->click();
    QCOMPARE(FShell->Answers->Messages,
             QStringList({QStringLiteral("O arquivo \"%1\" está em uso por outra janela ou programa; tente de "
                                         "novo. Nada foi gravado.")
                              .arg(ContestsPath())}));
    QCOMPARE(ReadAll(ContestsPath()), before);
    QCOMPARE(Row(0).first(), QStringLiteral("01217"));

    held.unlock();
    QTest::mouseDClick(Ctl<QGroupBox>("cxgrpbx1"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(ReadAll(ContestsPath()).count("<Header="), 2);
}

void TestContestScreen::contestsAndLinkSurviveARestart()
{
    FShell->Answers->PathAnswers = {QStringLiteral(NORVADEL_TEST_DATA "/megasena-history.tsv")};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(Rows(), 3048);
    Ctl<QSpinBox>("seResConcurso")->setValue(3048);
    STEP(Type(kDrawn, QStringLiteral("0,5"), 0));
    QCOMPARE(Ctl<QLineEdit>("edtResVPago")->text(), QStringLiteral(",50"));
    Ctl<QPushButton>("btnResAdd")->click();
    QCOMPARE(Row(0), QStringList({"03048", "04;15;23;38;41;60", ",50", "0", "Novo"}));

    // An address dropped on the link box replaces the instructions' address.
    auto* link = FShell->Find<TLinkBox>(QStringLiteral("jvRichEdtLinkMega"));
    QCOMPARE(link->Lines().size(), 3);
    QMimeData data;
    data.setText(QStringLiteral("https://resultados.example/megasena"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(link->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(link->viewport(), &drop);
    QCOMPARE(link->Lines().last(), QStringLiteral("https://resultados.example/megasena"));
    QVERIFY(link->toHtml().contains(QStringLiteral("href=\"https://resultados.example/megasena\"")));

    // Every prize value is shown in one money form, typed or imported; the drawn numbers and the
    // values are read whole.
    const QAbstractItemModel* model = Grid()->model();
    const auto shown = [&](int aRow, int aColumn) { return model->index(aRow, aColumn).data().toString(); };
    QCOMPARE(shown(0, 2), QStringLiteral("R$ 0,50"));
    QCOMPARE(shown(1, 2), QStringLiteral("R$ 0,00"));
    QCOMPARE(Row(3046).first(), QStringLiteral("00002"));
    QCOMPARE(shown(3046, 2), QStringLiteral("R$ 2.307.162,23"));
    const QFontMetrics metrics(Grid()->font());
    QVERIFY(metrics.horizontalAdvance(shown(0, 1)) < Grid()->columnWidth(1));
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("R$ 999.999.999,99")) < Grid()->columnWidth(2));

    STEP(Restart());
    QCOMPARE(Rows(), 3049);
    QCOMPARE(Row(0), QStringList({"03048", "04;15;23;38;41;60", ",50", "0", ""}));
    QCOMPARE(Row(1).first(), QStringLiteral("03047"));
    QCOMPARE(Row(3047).first(), QStringLiteral("00001"));
    QCOMPARE(frmLancaRes->iNovos(), 0);
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 3049);
    QCOMPARE(FShell->ProgramText(QStringLiteral("Link.txt")),
             QStringLiteral("Acesse o site clicando no link abaixo\r\n"
                            "Caso o link esteja desatualizado arraste do seu browser para cá para atualizar.\r\n"
                            "https://resultados.example/megasena\r\n"));
    QCOMPARE(FShell->Find<TLinkBox>(QStringLiteral("jvRichEdtLinkMega"))->Lines().last(),
             QStringLiteral("https://resultados.example/megasena"));
}

void TestContestScreen::linkFileFallsBackToTheConfigurationFolder()
{
    REQUIRE_FILE_MODES();
    const QString config =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/Link.txt");
    QFile::remove(config);
    FShell->Close();
    FShell->ProgramFile(QStringLiteral("Link.txt"), "Resultados\r\nhttps://programa.example/\r\n");
    const QString program = FShell->Program();
    FShell->Start()->setLogado(true);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    QTest::mouseClick(Ctl<QPushButton>("btnLancaConcurso"), Qt::LeftButton);
    QVERIFY(frmLancaRes);
    // Read from the program folder until a first save elsewhere.
    QCOMPARE(frmLancaRes->LinkFileName(), config);
    QCOMPARE(frmLancaRes->jvRichEdtLinkMega->Lines(), QStringList({"Resultados", "https://programa.example/"}));
    FShell->Close();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(ReadAll(config), QByteArray("Resultados\r\nhttps://programa.example/\r\n"));
    QCOMPARE(ReadAll(program + QStringLiteral("Link.txt")), QByteArray("Resultados\r\nhttps://programa.example/\r\n"));
    QFile::remove(config);
}

// Receives the addresses the program hands to the desktop's browser.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> Urls;
public Q_SLOTS:
    void Open(const QUrl& aUrl) { Urls.append(aUrl); }
};

void TestContestScreen::linkOpensInTheBrowser()
{
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
    auto* link = FShell->Find<TLinkBox>(QStringLiteral("jvRichEdtLinkMega"));
    link->resize(700, 120);
    const QTextCursor address = link->document()->find(QStringLiteral("megasena_resultado"));
    QVERIFY(!address.isNull());
    const QPoint at = link->cursorRect(address).center();
    QTest::mouseClick(link->viewport(), Qt::LeftButton, {}, at);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(catcher.Urls, QList<QUrl>{QUrl(QStringLiteral("http://www1.caixa.gov.br/loterias/loterias/megasena/"
                                                           "megasena_resultado.asp"))});
}

void TestContestScreen::firstBoxBlinks()
{
    auto* box = Ctl<QLineEdit>("cxtxtdt1");
    auto* timer = frmLancaRes->tmrResultPiscar;
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    const QColor window = box->palette().color(QPalette::Base);
    for (int tick = 0; tick < 4; ++tick) {
        frmLancaRes->tmrResultPiscarTimer();
        const bool silver = tick % 2 == 0;
        QCOMPARE(box->palette().color(QPalette::Base), silver ? QColor(0xC0, 0xC0, 0xC0) : window);
        QCOMPARE(timer->interval(), silver ? 500 : 3000);
    }
}

void TestContestScreen::cutFileIsToldKeptAndItsCutContestNotSaved()
{
    FShell->Close();
    const QByteArray bytes = ReadAll(QStringLiteral(NORVADEL_TEST_DATA "/lottery/Concursos-cortado.inx"));
    WriteAll(ContestsPath(), bytes);
    SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 5)); });
    const auto clock = qScopeGuard([] { SetClock({}); });
    FShell->Answers->Messages.clear();
    STEP(Open());
    const QString copy = ContestsPath() + QStringLiteral(".danificado-2026-12-13-1205");
    const QString told =
        QStringLiteral(
            "O arquivo \"%1\" está danificado. Foi possível recuperar 3 concursos (1 concurso incompleto foi "
            "deixado de fora); o que não pôde ser lido ficou de fora. Uma cópia do arquivo como estava foi "
            "guardada em \"%2\".")
            .arg(ContestsPath(), copy);
    QCOMPARE(FShell->Answers->Messages, QStringList{told});
    QVERIFY(FShell->ProgramText(QStringLiteral("Log.log")).contains(told));
    QCOMPARE(ReadAll(copy), bytes);
    QCOMPARE(Rows(), 4); // three contests and the empty row
    QCOMPARE(Row(0), QStringList({"00003", "10;11;29;30;36;47", "R$391.192,51", "2", ""}));
    QCOMPARE(Ctl<QSpinBox>("seResConcurso")->value(), 4);

    // A contest added by hand saves the three and the new one; the cut contest is not made one.
    Ctl<QSpinBox>("seResConcurso")->setValue(10);
    STEP(Type(kDrawn, QStringLiteral("10"), 1));
    QTest::keyClick(Ctl<QPushButton>("btnResAdd"), Qt::Key_Space);
    STEP(Restart());
    const QString text = DecodeWin1252(ReadAll(ContestsPath()));
    QVERIFY(text.contains(QStringLiteral("<Header=00010>")));
    QVERIFY(text.contains(QStringLiteral("<Header=00003>")));
    QVERIFY2(!text.contains(QStringLiteral("00004")), qPrintable(text));
    QCOMPARE(Rows(), 5);
    QCOMPARE(ReadAll(copy), bytes);
}

namespace {
const QByteArray kFactsHeading = "Concurso\tData do Sorteio\tGanhadores 6 acertos\tRateio 6 acertos\t"
                                 "Ganhadores 5 acertos\tRateio 5 acertos\tGanhadores 4 acertos\tRateio 4 acertos\n";

// The facts file's lines of the newest ten contests, those of prizes.xlsx.
QByteArray SheetFactsLines()
{
    const QList<QByteArray> history =
        ReadAll(QStringLiteral(NORVADEL_TEST_DATA "/megasena-prizes.tsv")).trimmed().split('\n');
    QByteArray lines;
    for (const QByteArray& line : history.mid(history.size() - 10)) {
        const QList<QByteArray> fields = line.split('\t');
        lines += (fields.mid(0, 2) + fields.mid(8)).join('\t') + '\n';
    }
    return lines;
}
} // namespace

// Imports prizes.xlsx from the file or downloads it, and waits for the screen's report.
void TestContestScreen::FactsImport(bool aDownload, const QString& aReport)
{
    FShell->Answers->Messages.clear();
    if (aDownload) {
        STEP(DownloadFrom(QStringLiteral("/xlsx/prizes.xlsx")));
        QTRY_VERIFY_WITH_TIMEOUT(!FShell->Answers->Messages.isEmpty(), 15000);
    } else {
        FShell->Answers->PathAnswers = {QStringLiteral(NORVADEL_TEST_DATA "/xlsx/prizes.xlsx")};
        Ctl<QPushButton>("btnLoadFromFile")->click();
    }
    QCOMPARE(FShell->Answers->Messages, QStringList{aReport});
}

void TestContestScreen::spreadsheetFactsAreKeptAndShown_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("again");
    QTest::newRow("file") << false << "Arquivo importado: 10 concursos novos foram adicionados à lista."
                          << "Arquivo importado: nenhum concurso novo. A lista já tem os 10 concursos do arquivo.";
    QTest::newRow("download") << true << "Resultados baixados: 10 concursos novos foram adicionados à lista."
                              << "Resultados baixados: nenhum concurso novo. A lista já tem os 10 concursos da "
                                 "planilha.";
}

// The spreadsheet's dates and prizes go beside Concursos.inx, over what another writer kept
// there, and the grid shows each contest's draw date; a contest typed by hand has none.
void TestContestScreen::spreadsheetFactsAreKeptAndShown()
{
    QFETCH(bool, download);
    QFETCH(QString, report);
    QFETCH(QString, again);
    const QByteArray other = "5\t01/04/1996\t\t\t\t\t\t\n";
    WriteAll(FactsPath(), kFactsHeading + other);
    Ctl<QSpinBox>("seResConcurso")->setValue(3048);
    STEP(Type(kDrawn, QString(), 0));
    Ctl<QPushButton>("btnResAdd")->click();

    STEP(FactsImport(download, report));
    QCOMPARE(ReadAll(FactsPath()), kFactsHeading + other + SheetFactsLines());
    const QAbstractItemModel* model = Grid()->model();
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Data"));
    QCOMPARE(model->headerData(5, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Data do sorteio"));
    // The sheet's contests on top, the one typed by hand below them.
    QCOMPARE(Row(0).first(), QStringLiteral("03047"));
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("20/08/2026"));
    QCOMPARE(Row(9).first(), QStringLiteral("03038"));
    QCOMPARE(model->index(9, 5).data().toString(), QStringLiteral("30/07/2026"));
    QCOMPARE(Row(10).first(), QStringLiteral("03048"));
    QCOMPARE(model->index(10, 5).data().toString(), QString());
    QVERIFY(!(model->flags(model->index(1, 5)) & Qt::ItemIsEditable));
    QVERIFY(Grid()->columnWidth(5) > QFontMetrics(Grid()->font()).horizontalAdvance(QStringLiteral("20/08/2026")));

    // Nothing new the second time: the file stays as it is.
    const QByteArray stored = ReadAll(FactsPath());
    const QDateTime modified = QFileInfo(FactsPath()).lastModified();
    STEP(FactsImport(download, again));
    QCOMPARE(ReadAll(FactsPath()), stored);
    QCOMPARE(QFileInfo(FactsPath()).lastModified(), modified);

    STEP(Restart());
    QCOMPARE(Row(0).first(), QStringLiteral("03048"));
    QCOMPARE(Grid()->model()->index(1, 5).data().toString(), QStringLiteral("20/08/2026"));
}

// A damaged facts file is kept as it was and the user told when the screen opens; the import
// then rewrites it with what could be read and the spreadsheet's facts, without telling again.
void TestContestScreen::damagedFactsFileIsKeptAndToldOnce()
{
    FShell->Close();
    const QByteArray damaged = kFactsHeading + "5\t01/04/1996\t\t\t\t\t\t\n6\tamanhã\t\t\t\t\t\t\n";
    WriteAll(FactsPath(), damaged);
    SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 5)); });
    const auto clock = qScopeGuard([] { SetClock({}); });
    FShell->Answers->Messages.clear();
    STEP(Open());
    const QString copy = FactsPath() + QStringLiteral(".danificado-2026-12-13-1205");
    const QString told = QStringLiteral("O arquivo \"%1\" está danificado. Foi possível recuperar 1 concurso; o que "
                                        "não pôde ser lido ficou de fora. Uma cópia do arquivo como estava foi "
                                        "guardada em \"%2\".")
                             .arg(FactsPath(), copy);
    QCOMPARE(FShell->Answers->Messages, QStringList{told});
    QVERIFY(FShell->ProgramText(QStringLiteral("Log.log")).contains(told));
    QCOMPARE(ReadAll(FactsPath()), damaged); // nothing is rewritten by opening

    STEP(FactsImport(false, QStringLiteral("Arquivo importado: 10 concursos novos foram adicionados à lista.")));
    QCOMPARE(ReadAll(copy), damaged);
    QCOMPARE(QDir(QFileInfo(FactsPath()).path()).entryList({QStringLiteral("*.danificado-*")}).size(), 1);
    QCOMPARE(ReadAll(FactsPath()), kFactsHeading + "5\t01/04/1996\t\t\t\t\t\t\n" + SheetFactsLines());
}

// Another writer holds Concursos.inx while the spreadsheet is imported: neither file is written,
// and the facts go in with the contests at the next save.
void TestContestScreen::factsWaitForTheHeldFile()
{
    TDataFileLock::SetWait(std::chrono::milliseconds(200));
    const auto wait = qScopeGuard([] { TDataFileLock::SetWait(std::chrono::seconds(5)); });
    QDir().mkpath(QFileInfo(ContestsPath()).path());
    QLockFile held(ContestsPath() + QStringLiteral(".lock"));
    QVERIFY(held.tryLock(0));
    FShell->Answers->PathAnswers = {QStringLiteral(NORVADEL_TEST_DATA "/xlsx/prizes.xlsx")};
    Ctl<QPushButton>("btnLoadFromFile")->click();
    QCOMPARE(FShell->Answers->Messages.size(), 2); // the file in use, then the import's report
    QVERIFY(!QFile::exists(FactsPath()));
    QCOMPARE(Grid()->model()->index(0, 5).data().toString(), QString());

    held.unlock();
    QTest::mouseDClick(Ctl<QGroupBox>("cxgrpbx1"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(ReadAll(FactsPath()), kFactsHeading + SheetFactsLines());
    QCOMPARE(Grid()->model()->index(0, 5).data().toString(), QStringLiteral("20/08/2026"));
}

int main(int aArgc, char** aArgv)
{
    QApplication app(aArgc, aArgv);
    QStandardPaths::setTestModeEnabled(true);
    TestContestScreen test;
    return RunShellTests(test, aArgc, aArgv);
}

#include "TestContestScreen.moc"
