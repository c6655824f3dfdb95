// The bet groups screen on the real main window, with temporary program and documents folders:
// what a player sees in the lists and boxes, which questions and messages he gets, and what
// Apostas.inx and the export files hold afterwards, also after a restart.

#include "app/Dialogs.h"
#include "app/TDockPanel.h"
#include "app/TFrameTop.h"
#include "app/TLinkLabel.h"
#include "app/TNorvadelApplication.h"
#include "app/TfrmApresentaNorvadel.h"
#include "lottery/TBetStore.h"
#include "lottery/TfrmCadAposta.h"
#include "tests/TestFiles.h"
#include "tests/app/ShellFixture.h"
#include "users/TfrmLogin.h"
#include "users/TfrmRegLogin.h"
#include "util/Clock.h"
#include "util/EventPump.h"
#include "util/Globals.h"
#include "util/TextCodec.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Answers like TScriptedHandler and also keeps what each file dialog asked.
class TRecordingHandler : public Dialogs::TScriptedHandler
{
public:
    // One entry per file dialog, as "kind|title|filter". The folder is not kept here.
    QStringList PathQuestions; // "kind|title|filter"

    // Records the question before handing it to TScriptedHandler, so a dialog with no scripted
    // answer, a cancel, is still recorded.
    QString Path(const QString& aKind, const QString& aTitle, const QString& aFilter, const QString& aFolder) override
    {
        PathQuestions.append(aKind + u'|' + aTitle + u'|' + aFilter);
        return TScriptedHandler::Path(aKind, aTitle, aFilter, aFolder);
    }
};

// The space in the name means the user folder's path contains a space.
const QString kAna = QStringLiteral("Ana Lima");
const QString kBeto = QStringLiteral("Beto");
const QString kSenha = QStringLiteral("segredo1");
// Added at the end of every rejection report. It starts with a newline so it follows the last
// refused line.
const QString kKeptHint = QStringLiteral("\nO texto continua na caixa de apostas, com as linhas recusadas marcadas: "
                                         "corrija-as e clique em \"Inserir\" de novo.");

} // namespace

// init installs a recording handler and starts the main window with the login screen up. Tests
// then register, log in and open the bet screen through the helpers, and cleanup drops everything,
// including the login globals.
class TestBetScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensFromTheWelcomeScreenWithItsTexts();
    void typingInTheBoxes();
    void twentyNumbersTypedAreStoredTwentyOneRefused();
    void storedLinesAndRejectionReport_data();
    void storedLinesAndRejectionReport();
    void refusedLinesStayMarkedForCorrection();
    void everyLineRefusedChangesNoGroup();
    void storeReplacesOrAdds_data();
    void storeReplacesOrAdds();
    void doubleClickPutsAGroupBackForEditing();
    void marksAfterRestart_data();
    void marksAfterRestart();
    void removal_data();
    void removal();
    void arrowKeysChangeNothingEnterShowsBets();
    void checkingEngineOperations();
    void blinkingEndsOnTheListColour();
    void logonSwitchesTheFileAndLogoutClears();
    void betFileDialogOpensInTheUserFolder();
    void secondPressWhileStoring_data();
    void secondPressWhileStoring();
    void loadBetFile_data();
    void loadBetFile();
    void exportFile_data();
    void exportFile();
    void unreadableFileIsToldAndKept();
    void openingAndClosingLeavesTheFileUntouched();
    void damagedFileIsToldKeptAndRecovered_data();
    void damagedFileIsToldKeptAndRecovered();
    void writeFailureKeepsWhatWasTyped_data();
    void writeFailureKeepsWhatWasTyped();
    void removalThatFailsKeepsWhatTheFileHolds_data();
    void removalThatFailsKeepsWhatTheFileHolds();

private:
    void StartWindow();
    void Restart();
    void Register(const QString& aName);
    void LogIn(const QString& aName);
    void LogOut();
    void OpenScreen();
    // Registers and logs in Ana and opens the screen.
    void Ready();
    void StoreGroup(const QString& aName, const QStringList& aLines);
    void ClickGroup(const QString& aName);
    QString UserPath(const QString& aUser, const QString& aFile = QString()) const
    {
        // Ends with "/" when aFile is empty, which is why exportFile can add ".." directly to
        // reach the parent folder.
        return FShell->Documents() + QStringLiteral("/Obrix/Norvadel/") + aUser + u'/' + aFile;
    }
    // The screen's control aName (other screens reuse names such as lbl1), else the window's.
    template <class T> T* Control(const QString& aName) const
    {
        // The screen is looked up anew on every call, so a closed and reopened screen is found.
        // With frmCadAposta null, only the window is searched.
        if (frmCadAposta)
            if (T* own = frmCadAposta->findChild<T*>(aName))
                return own;
        return FShell->Find<T>(aName);
    }
    QListWidget* Groups() const { return Control<QListWidget>(QStringLiteral("lstListaGruposDisponiveis")); }
    QListWidget* Bets() const { return Control<QListWidget>(QStringLiteral("lstListaItensDoGrupo")); }
    QPlainTextEdit* Memo() const { return Control<QPlainTextEdit>(QStringLiteral("cxMemoGrupoDeApostas")); }
    QComboBox* Name() const { return Control<QComboBox>(QStringLiteral("cmbNomeGrupo")); }
    // click() does not depend on where the button sits or whether the mouse can reach it.
    void Click(const QString& aButton) const { Control<QPushButton>(aButton)->click(); }
    // The link labels are activated with the Space key here, not by a mouse click.
    void ClickLink(const QString& aLink) const { QTest::keyClick(Control<TLinkLabel>(aLink), Qt::Key_Space); }
    static QStringList Rows(const QListWidget* aList);
    // The lines of the text box marked as refused, 1-based.
    QList<int> MarkedLines() const;
    static QStringList Checked(const QListWidget* aList);

    std::unique_ptr<TShell> FShell;
    // Kept by the test as well as by Dialogs, so its recorded messages and paths can be read and
    // its answers scripted.
    std::shared_ptr<TRecordingHandler> FAnswers;
};

void TestBetScreen::init()
{
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
    // Installed before the window starts, so any message shown while starting is caught too.
    FAnswers = std::make_shared<TRecordingHandler>();
    Dialogs::SetHandler(FAnswers);
    STEP(StartWindow());
}

void TestBetScreen::cleanup()
{
    // The shell is destroyed before the handler and the globals are cleared.
    FShell.reset();
    FAnswers.reset();
    LoginName.clear();
    UserFolder.clear();
}

void TestBetScreen::StartWindow()
{
    TfrmPrincipalNorvadel* window = FShell->Start();
    // The dock panel is pinned open, so the welcome screen's buttons can be clicked. The exposure
    // wait matters because mouse clicks need a mapped window.
    window->DockPanelUtils->setAutoHide(false);
    window->DockPanelUtils->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(frmLogin);
}

void TestBetScreen::Restart()
{
    // Closing must destroy the bet screen; after the new start the user has to log in again.
    FShell->Close();
    QVERIFY(!frmCadAposta);
    STEP(StartWindow());
}

void TestBetScreen::Register(const QString& aName)
{
    STEP(FShell->Register(aName, kSenha));
}

void TestBetScreen::LogIn(const QString& aName)
{
    STEP(FShell->LogIn(aName, kSenha));
}

void TestBetScreen::LogOut()
{
    STEP(FShell->LogOut());
}

void TestBetScreen::OpenScreen()
{
    // The click creates the screen at once but shows it later, hence the QTRY.
    QTest::mouseClick(frmApresentaNorvadel->btnCadAposta, Qt::LeftButton);
    QVERIFY(frmCadAposta);
    QTRY_VERIFY(frmCadAposta->isVisible());
}

void TestBetScreen::Ready()
{
    STEP(Register(kAna));
    STEP(LogIn(kAna));
    STEP(OpenScreen());
}

void TestBetScreen::StoreGroup(const QString& aName, const QStringList& aLines)
{
    // Lines are joined with newlines, so an empty entry becomes a blank line in the text box.
    Memo()->setPlainText(aLines.join(u'\n'));
    Name()->setEditText(aName);
    Click(QStringLiteral("btnInserirNovo"));
}

void TestBetScreen::ClickGroup(const QString& aName)
{
    QListWidget* groups = Groups();
    const QList<QListWidgetItem*> found = groups->findItems(aName, Qt::MatchExactly);
    // The name must match exactly one row, or the click would be ambiguous.
    QVERIFY2(found.size() == 1, qPrintable(aName));
    // Clicks the centre of the row on the viewport, as a user would, so the list's own click
    // handling runs.
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(found.first()).center());
}

QStringList TestBetScreen::Rows(const QListWidget* aList)
{
    QStringList rows;
    for (int i = 0; i < aList->count(); ++i)
        rows << aList->item(i)->text();
    return rows;
}

QStringList TestBetScreen::Checked(const QListWidget* aList)
{
    QStringList rows;
    // Rows whose check box is set, in list order.
    for (int i = 0; i < aList->count(); ++i)
        if (aList->item(i)->checkState() == Qt::Checked)
            rows << aList->item(i)->text();
    return rows;
}

void TestBetScreen::opensFromTheWelcomeScreenWithItsTexts()
{
    STEP(Ready());
    // The screen is docked in the window's works panel.
    QCOMPARE(frmCadAposta->parentWidget(), FShell->Window->DockPanelWorks);
    QCOMPARE(frmCadAposta->windowTitle(), QStringLiteral("Cadastro de apostas"));
    QCOMPARE(frmCadAposta->FrameTop1->Titulo->text(), QStringLiteral("Obrix System BR - Cadastro de Apostas"));
    // A second press shows the same screen.
    TfrmCadAposta* first = frmCadAposta;
    STEP(OpenScreen());
    QCOMPARE(frmCadAposta.data(), first);

    QCOMPARE(Control<QGroupBox>(QStringLiteral("cxgrpbxMemo"))->title(),
             QStringLiteral("Apostas (uma por linha, Nros Separados por Ponto e Virgula)"));
    const QList<std::pair<const char*, const char*>> captions = {{"lbl1", "Nome do Grupo"},
                                                                 {"lbl3", "Grupos disponíveis"},
                                                                 {"lbl2", "Apostas do Grupo"},
                                                                 {"lbl4", "6"},
                                                                 {"lbl13", "15"},
                                                                 {"lbl15", "16"},
                                                                 {"lbl19", "20"},
                                                                 {"lbl14", "Salvar marcas"},
                                                                 {"lblLinkGroupExport", "Exportar"},
                                                                 {"lblLinkGroupRemove", "Remover"},
                                                                 {"lblLinkItemRemove", "Remover"}};
    for (const auto& [name, caption] : captions)
        QCOMPARE(Control<QLabel>(QString::fromLatin1(name))->text(), QString::fromUtf8(caption));
    const QList<std::pair<const char*, const char*>> buttons = {
        {"btnInserirAposta", "Inserir"}, {"btnLimparAposta", "Limpar"},
        {"btnInserirNovo", "Inserir"},   {"btnSalvar", "Salvar"},
        {"btnLimpar", "Limpar"},         {"btnCarregaJogosNovo", "Carregar arquivo de apostas"}};
    for (const auto& [name, caption] : buttons)
        QCOMPARE(Control<QPushButton>(QString::fromLatin1(name))->text(), QString::fromUtf8(caption));
    // All twenty boxes take two characters each, and each has an accessible name with its place.
    for (int i = 1; i <= 20; ++i) {
        auto* box = Control<QLineEdit>(QStringLiteral("cxtxtdt%1").arg(i));
        QCOMPARE(box->maxLength(), 2);
        QCOMPARE(box->accessibleName(), QStringLiteral("Número %1").arg(i));
        // Boxes 6 to 20 carry their place as a label over them.
        if (i >= 6)
            QCOMPARE(Control<QLabel>(QStringLiteral("lbl%1").arg(i < 16 ? i - 2 : i - 1))->buddy(), box);
    }
    auto* help = Control<QPlainTextEdit>(QStringLiteral("cxMemo2"));
    QVERIFY(help->isReadOnly());
    // The help text is compared verbatim, split on newlines.
    QCOMPARE(help->toPlainText().split(u'\n'),
             QStringList({"Um arquivo de apostas é um arquivo do tipo txt com uma ",
                          "aposta por linha com os números separados por \";\" (ponto e ", "virgula).",
                          "Outro tipode formatação causará um erro no aplicativo.",
                          "Os números devem ter dois dígitos, então, para escrever ",
                          "números de 1 a 9 preencha à esquerda com zero.",
                          "O nome do arquivo será o nome do grupo (você poderá alterar ", "isto).", "", "Obrigado!"}));
    QCOMPARE(Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The blink timer is idle when the screen opens.
    QVERIFY(!frmCadAposta->tmrGruposPiscar->isActive());

    // With nothing chosen, the export link only explains how to export.
    ClickLink(QStringLiteral("lblLinkGroupExport"));
    QCOMPARE(FAnswers->Messages, QStringList({"Dê um duplo clique no grupo à exportar e clique no botão salvar."}));
}

void TestBetScreen::typingInTheBoxes()
{
    STEP(Ready());
    const auto box = [this](int aIndex) { return Control<QLineEdit>(QStringLiteral("cxtxtdt%1").arg(aIndex)); };
    // Empty boxes are skipped; nothing is checked when typing.
    const QStringList typed = {"10", "", "33", "04", "", "xx", "06", "", "", "", "", "", "", "", "60"};
    for (int i = 0; i < 15; ++i)
        QTest::keyClicks(box(i + 1), typed[i]);
    Click(QStringLiteral("btnInserirAposta"));
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("10;33;04;xx;06;60"));
    for (int i = 1; i <= 15; ++i)
        QVERIFY(box(i)->text().isEmpty());
    // After inserting, focus goes back to the first box for the next bet.
    QCOMPARE(frmCadAposta->window()->focusWidget(), box(1));

    // All boxes empty: no line is added.
    Click(QStringLiteral("btnInserirAposta"));
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("10;33;04;xx;06;60"));

    QTest::keyClicks(box(2), QStringLiteral("123"));
    // maxLength 2 cuts "123" to "12".
    QCOMPARE(box(2)->text(), QStringLiteral("12"));
    // Clears the number boxes only; the text box keeps its lines.
    Click(QStringLiteral("btnLimparAposta"));
    QVERIFY(box(2)->text().isEmpty());
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("10;33;04;xx;06;60"));

    Name()->setEditText(QStringLiteral("algo"));
    // Clears the text box and the group name.
    Click(QStringLiteral("btnLimpar"));
    QVERIFY(Memo()->toPlainText().isEmpty());
    QVERIFY(Name()->currentText().isEmpty());
}

void TestBetScreen::twentyNumbersTypedAreStoredTwentyOneRefused()
{
    STEP(Ready());
    const auto box = [this](int aIndex) { return Control<QLineEdit>(QStringLiteral("cxtxtdt%1").arg(aIndex)); };
    // Typed in any order in all twenty boxes; stored ascending, two digits each.
    QStringList typed;
    // Values run from 60 down to 3 (i*3 for i from 20 to 1). The text box keeps them in typed
    // order, and only storing sorts them.
    for (int i = 20; i >= 1; --i)
        typed << QString::number(i * 3);
    for (int i = 0; i < 20; ++i)
        QTest::keyClicks(box(i + 1), typed[i]);
    Click(QStringLiteral("btnInserirAposta"));
    QCOMPARE(Memo()->toPlainText(), typed.join(u';'));
    for (int i = 1; i <= 20; ++i)
        QVERIFY(box(i)->text().isEmpty());
    Name()->setEditText(QStringLiteral("Vinte"));
    Click(QStringLiteral("btnInserirNovo"));
    // Sorted ascending and zero-filled: 3 becomes "03".
    const QString stored = QStringLiteral("03;06;09;12;15;18;21;24;27;30;33;36;39;42;45;48;51;54;57;60");
    // Twenty numbers is the upper bound and is accepted without a message.
    QCOMPARE(FAnswers->Messages, QStringList());
    STEP(ClickGroup(QStringLiteral("Vinte")));
    QCOMPARE(Rows(Bets()), QStringList{stored});
    // The restart proves the group was written to the file and not just listed.
    STEP(Restart());
    STEP(LogIn(kAna));
    STEP(OpenScreen());
    STEP(ClickGroup(QStringLiteral("Vinte")));
    QCOMPARE(Rows(Bets()), QStringList{stored});

    // A twenty-first number, added to a line typed in the boxes, is refused by the bet rule.
    for (int i = 1; i <= 20; ++i)
        QTest::keyClicks(box(i), QString::number(i));
    Click(QStringLiteral("btnInserirAposta"));
    QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Memo(), QStringLiteral(";21"));
    Name()->setEditText(QStringLiteral("Vinte e um"));
    Click(QStringLiteral("btnInserirNovo"));
    QCOMPARE(FAnswers->Messages,
             QStringList{"Grupo \"Vinte e um\" não foi gravado: nenhuma linha é uma aposta. 1 linha foi recusada:\n"
                         "linha 1 (1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21): tem 21 números; uma aposta "
                         "tem de 6 a 20" +
                         kKeptHint});
    // The refused group is not added to the list.
    QCOMPARE(Rows(Groups()), QStringList{"Vinte"});
}

QList<int> TestBetScreen::MarkedLines() const
{
    QList<int> lines;
    // One extra selection per marked line; blockNumber is 0-based, hence the +1.
    for (const QTextEdit::ExtraSelection& mark : Memo()->extraSelections())
        lines << mark.cursor.blockNumber() + 1;
    return lines;
}

void TestBetScreen::storedLinesAndRejectionReport_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("stored"); // empty: no group
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    // "sorted by value" reorders the six numbers.
    QTest::newRow("sorted by value") << QStringList{"10;02;33;04;55;06"} << QStringList{"02;04;06;10;33;55"} << none;
    // A one-digit number is zero-filled: "5" becomes "05".
    QTest::newRow("one digit filled with zero")
        << QStringList{"5;10;20;30;40;50"} << QStringList{"05;10;20;30;40;50"} << none;
    // A blank line is skipped with no message and does not count as refused.
    QTest::newRow("fifteen numbers, blank line skipped")
        << QStringList{"01;02;03;04;05;06;07;08;09;10;11;12;13;14;15", ""}
        << QStringList{"01;02;03;04;05;06;07;08;09;10;11;12;13;14;15"} << none;
    // Five and twenty-one numbers are both refused and only the six-number line is stored. Line
    // numbers in the report count every line from 1, stored ones included: the refused lines are 1
    // and 3.
    QTest::newRow("too few and too many")
        << QStringList{"01;02;03;04;05", "01;02;03;04;05;06",
                       "01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;16;17;18;19;20;21"}
        << QStringList{"01;02;03;04;05;06"}
        << QStringList{"Grupo \"Teste\" gravado com 1 aposta. 2 linhas foram recusadas:\n"
                       "linha 1 (01;02;03;04;05): tem 5 números; uma aposta tem de 6 a 20\n"
                       "linha 3 (01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;16;17;18;19;20;21): tem 21 números; uma "
                       "aposta tem "
                       "de 6 a 20" +
                       kKeptHint};
    // Out of range (61), a repeated number, and a trailing ";" each refuse a line. With none left,
    // no group is written.
    QTest::newRow("range, repeat, trailing separator: no group")
        << QStringList{"01;02;03;04;05;61", "01;01;02;03;04;05", "01;02;03;04;05;06;"} << QStringList()
        << QStringList{"Grupo \"Teste\" não foi gravado: nenhuma linha é uma aposta. 3 linhas foram recusadas:\n"
                       "linha 1 (01;02;03;04;05;61): 61 está fora da faixa de 1 a 60\n"
                       "linha 2 (01;01;02;03;04;05): o número 01 aparece mais de uma vez\n"
                       "linha 3 (01;02;03;04;05;06;): há um número vazio (\";\" sobrando ou repetido)" +
                       kKeptHint};
}

void TestBetScreen::storedLinesAndRejectionReport()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, messages);
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("Teste"), lines));
    QCOMPARE(FAnswers->Messages, messages);
    // A text with a refused line stays, to be corrected; a text stored whole is emptied.
    QCOMPARE(Memo()->toPlainText(), messages.isEmpty() ? QString() : lines.join(u'\n'));
    // The name stays only when something was refused.
    QCOMPARE(Name()->currentText(), messages.isEmpty() ? QString() : QStringLiteral("Teste"));
    // A group appears once at least one line was stored.
    QCOMPARE(Rows(Groups()), stored.isEmpty() ? QStringList() : QStringList{"Teste"});
    // What the file holds, read again after a restart.
    STEP(Restart());
    STEP(LogIn(kAna));
    STEP(OpenScreen());
    if (stored.isEmpty()) {
        QVERIFY(Rows(Groups()).isEmpty());
        return;
    }
    STEP(ClickGroup(QStringLiteral("Teste")));
    QCOMPARE(Rows(Bets()), stored);
    // Enciphered: no bet in plain text.
    const QString file = DecodeWin1252(ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx"))));
    QVERIFY(file.contains(QStringLiteral("<Header=Teste>")));
    for (const QString& bet : stored)
        QVERIFY2(!file.contains(bet), qPrintable(bet));
}

void TestBetScreen::refusedLinesStayMarkedForCorrection()
{
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("Sorte"),
                    {"01;02;03;04;05;06", "07;08;09;10;11", "13;14;15;16;17;18", "19;20;21;22;23;61"}));
    // One message for the two refused lines; the two valid lines are stored.
    QCOMPARE(FAnswers->Messages.size(), 1);
    QVERIFY2(FAnswers->Messages.first().startsWith(QStringLiteral(
                 "Grupo \"Sorte\" gravado com 2 apostas. 2 linhas foram recusadas:\nlinha 2 "
                 "(07;08;09;10;11): tem 5 números; uma aposta tem de 6 a 20\nlinha 4 (19;20;21;22;23;61)")),
             qPrintable(FAnswers->Messages.first()));
    // Focus moves to the text box so the marked lines can be corrected.
    QCOMPARE(frmCadAposta->window()->focusWidget(), Memo());
    // The valid lines are stored; the text stays with the refused lines marked, the cursor on the
    // first of them.
    STEP(ClickGroup(QStringLiteral("Sorte")));
    QCOMPARE(Rows(Bets()), QStringList({"01;02;03;04;05;06", "13;14;15;16;17;18"}));
    QCOMPARE(Memo()->toPlainText(),
             QStringLiteral("01;02;03;04;05;06\n07;08;09;10;11\n13;14;15;16;17;18\n19;20;21;22;23;61"));
    QCOMPARE(Name()->currentText(), QStringLiteral("Sorte"));
    QCOMPARE(MarkedLines(), QList<int>({2, 4}));
    // Block 1, 0-based, is the second line, the first refused one.
    QCOMPARE(Memo()->textCursor().blockNumber(), 1);

    // Corrected where they are and stored again: the whole group, the text box emptied.
    FAnswers->Messages.clear();
    QTest::keyClick(Memo(), Qt::Key_End);
    QTest::keyClicks(Memo(), QStringLiteral(";12"));
    Memo()->setPlainText(Memo()->toPlainText().replace(QStringLiteral("61"), QStringLiteral("24")));
    Click(QStringLiteral("btnInserirNovo"));
    QVERIFY(FAnswers->Messages.isEmpty());
    // Stored whole, so the text box and its marks are cleared.
    QVERIFY(Memo()->toPlainText().isEmpty());
    QVERIFY(MarkedLines().isEmpty());
    STEP(ClickGroup(QStringLiteral("Sorte")));
    // The group is replaced by all four lines, in text order.
    QCOMPARE(Rows(Bets()),
             QStringList({"01;02;03;04;05;06", "07;08;09;10;11;12", "13;14;15;16;17;18", "19;20;21;22;23;24"}));
}

void TestBetScreen::everyLineRefusedChangesNoGroup()
{
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("A"), {"01;02;03;04;05;06"}));
    STEP(StoreGroup(QStringLiteral("B"), {"11;12;13;14;15;16"}));
    // B is marked only to show whether the list gets rebuilt.
    Groups()->item(1)->setCheckState(Qt::Checked);
    const QByteArray before = ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx")));
    // Under the name of an existing group, in another letter case.
    STEP(StoreGroup(QStringLiteral("a"), {"1;2;3", "01;02;03;04;05;99"}));
    QCOMPARE(FAnswers->Messages.size(), 1);
    QVERIFY2(FAnswers->Messages.first().startsWith(
                 QStringLiteral("Grupo \"A\" não foi alterado: nenhuma linha é uma aposta. 2 linhas foram recusadas:")),
             qPrintable(FAnswers->Messages.first()));
    // Not a byte of the file changes when every line is refused.
    QCOMPARE(ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx"))), before);
    // The list is not rebuilt: the marks stay.
    QCOMPARE(Rows(Groups()), QStringList({"A", "B"}));
    QCOMPARE(Checked(Groups()), QStringList{"B"});
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("1;2;3\n01;02;03;04;05;99"));
    // Both lines are refused and both are marked.
    QCOMPARE(MarkedLines(), QList<int>({1, 2}));
    STEP(ClickGroup(QStringLiteral("A")));
    QCOMPARE(Rows(Bets()), QStringList{"01;02;03;04;05;06"});
}

void TestBetScreen::storeReplacesOrAdds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("betsOfB");

    const QStringList before = {"01;02;03;04;05;06"};
    const QStringList after = {"11;12;13;14;15;16"};
    // A new name is added at the end.
    QTest::newRow("new name goes to the end") << "C" << QStringList{"A", "B", "C"} << before;
    // The same name replaces that group's bets.
    QTest::newRow("same name replaces") << "B" << QStringList{"A", "B"} << after;
    // Another letter case replaces the group but keeps the stored "B" on screen.
    QTest::newRow("other letter case replaces, stored spelling kept") << "b" << QStringList{"A", "B"} << after;
}

void TestBetScreen::storeReplacesOrAdds()
{
    QFETCH(QString, name);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, betsOfB);
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("A"), {"07;08;09;10;11;12"}));
    STEP(StoreGroup(QStringLiteral("B"), {"01;02;03;04;05;06"}));
    // Both marks are set before storing, to show the rebuild clears them.
    Groups()->item(0)->setCheckState(Qt::Checked);
    Groups()->item(1)->setCheckState(Qt::Checked);
    // Stored in descending order; B's bets come back sorted as "11;12;13;14;15;16".
    STEP(StoreGroup(name, {"16;15;14;13;12;11"}));
    QCOMPARE(Rows(Groups()), groups);
    // The list is rebuilt: no marks, the first group highlighted.
    QVERIFY(Checked(Groups()).isEmpty());
    QCOMPARE(Groups()->currentRow(), 0);
    STEP(ClickGroup(QStringLiteral("B")));
    QCOMPARE(Rows(Bets()), betsOfB);
    STEP(ClickGroup(QStringLiteral("A")));
    // A is untouched whichever case runs.
    QCOMPARE(Rows(Bets()), QStringList{"07;08;09;10;11;12"});
    QVERIFY(FAnswers->Messages.isEmpty());
}

void TestBetScreen::doubleClickPutsAGroupBackForEditing()
{
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("Fim de ano"), {"01;02;03;04;05;06", "07;08;09;10;11;12"}));
    STEP(ClickGroup(QStringLiteral("Fim de ano")));
    QListWidget* groups = Groups();
    // Double-clicking the row loads the group's bets, one per line, and its name for editing.
    QTest::mouseDClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(groups->item(0)).center());
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("01;02;03;04;05;06\n07;08;09;10;11;12"));
    QCOMPARE(Name()->currentText(), QStringLiteral("Fim de ano"));
    QCOMPARE(groups->item(0)->checkState(), Qt::Unchecked); // a double-click does not mark
    Memo()->appendPlainText(QStringLiteral("13;14;15;16;17;18"));
    // The same name, so the group is replaced with the three lines.
    Click(QStringLiteral("btnInserirNovo"));
    STEP(ClickGroup(QStringLiteral("Fim de ano")));
    QCOMPARE(Rows(Bets()), QStringList({"01;02;03;04;05;06", "07;08;09;10;11;12", "13;14;15;16;17;18"}));
}

void TestBetScreen::marksAfterRestart_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("saved") << true << QStringList{"B", "C"};
    QTest::newRow("not saved") << false << QStringList();
}

void TestBetScreen::marksAfterRestart()
{
    QFETCH(bool, saved);
    QFETCH(QStringList, marks);
    STEP(Ready());
    for (const char* group : {"A", "B", "C"})
        STEP(StoreGroup(QString::fromLatin1(group), {"01;02;03;04;05;06"}));
    Groups()->item(1)->setCheckState(Qt::Checked);
    Groups()->item(2)->setCheckState(Qt::Checked);
    if (saved) {
        // lbl14 is the "Salvar marcas" link; it writes the marks of B and C to the file.
        ClickLink(QStringLiteral("lbl14"));
        QCOMPARE(FAnswers->Messages, QStringList{"Salvo!"});
    }
    STEP(Restart());
    STEP(LogIn(kAna));
    STEP(OpenScreen());
    // Without saving, the marks are lost on restart, while the groups stay.
    QCOMPARE(Rows(Groups()), QStringList({"A", "B", "C"}));
    QCOMPARE(Checked(Groups()), marks);
    // The count of checked groups matches the marks restored.
    QCOMPARE(frmCadAposta->iCheckeds(), int(marks.size()));
}

void TestBetScreen::removal_data()
{
    QTest::addColumn<bool>("groupList"); // true: the group list, false: the bet list
    QTest::addColumn<QString>("how");    // "Delete", "Sim" or "Não"
    QTest::addColumn<QStringList>("left");

    // Delete removes only the current row, B, without asking.
    QTest::newRow("group, Delete key") << true << "Delete" << QStringList{"A", "C"};
    // The link removes the checked rows A and C after Sim, leaving the unchecked B.
    QTest::newRow("marked groups, Sim") << true << "Sim" << QStringList{"B"};
    QTest::newRow("marked groups, Não") << true << "Não" << QStringList{"A", "B", "C"};
    // On the bet list, Delete removes the current second bet.
    QTest::newRow("bet, Delete key") << false << "Delete" << QStringList{"01;02;03;04;05;06", "13;14;15;16;17;18"};
    QTest::newRow("marked bets, Sim") << false << "Sim" << QStringList{"07;08;09;10;11;12"};
    QTest::newRow("marked bets, Não") << false << "Não"
                                      << QStringList{"01;02;03;04;05;06", "07;08;09;10;11;12", "13;14;15;16;17;18"};
}

void TestBetScreen::removal()
{
    QFETCH(bool, groupList);
    QFETCH(QString, how);
    QFETCH(QStringList, left);
    STEP(Ready());
    const QStringList bets = {"01;02;03;04;05;06", "07;08;09;10;11;12", "13;14;15;16;17;18"};
    for (const char* group : {"A", "B", "C"})
        STEP(StoreGroup(QString::fromLatin1(group), bets));
    // The shown group is B; the highlighted one is C: writes go to the shown group.
    STEP(ClickGroup(QStringLiteral("B")));
    QListWidget* list = groupList ? Groups() : Bets();
    // Rows 0 and 2 are checked and row 1 is current, so the Delete key and the link remove
    // different rows.
    list->item(0)->setCheckState(Qt::Checked);
    list->item(2)->setCheckState(Qt::Checked);
    list->setCurrentRow(1);
    // C is highlighted while B stays shown. The C check further down proves the removal went to B.
    if (!groupList)
        Groups()->setCurrentRow(2);
    // The two questions differ by list and are compared verbatim.
    const QString question = groupList ? QStringLiteral("Esta ação irá apagar os itenhs marcados. Prosseguir?")
                                       : QStringLiteral("Deseja mesmo remover os itens selecionados?");
    if (how == u"Delete") {
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(FAnswers->Messages.isEmpty());
    } else {
        FAnswers->ConfirmAnswers = {how == u"Sim"};
        ClickLink(groupList ? QStringLiteral("lblLinkGroupRemove") : QStringLiteral("lblLinkItemRemove"));
        QCOMPARE(FAnswers->Messages, QStringList{question});
    }
    QCOMPARE(Rows(list), left);
    // The file holds the same, read again by a new start of the screen.
    frmCadAposta->Inicializa();
    if (groupList) {
        QCOMPARE(Rows(Groups()), left);
    } else {
        QCOMPARE(Rows(Groups()), QStringList({"A", "B", "C"}));
        STEP(ClickGroup(QStringLiteral("B")));
        QCOMPARE(Rows(Bets()), left);
        STEP(ClickGroup(QStringLiteral("C")));
        QCOMPARE(Rows(Bets()), bets);
    }
}

void TestBetScreen::arrowKeysChangeNothingEnterShowsBets()
{
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("A"), {"01;02;03;04;05;06"}));
    STEP(StoreGroup(QStringLiteral("B"), {"11;12;13;14;15;16"}));
    const QByteArray before = ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx")));
    // After storing, the list is rebuilt with row 0 current, so Down highlights B. Neither arrow
    // key shows bets or touches the file.
    QTest::keyClick(Groups(), Qt::Key_Down);
    QTest::keyClick(Bets(), Qt::Key_Up);
    QCOMPARE(Rows(Groups()), QStringList({"A", "B"}));
    QCOMPARE(ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx"))), before);
    // Enter shows the highlighted group's bets.
    QTest::keyClick(Groups(), Qt::Key_Return);
    QCOMPARE(Rows(Bets()), QStringList{"11;12;13;14;15;16"});
    QCOMPARE(frmCadAposta->ShownGroup(), QStringLiteral("B"));
}

void TestBetScreen::checkingEngineOperations()
{
    STEP(Ready());
    for (const char* group : {"A", "B", "C"})
        STEP(StoreGroup(QString::fromLatin1(group), {QStringLiteral("0%1;10;20;30;40;50").arg(group[0] - 'A' + 1)}));
    QCOMPARE(frmCadAposta->iGrupos(), 3);
    // With no marks, any index gives "None".
    QCOMPARE(frmCadAposta->SelectChecked(1), QStringLiteral("None"));
    Groups()->item(0)->setCheckState(Qt::Checked);
    Groups()->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(frmCadAposta->iCheckeds(), 2);
    // The index counts checked groups from 1. With A and C checked, 2 selects C and shows its
    // bets.
    QCOMPARE(frmCadAposta->SelectChecked(2), QStringLiteral("C"));
    QCOMPARE(Rows(Bets()), QStringList{"03;10;20;30;40;50"});
    // Past the count it gives "None" and the bets shown stay C's.
    QCOMPARE(frmCadAposta->SelectChecked(3), QStringLiteral("None"));
    QCOMPARE(Rows(Bets()), QStringList{"03;10;20;30;40;50"});
    // Disabling and enabling act on both panels.
    frmCadAposta->EnablePanels(false);
    QVERIFY(!frmCadAposta->pnl1->isEnabled());
    QVERIFY(!frmCadAposta->pnl2->isEnabled());
    frmCadAposta->EnablePanels(true);
    QVERIFY(frmCadAposta->pnl1->isEnabled() && frmCadAposta->pnl2->isEnabled());
}

void TestBetScreen::blinkingEndsOnTheListColour()
{
    STEP(Ready());
    QTimer* timer = frmCadAposta->tmrGruposPiscar;
    const QColor own = Groups()->palette().color(QPalette::Base);
    // Silver must differ from the list's own colour, or the ticks could not be told apart.
    const QColor silver(0xC0, 0xC0, 0xC0);
    QVERIFY(own != silver);
    frmCadAposta->GrupoPiscar();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // The ticks are run here, as the timer would run them, without waiting.
    for (int tick = 1; tick <= 10; ++tick) {
        frmCadAposta->tmrGruposPiscarTimer();
        const bool odd = tick % 2 == 1;
        QCOMPARE(Groups()->palette().color(QPalette::Base), odd ? silver : own);
        QCOMPARE(timer->interval(), odd ? 500 : 3000);
        QCOMPARE(timer->isActive(), tick < 10);
    }
    // Again from the start: the counter was reset.
    frmCadAposta->GrupoPiscar();
    for (int tick = 1; tick <= 10; ++tick)
        frmCadAposta->tmrGruposPiscarTimer();
    QVERIFY(!timer->isActive());
    QCOMPARE(Groups()->palette().color(QPalette::Base), own);
}

void TestBetScreen::logonSwitchesTheFileAndLogoutClears()
{
    STEP(Register(kBeto));
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("Da Ana"), {"01;02;03;04;05;06"}));
    STEP(ClickGroup(QStringLiteral("Da Ana")));
    // Half-done work of every kind: typed numbers, a text, a name, refused lines marked.
    QTest::keyClicks(Control<QLineEdit>(QStringLiteral("cxtxtdt1")), QStringLiteral("07"));
    QTest::keyClicks(Control<QLineEdit>(QStringLiteral("cxtxtdt2")), QStringLiteral("1"));
    Control<QLineEdit>(QStringLiteral("cxtxtdt2"))->clear();
    // A refused line leaves the name "rascunho" and one marked line.
    STEP(StoreGroup(QStringLiteral("rascunho"), {"01;02;03;04;05"}));
    QCOMPARE(MarkedLines(), QList<int>{1});
    // More unfinished edits, in the name and in the text box.
    QTest::keyClicks(Name()->lineEdit(), QStringLiteral(" 2"));
    QTest::keyClick(Memo(), Qt::Key_Return);
    QTest::keyClicks(Memo(), QStringLiteral("07;08;09;10;11;12"));
    STEP(LogOut());
    // Logging out empties the screen but does not close it.
    QVERIFY(frmCadAposta);
    QVERIFY(Rows(Groups()).isEmpty());
    QVERIFY(Rows(Bets()).isEmpty());
    QCOMPARE(Name()->count(), 0);
    QVERIFY(MarkedLines().isEmpty());
    // Nothing of Ana's is left for whoever sits down next, not even by undoing.
    QList<QWidget*> boxes = {Memo(), Name()->lineEdit()};
    for (int i = 1; i <= 20; ++i)
        boxes << Control<QLineEdit>(QStringLiteral("cxtxtdt%1").arg(i));
    const auto texts = [&boxes] {
        QStringList left;
        for (QWidget* box : boxes) {
            // Each box is read as a QLineEdit, else as a QPlainTextEdit.
            const auto* line = qobject_cast<QLineEdit*>(box);
            left << (line ? line->text() : qobject_cast<QPlainTextEdit*>(box)->toPlainText());
        }
        return left;
    };
    const QStringList empty(boxes.size(), QString());
    QCOMPARE(texts(), empty);
    // Two undos on every box must bring nothing back.
    for (QWidget* box : boxes) {
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(texts(), empty);

    // Beto logs in with the screen still open and sees only his own groups. Storing creates his
    // own file.
    STEP(LogIn(kBeto));
    QVERIFY(Rows(Groups()).isEmpty());
    STEP(StoreGroup(QStringLiteral("Do Beto"), {"11;12;13;14;15;16"}));
    QVERIFY(QFile::exists(UserPath(kBeto, QStringLiteral("Apostas.inx"))));
    STEP(LogOut());
    STEP(LogIn(kAna));
    // Ana's group is back after her login.
    QCOMPARE(Rows(Groups()), QStringList{"Da Ana"});
    STEP(ClickGroup(QStringLiteral("Da Ana")));
    QCOMPARE(Rows(Bets()), QStringList{"01;02;03;04;05;06"});
}

void TestBetScreen::betFileDialogOpensInTheUserFolder()
{
    STEP(Register(kBeto));
    STEP(Ready());
    // With no scripted path the dialog is a cancel, but its folder is still recorded.
    Click(QStringLiteral("btnCarregaJogosNovo"));
    STEP(LogOut());
    STEP(LogIn(kBeto));
    Click(QStringLiteral("btnCarregaJogosNovo"));
    QCOMPARE(FAnswers->PathFolders.size(), 2);
    // cleanPath makes the comparison ignore the "/" that UserPath adds at the end.
    QCOMPARE(QDir::cleanPath(FAnswers->PathFolders[0]), QDir::cleanPath(UserPath(kAna)));
    QCOMPARE(QDir::cleanPath(FAnswers->PathFolders[1]), QDir::cleanPath(UserPath(kBeto)));
}

void TestBetScreen::secondPressWhileStoring_data()
{
    // What arrives while "Inserir" stores group B (the store lets the window answer meanwhile).
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("groups"); // on screen afterwards
    // Each row lists the groups on screen once the store is done. After a logout they are empty,
    // and after Beto's login they are his.
    QTest::newRow("Inserir again") << "Inserir" << QStringList{"A", "B"};
    QTest::newRow("Delete on the groups") << "Delete groups" << QStringList{"A", "B"};
    QTest::newRow("Delete on the bets") << "Delete bets" << QStringList{"A", "B"};
    QTest::newRow("click on a group") << "click" << QStringList{"A", "B"};
    QTest::newRow("double-click on a group") << "double-click" << QStringList{"A", "B"};
    QTest::newRow("removal of the marked groups") << "remove" << QStringList{"A", "B"};
    QTest::newRow("logout") << "logout" << QStringList();
    QTest::newRow("logout and another user's logon") << "Beto" << QStringList{"Do Beto"};
    QTest::newRow("the screen closed") << "close" << QStringList();
}

void TestBetScreen::secondPressWhileStoring()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, groups);
    // Beto's group exists first, so the "Beto" row can show his list.
    STEP(Register(kBeto));
    STEP(LogIn(kBeto));
    STEP(OpenScreen());
    STEP(StoreGroup(QStringLiteral("Do Beto"), {"21;22;23;24;25;26"}));
    STEP(LogOut());
    STEP(Register(kAna));
    STEP(LogIn(kAna));
    STEP(StoreGroup(QStringLiteral("A"), {"01;02;03;04;05;06", "07;08;09;10;11;12"}));
    STEP(ClickGroup(QStringLiteral("A")));
    Groups()->item(0)->setCheckState(Qt::Checked);
    Bets()->setCurrentRow(0);
    QStringList bets;
    // Line i starts at i%55+1, so the largest start is 55 (55 to 60). At i=55 the starts wrap to
    // 1, and every line stays within 1 to 60.
    for (int i = 0; i < 60; ++i)
        bets << QStringLiteral("%1;%2;%3;%4;%5;%6")
                    .arg(i % 55 + 1)
                    .arg(i % 55 + 2)
                    .arg(i % 55 + 3)
                    .arg(i % 55 + 4)
                    .arg(i % 55 + 5)
                    .arg(i % 55 + 6);
    Memo()->setPlainText(bets.join(u'\n'));
    Name()->setEditText(QStringLiteral("B"));
    // Enough yes answers for any question asked during the store, such as the removal.
    FAnswers->ConfirmAnswers = QList<bool>(100, true);

    // Every turn of the events the store allows sends the same again.
    SetPumpEventsInterval(0);
    // The guard sets the interval back to 30 on every exit, even after a failed check.
    const auto pumpRestored = qScopeGuard([] { SetPumpEventsInterval(30); });
    int turns = 0;
    bool frozen = true;
    bool once = false;
    QTimer meanwhileTimer;
    meanwhileTimer.setInterval(0);
    // Fires only while the store lets events run. turns counts the passes, and frozen stays true
    // only if the client area was disabled on every one.
    connect(&meanwhileTimer, &QTimer::timeout, this, [&] {
        ++turns;
        frozen = frozen && !frmCadAposta->ClientArea()->isEnabled();
        QListWidget* list = Groups();
        // Both a click and the raw signal, so the direct signal path is covered too.
        if (meanwhile == u"Inserir") {
            Click(QStringLiteral("btnInserirNovo"));
            QMetaObject::invokeMethod(Control<QPushButton>(QStringLiteral("btnInserirNovo")), "clicked");
        } else if (meanwhile == u"Delete groups") {
            QTest::keyClick(list, Qt::Key_Delete);
        } else if (meanwhile == u"Delete bets") {
            QTest::keyClick(Bets(), Qt::Key_Delete);
        } else if (meanwhile == u"click") {
            // The list's signals are invoked directly, without going through the disabled widget.
            QMetaObject::invokeMethod(list, "itemClicked", Q_ARG(QListWidgetItem*, list->item(0)));
        } else if (meanwhile == u"double-click") {
            QMetaObject::invokeMethod(list, "itemDoubleClicked", Q_ARG(QListWidgetItem*, list->item(0)));
        } else if (meanwhile == u"remove") {
            ClickLink(QStringLiteral("lblLinkGroupRemove"));
        } else if (!once) {
            once = true;
            if (meanwhile == u"close") {
                frmCadAposta->FrameTop1->btnCloseForm->click();
            } else {
                LogOut();
                if (meanwhile == u"Beto")
                    LogIn(kBeto);
            }
        }
    });
    meanwhileTimer.start();
    // Returns when the store is done; the timer stops right after.
    Click(QStringLiteral("btnInserirNovo"));
    meanwhileTimer.stop();
    QVERIFY(turns > 0);
    QVERIFY(frozen);
    // Enabled again once the store is done.
    QVERIFY(frmCadAposta->ClientArea()->isEnabled());

    // The store ended as if alone; what came meanwhile took effect after it, or not at all.
    QCOMPARE(Rows(Groups()), groups);
    if (groups.isEmpty()) {
        QVERIFY(Memo()->toPlainText().isEmpty());
        QVERIFY(Rows(Bets()).isEmpty());
    }
    if (meanwhile == u"Beto")
        QVERIFY(Memo()->toPlainText().isEmpty());
    QVERIFY(FAnswers->Messages.isEmpty());
    // The file holds both of Ana's groups, whole.
    TBetStore stored(UserPath(kAna), kAna);
    QCOMPARE(stored.Groups(), QStringList({"A", "B"}));
    QCOMPARE(stored.Bets(QStringLiteral("A")), QStringList({"01;02;03;04;05;06", "07;08;09;10;11;12"}));
    // B holds all 60 lines.
    QCOMPARE(stored.Bets(QStringLiteral("B")).size(), bets.size());
}

void TestBetScreen::loadBetFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    // The name is cut at the first dot, so "minhas apostas.2014.txt" gives "minhas apostas". CR LF
    // line ends become plain newlines and the last one is dropped.
    QTest::newRow("group name cut at the first dot")
        << "minhas apostas.2014.txt" << QByteArray("01;02;03;04;05;06\r\n10;20;30;40;50;60\r\n")
        << "01;02;03;04;05;06\n10;20;30;40;50;60"
        << "minhas apostas";
    QTest::newRow("UTF-8") << "jogos.txt" << QByteArray("sorte de S\xc3\xa3o Jo\xc3\xa3o\n01;02;03;04;05;06")
                           << QString::fromUtf8("sorte de São João\n01;02;03;04;05;06") << "jogos";
    // These bytes are not valid UTF-8 and are read as Windows-1252 to give the same text. The
    // trailing newline is dropped, and the name keeps the "ã" from the file's name.
    QTest::newRow("Windows-1252") << "Jo\xc3\xa3o.export" << QByteArray("sorte de S\xe3o Jo\xe3o\n")
                                  << QString::fromUtf8("sorte de São João") << QString::fromUtf8("João");
    // With no dot, the whole file name is the group name.
    QTest::newRow("no dot") << "semponto" << QByteArray("01;02;03;04;05;06") << "01;02;03;04;05;06"
                            << "semponto";
}

void TestBetScreen::loadBetFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, name);
    STEP(Ready());
    const QString path = FShell->Folder.filePath(file);
    STEP(WriteAll(path, bytes));
    // Text that must be replaced, not added to.
    Memo()->setPlainText(QStringLiteral("será trocado"));
    FAnswers->PathAnswers = {path};
    Click(QStringLiteral("btnCarregaJogosNovo"));
    QCOMPARE(FAnswers->PathQuestions, QStringList{"open|Abrir arquivo com jogos em linha|Arquivo texto "
                                                  "(*.txt);;Arquivo Export (*.export)"});
    QCOMPARE(Memo()->toPlainText(), text);
    QCOMPARE(Name()->currentText(), name);
    // Cancelled: nothing changes.
    Click(QStringLiteral("btnCarregaJogosNovo"));
    QCOMPARE(Memo()->toPlainText(), text);
    QVERIFY(FAnswers->Messages.isEmpty());
}

void TestBetScreen::exportFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("file"); // in the user folder; empty: no file is written
    QTest::addColumn<QByteArray>("bytes");

    // UTF-8 with CR LF after every line, the last included.
    QTest::newRow("written as UTF-8 with CR LF")
        << QString::fromUtf8("Sorte de São João") << "Salvo na sua pasta de arquivos Obrix."
        << QString::fromUtf8("Sorte de São João.export") << QByteArray("01;02;03;04;05;06\r\nlinha com \xc3\xa7\r\n");
    // An empty name writes no file and asks for a name.
    QTest::newRow("no name") << ""
                             << "Escreva um nome para o arquivo."
                             << "" << QByteArray();
    // A name with "/" is refused, so nothing can be written outside the user folder.
    QTest::newRow("never outside the user folder")
        << "../fora" << QString::fromUtf8("O nome do grupo não pode conter o caractere \"/\".") << "" << QByteArray();
}

void TestBetScreen::exportFile()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    STEP(Ready());
    Memo()->setPlainText(QString::fromUtf8("01;02;03;04;05;06\nlinha com ç"));
    Name()->setEditText(name);
    Click(QStringLiteral("btnSalvar"));
    QCOMPARE(FAnswers->Messages, QStringList{message});
    QStringList written = QDir(UserPath(kAna)).entryList({"*.export"}, QDir::Files);
    // The parent folder is listed too, so a file that escaped the user folder would show up here.
    written += QDir(UserPath(kAna) + QStringLiteral("..")).entryList({"*.export"}, QDir::Files);
    QCOMPARE(written, file.isEmpty() ? QStringList() : QStringList{file});
    if (!file.isEmpty())
        QCOMPARE(ReadAll(UserPath(kAna, file)), bytes);
    // The text box is kept for more work.
    QCOMPARE(Memo()->toPlainText(), QString::fromUtf8("01;02;03;04;05;06\nlinha com ç"));
}

void TestBetScreen::writeFailureKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("action"); // "store", "export" or "marks"
    QTest::addColumn<QString>("file");
    // Storing and saving marks both name Apostas.inx in the message, while exporting names the new
    // export file.
    QTest::newRow("storing a group") << "store"
                                     << "Apostas.inx";
    QTest::newRow("saving the marks") << "marks"
                                      << "Apostas.inx";
    QTest::newRow("exporting") << "export"
                               << "Novo.export";
}

void TestBetScreen::writeFailureKeepsWhatWasTyped()
{
    REQUIRE_FILE_MODES();
    QFETCH(QString, action);
    QFETCH(QString, file);
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("A"), {"01;02;03;04;05;06"}));
    Groups()->item(0)->setCheckState(Qt::Checked);
    const QByteArray before = ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx")));
    Memo()->setPlainText(QStringLiteral("07;08;09;10;11;12"));
    Name()->setEditText(QStringLiteral("Novo"));
    // 0500 takes away the owner's write permission on the user folder.
    QVERIFY(SetMode(UserPath(kAna), 0500));
    if (action == u"store")
        Click(QStringLiteral("btnInserirNovo"));
    else if (action == u"export")
        Click(QStringLiteral("btnSalvar"));
    else
        ClickLink(QStringLiteral("lbl14"));
    // Restored right after the action, before any check can end the test with the folder
    // unwritable.
    QVERIFY(SetMode(UserPath(kAna), 0700));
    QCOMPARE(FAnswers->Messages.size(), 1);
    const QString shown = FAnswers->Messages.first();
    QVERIFY2(shown.startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(UserPath(kAna, file))),
             qPrintable(shown));
    // Logged with the same reason.
    QVERIFY2(FShell->ProgramText(QStringLiteral("Log.log")).contains(shown), qPrintable(shown));
    QCOMPARE(ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx"))), before);
    // Nothing typed is lost; the marks on screen stay.
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("07;08;09;10;11;12"));
    QCOMPARE(Name()->currentText(), QStringLiteral("Novo"));
    // The mark on A stays on screen although it was not saved.
    QCOMPARE(Checked(Groups()), QStringList{"A"});
    QVERIFY(!QFile::exists(UserPath(kAna, QStringLiteral("Novo.export"))));
}

void TestBetScreen::removalThatFailsKeepsWhatTheFileHolds_data()
{
    QTest::addColumn<bool>("groupList"); // true: the group list, false: the bet list
    QTest::addColumn<bool>("byKey");     // Delete, else the link "Remover" and "Sim"
    // The four rows cover the Delete key and the link with Sim, on each list.
    QTest::newRow("group, Delete key") << true << true;
    QTest::newRow("marked groups") << true << false;
    QTest::newRow("bet, Delete key") << false << true;
    QTest::newRow("marked bets") << false << false;
}

void TestBetScreen::removalThatFailsKeepsWhatTheFileHolds()
{
    REQUIRE_FILE_MODES();
    QFETCH(bool, groupList);
    QFETCH(bool, byKey);
    STEP(Ready());
    const QStringList bets = {"01;02;03;04;05;06", "07;08;09;10;11;12", "13;14;15;16;17;18"};
    for (const char* group : {"A", "B", "C"})
        STEP(StoreGroup(QString::fromLatin1(group), bets));
    STEP(ClickGroup(QStringLiteral("B")));
    QListWidget* list = groupList ? Groups() : Bets();
    // The same checks and current row as in removal.
    list->item(0)->setCheckState(Qt::Checked);
    list->item(2)->setCheckState(Qt::Checked);
    list->setCurrentRow(1);
    const QStringList shown = Rows(list);
    const QByteArray before = ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx")));
    QVERIFY(SetMode(UserPath(kAna), 0500));
    if (byKey) {
        QTest::keyClick(list, Qt::Key_Delete);
    } else {
        FAnswers->ConfirmAnswers = {true};
        ClickLink(groupList ? QStringLiteral("lblLinkGroupRemove") : QStringLiteral("lblLinkItemRemove"));
        // Only the write failure is left to count.
        FAnswers->Messages.removeFirst(); // the question
    }
    QVERIFY(SetMode(UserPath(kAna), 0700));
    QCOMPARE(FAnswers->Messages.size(), 1);
    QVERIFY2(FAnswers->Messages.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo")),
             qPrintable(FAnswers->Messages.first()));
    QCOMPARE(ReadAll(UserPath(kAna, QStringLiteral("Apostas.inx"))), before);
    // The message says nothing was removed: the lists show what the file holds.
    QCOMPARE(Rows(list), shown);
    STEP(ClickGroup(QStringLiteral("B")));
    QCOMPARE(Rows(Bets()), bets);
    // And the next change that is saved does not remove it after all.
    STEP(StoreGroup(QStringLiteral("D"), {"21;22;23;24;25;26"}));
    frmCadAposta->Inicializa();
    QCOMPARE(Rows(Groups()), QStringList({"A", "B", "C", "D"}));
    STEP(ClickGroup(QStringLiteral("B")));
    QCOMPARE(Rows(Bets()), bets);
}

void TestBetScreen::unreadableFileIsToldAndKept()
{
    STEP(Register(kAna));
    // A folder where the file should be: it can be neither read nor replaced.
    const QString file = UserPath(kAna, QStringLiteral("Apostas.inx"));
    // A directory in place of the file: it can be neither read nor replaced.
    QVERIFY(QDir().mkpath(file));
    STEP(LogIn(kAna));
    STEP(OpenScreen());
    QCOMPARE(FAnswers->Messages.size(), 1);
    const QString told = FAnswers->Messages.takeFirst();
    // Opening the screen reports the read failure with the path, and the log holds the same text.
    QVERIFY2(told.startsWith(QStringLiteral("Não foi possível ler o arquivo \"%1\"").arg(file)), qPrintable(told));
    QVERIFY2(FShell->ProgramText(QStringLiteral("Log.log")).contains(told), qPrintable(told));
    // Storing then fails with the reason, and the group stays typed.
    STEP(StoreGroup(QStringLiteral("A"), {"01;02;03;04;05;06"}));
    QCOMPARE(FAnswers->Messages.size(), 1);
    QVERIFY2(
        FAnswers->Messages.first().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\"").arg(file)),
        qPrintable(FAnswers->Messages.first()));
    QCOMPARE(Memo()->toPlainText(), QStringLiteral("01;02;03;04;05;06"));
    QCOMPARE(Name()->currentText(), QStringLiteral("A"));
    // The failed store left the directory in place.
    QVERIFY(QFileInfo(file).isDir());
}

void TestBetScreen::openingAndClosingLeavesTheFileUntouched()
{
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("A"), {"01;02;03;04;05;06"}));
    FAnswers->Messages.clear();
    QTest::mouseClick(frmCadAposta->FrameTop1->btnCloseForm, Qt::LeftButton);
    const QString file = UserPath(kAna, QStringLiteral("Apostas.inx"));
    const QByteArray bytes = ReadAll(file);
    // An hour ago: a rewrite, even of the same bytes, would move the time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile touched(file);
        // setFileTime needs the file open.
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(before, QFileDevice::FileModificationTime));
    }
    STEP(OpenScreen());
    QCOMPARE(Rows(Groups()), QStringList{"A"});
    ClickGroup(QStringLiteral("A"));
    QCOMPARE(Rows(Bets()), QStringList{"01;02;03;04;05;06"});
    QTest::mouseClick(frmCadAposta->FrameTop1->btnCloseForm, Qt::LeftButton);
    STEP(Restart());
    QCOMPARE(ReadAll(file), bytes);
    // Compared to the second, the precision kept here.
    QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), before.toSecsSinceEpoch());
    QVERIFY(FAnswers->Messages.isEmpty());
}

void TestBetScreen::damagedFileIsToldKeptAndRecovered_data()
{
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<QString>("recovered");
    QTest::addColumn<QStringList>("groups");
    // Cut in B's last bet: A's 3 bets plus B's first 4 give "2 grupos com 7 apostas".
    QTest::newRow("cut in the last bet") << false << "2 grupos com 7 apostas" << QStringList{"A", "B"};
    // Bytes with no group gives "0 grupos com 0 apostas".
    QTest::newRow("garbage") << true << "0 grupos com 0 apostas" << QStringList();
}

void TestBetScreen::damagedFileIsToldKeptAndRecovered()
{
    QFETCH(bool, garbage);
    QFETCH(QString, recovered);
    QFETCH(QStringList, groups);
    STEP(Ready());
    STEP(StoreGroup(QStringLiteral("A"), {"01;02;03;04;05;06", "01;02;03;04;05;07", "01;02;03;04;05;08"}));
    STEP(StoreGroup(QStringLiteral("B"), {"11;12;13;14;15;16", "11;12;13;14;15;17", "11;12;13;14;15;18",
                                          "11;12;13;14;15;19", "11;12;13;14;15;20"}));
    STEP(LogOut());
    const QString file = UserPath(kAna, QStringLiteral("Apostas.inx"));
    QByteArray bytes = ReadAll(file);
    // The cut finds "<Header=B>", then the next "\r\n</Mult>", and ends 3 bytes before it, inside
    // B's last bet.
    if (garbage)
        bytes = QByteArray("\x7f"
                           "ELF\x02\x01\x01 nada aqui \xff\xfe\r\nlixo\r\n");
    else
        bytes.truncate(bytes.indexOf("\r\n</Mult>", bytes.indexOf("<Header=B>")) - 3); // inside B's last bet
    WriteAll(file, bytes);
    FAnswers->Messages.clear();
    // A fixed clock, so the name of the copy, which carries the time, is known in advance. The
    // guard puts the real clock back.
    SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 5)); });
    const auto clock = qScopeGuard([] { SetClock({}); });

    STEP(LogIn(kAna));
    STEP(OpenScreen());
    const QString copy = UserPath(kAna, QStringLiteral("Apostas.inx.danificado-2026-12-13-1205"));
    const QString told = QStringLiteral("O arquivo \"%1\" está danificado. Foi possível recuperar %2; o que não pôde "
                                        "ser lido ficou de fora. Uma cópia do arquivo como estava foi guardada em "
                                        "\"%3\".")
                             .arg(file, recovered, copy);
    QVERIFY(!FAnswers->Messages.isEmpty());
    QCOMPARE(FAnswers->Messages.first(), told);
    QVERIFY(FShell->ProgramText(QStringLiteral("Log.log")).contains(told));
    // The copy holds the damaged bytes as they were.
    QCOMPARE(ReadAll(copy), bytes);
    QCOMPARE(Rows(Groups()), groups);
    if (!garbage) {
        ClickGroup(QStringLiteral("B"));
        QCOMPARE(Rows(Bets()),
                 QStringList({"11;12;13;14;15;16", "11;12;13;14;15;17", "11;12;13;14;15;18", "11;12;13;14;15;19"}));
    }
    // Only read: closing writes nothing over the damaged file.
    QTest::mouseClick(frmCadAposta->FrameTop1->btnCloseForm, Qt::LeftButton);
    // Reading and closing do not write over the damaged file.
    QCOMPARE(ReadAll(file), bytes);

    // A change writes what was recovered; the copy stays as it was.
    STEP(OpenScreen());
    // The first change writes the recovered groups plus C. After the restart no damage is reported
    // and the copy is unchanged.
    STEP(StoreGroup(QStringLiteral("C"), {"21;22;23;24;25;26"}));
    STEP(Restart());
    STEP(LogIn(kAna));
    FAnswers->Messages.clear();
    STEP(OpenScreen());
    QVERIFY(FAnswers->Messages.isEmpty());
    QCOMPARE(Rows(Groups()), groups + QStringList{"C"});
    QCOMPARE(ReadAll(copy), bytes);
}

int main(int argc, char** argv)
{
    // The application object must exist before the test creates any widget.
    TNorvadelApplication app(argc, argv);
    TestBetScreen test;
    return RunShellTests(test, argc, argv);
}

#include "TestBetScreen.moc"
