// The price table in the specific settings, on the real main window with temporary folders:
// "Editar tabela de preços…", the table saved, refused and restored, and what the program folder
// holds afterwards.

#include "lottery/PriceTableFile.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmTabelaPrecos.h"
#include "tests/TestFiles.h"
#include "tests/app/ShellFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <memory>

class TestPriceScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void save_data();
    void save();
    void copyAtFaultIsToldOnceAndShownForMending();

private:
    void Open();
    // Presses "Editar tabela de preços…" and runs aAnswer on the dialog while it is shown.
    void Edit(const std::function<void(TfrmTabelaPrecos*)>& aAnswer);
    QString PricesPath() const { return PriceTableFileName(FShell->Program()); }

    std::unique_ptr<TShell> FShell;
};

void TestPriceScreen::init()
{
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
}

void TestPriceScreen::cleanup()
{
    FShell.reset();
    Logado = false;
}

// Starts the window and opens the control panel, where the specific settings are shown.
void TestPriceScreen::Open()
{
    FShell->Start()->setLogado(true);
    QTest::mouseClick(FShell->Find<QPushButton>(QStringLiteral("btnPainelDeControle")), Qt::LeftButton);
    QVERIFY(frmConfigEspec);
    QTRY_VERIFY(frmConfigEspec->isVisible());
    QCOMPARE(FShell->Find<QGroupBox>(QStringLiteral("cxgrpbx4"))->title(), QStringLiteral("Preço da aposta"));
}

void TestPriceScreen::Edit(const std::function<void(TfrmTabelaPrecos*)>& aAnswer)
{
    FShell->Answers->ModalAnswer = [&](QWidget* aForm) {
        auto* dialog = qobject_cast<TfrmTabelaPrecos*>(aForm);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        aAnswer(dialog);
    };
    auto* button = FShell->Find<QPushButton>(QStringLiteral("btnEditarPrecos"));
    QCOMPARE(button->text(), QStringLiteral("Editar tabela de preços…"));
    QTest::mouseClick(button, Qt::LeftButton);
    FShell->Answers->ModalAnswer = nullptr;
    QCOMPARE(FShell->Answers->ModalForms.last(), QStringLiteral("frmTabelaPrecos"));
}

namespace {
// Types aText over the box's text, line by line, as the player would.
void TypeOver(QPlainTextEdit* aBox, const QString& aText)
{
    aBox->setFocus();
    aBox->selectAll();
    QTest::keyClick(aBox, Qt::Key_Delete);
    const QStringList lines = aText.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(aBox, Qt::Key_Return);
        QTest::keyClicks(aBox, lines[i]);
    }
}
} // namespace

void TestPriceScreen::save_data()
{
    QTest::addColumn<QByteArray>("before"); // the player's copy; null: none
    QTest::addColumn<QString>("typed");     // empty: "Restaurar padrão" instead
    QTest::addColumn<QString>("message");   // empty: saved and closed
    QTest::addColumn<int>("line");          // the line the cursor is put on after a refusal
    QTest::addColumn<QByteArray>("after");  // null: no copy

    const QByteArray own = "# minha\n01/01/2020;7,00;eu\n";
    QTest::newRow("own table") << QByteArray() << "# minha\n01/01/2020;7,00;eu\n02/02/2021;8,50;eu"
                               << "" << -1 << QByteArray("# minha\n01/01/2020;7,00;eu\n02/02/2021;8,50;eu\n");
    QTest::newRow("price at fault") << own << "# minha\n01/01/2020;7,00;eu\n02/02/2021;oito;eu"
                                    << "Tabela de preços, linha 3: \"oito\" não é um preço em reais." << 2 << own;
    QTest::newRow("no price") << QByteArray() << "# nada"
                              << "A tabela de preços não tem nenhum preço: escreva uma linha data;preço;fonte para "
                                 "cada preço, como 09/07/2025;6,00;onde o preço foi publicado."
                              << -1 << QByteArray();
    // The shipped table back: no copy of the player's is left to hide the next version's prices.
    QTest::newRow("restore default") << own << ""
                                     << "" << -1 << QByteArray();
}

void TestPriceScreen::save()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, line);
    QFETCH(QByteArray, after);
    if (!before.isNull())
        FShell->ProgramFile(QStringLiteral("precos-aposta.txt"), before);
    STEP(Open());

    STEP(Edit([&](TfrmTabelaPrecos* aDialog) {
        // The table in force, with its comments.
        QCOMPARE(aDialog->mmoPrecos->toPlainText(), before.isNull() ? DefaultPriceTableText() : QString(before));
        if (typed.isEmpty()) {
            QTest::mouseClick(aDialog->btnRestaurarPadrao, Qt::LeftButton);
            QCOMPARE(aDialog->mmoPrecos->toPlainText(), DefaultPriceTableText());
            QCOMPARE(ReadAll(PricesPath()), before); // kept by "Salvar" only
        } else {
            TypeOver(aDialog->mmoPrecos, typed);
        }
        QTest::mouseClick(aDialog->btnSalvar, Qt::LeftButton);
        QCOMPARE(FShell->Answers->Messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(aDialog->isVisible(), !message.isEmpty());
        if (message.isEmpty())
            return;
        // Nothing typed is lost, and the cursor waits on the line at fault.
        QCOMPARE(aDialog->mmoPrecos->toPlainText(), typed);
        if (line >= 0)
            QCOMPARE(aDialog->mmoPrecos->textCursor().block().blockNumber(), line);
        QTest::mouseClick(aDialog->btnCancelar, Qt::LeftButton);
        QVERIFY(!aDialog->isVisible());
    }));
    QCOMPARE(QFile::exists(PricesPath()), !after.isNull());
    if (!after.isNull())
        QCOMPARE(ReadAll(PricesPath()), after);

    // What the program uses from now on, and what the dialog shows next time.
    const TPriceTableInForce inForce = PriceTableInForce(FShell->Program());
    QVERIFY(!inForce.Problem);
    QCOMPARE(inForce.Own, !after.isNull());
    if (!after.isNull() && before.isNull())
        QCOMPARE(inForce.Table.PriceAt(QDate(2021, 2, 2)), std::optional<TCents>(850));
    STEP(Edit([&](TfrmTabelaPrecos* aDialog) {
        QCOMPARE(aDialog->mmoPrecos->toPlainText(), after.isNull() ? DefaultPriceTableText() : QString(after));
        QTest::mouseClick(aDialog->btnCancelar, Qt::LeftButton);
    }));
    QCOMPARE(QFile::exists(PricesPath()), !after.isNull());
}

// A copy the player broke by hand: the program says so once, logs it, uses the shipped table, and
// shows the copy as it stands so that it can be mended.
void TestPriceScreen::copyAtFaultIsToldOnceAndShownForMending()
{
    const QByteArray broken = "# minha\n2020-01-01;7,00;eu\n";
    FShell->ProgramFile(QStringLiteral("precos-aposta.txt"), broken);
    STEP(Open());
    for (int time = 0; time < 2; ++time)
        STEP(Edit([&](TfrmTabelaPrecos* aDialog) {
            QCOMPARE(aDialog->mmoPrecos->toPlainText(), QString::fromUtf8(broken));
            QTest::mouseClick(aDialog->btnCancelar, Qt::LeftButton);
        }));
    const QString told = QStringLiteral("A tabela de preços \"%1\" não pode ser usada: Tabela de preços, linha 2: "
                                        "\"2020-01-01\" não é uma data dd/mm/aaaa. Vale a tabela que vem com o "
                                        "programa até que ela seja corrigida em Configurações específicas.")
                             .arg(PricesPath());
    QCOMPARE(FShell->Answers->Messages, QStringList{told});
    QVERIFY(FShell->ProgramText(QStringLiteral("Log.log")).contains(told));
    QCOMPARE(PriceTableOfProgram(nullptr).Table.Entries(), DefaultPriceTable().Entries());
    QCOMPARE(FShell->Answers->Messages.size(), 1);
    QCOMPARE(ReadAll(PricesPath()), broken);
}

int main(int aArgc, char** aArgv)
{
    QApplication app(aArgc, aArgv);
    QStandardPaths::setTestModeEnabled(true);
    TestPriceScreen test;
    return RunShellTests(test, aArgc, aArgv);
}

#include "TestPriceScreen.moc"
