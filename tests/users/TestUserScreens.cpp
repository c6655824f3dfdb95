// The login, registration and recovery screens on the real main window, with temporary program
// and documents folders: what a user sees in the side bar and on the welcome screen, and what
// Logins.inx and the user folders hold afterwards.

#include "app/TDockPanel.h"
#include "app/TFrameTop.h"
#include "app/TLinkLabel.h"
#include "app/TfrmApresentaNorvadel.h"
#include "app/TfrmLeftBar.h"
#include "tests/app/ShellFixture.h"
#include "users/TLogins.h"
#include "users/TQuestionList.h"
#include "users/TfrmLogin.h"
#include "users/TfrmRSenha.h"
#include "users/TfrmRegLogin.h"
#include "users/UserRules.h"
#include "util/Clock.h"
#include "util/Globals.h"
#include "util/TextCodec.h"
#include "tests/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Drives the login, registration and password-recovery forms through the real main window and
// checks what the side bar, the welcome title, the account file and the user folders show
// afterwards. init builds a fixture with temporary folders and opens the window; StopWindow
// followed by StartWindow stands for a restart over the same folders. Helpers find controls by
// object name on the three forms, which are reached through shared pointers rather than members,
// and press buttons or links as a user would. The login name and user folder live outside the
// class, so cleanup clears them between tests.
class TestUserScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void registerLogInLogOutAndSwitchUser();
    void sixthUserPushesTheOldestOutAlsoAfterARestart();
    void loggingInAgainMovesTheNameOnScreenOnly();
    void nameInOtherLetterCaseIsAnUnknownUser();
    void attemptCounter_data();
    void attemptCounter();
    void emptyNameOpensTheRegistration();
    void unknownNamesRegisterOneAfterAnother();
    void pickingAUserFillsTheBoxes();
    void registrationChecksInOrderThenCorrected();
    void registrationRefusesWhatTheFileCannotHold_data();
    void registrationRefusesWhatTheFileCannotHold();
    void registrationNeverRewritesAnotherAccount();
    void profileEditRewritesOnlyTheOwnAccount();
    void registrationReportsAFileItCannotWrite();
    void recovery();
    void damagedFileIsToldAndKept_data();
    void damagedFileIsToldAndKept();

private:
    void StartWindow();
    void StopWindow();
    // Every account file and user folder sits under this constant subfolder of the fixture's
    // documents folder, so tests compare the paths the program builds against it.
    QString DataPath(const QString& aFile) const
    {
        return FShell->Documents() + QStringLiteral("/Obrix/Norvadel/") + aFile;
    }
    // The account file itself; tests read it raw to tell which actions write to it and which leave
    // its bytes untouched.
    QString LoginsPath() const { return DataPath(QStringLiteral("Logins.inx")); }
    QByteArray LoginsBytes() const;
    QString CurrentTab() const;
    void Register(const QString& aName, const QString& aPassword, const QString& aQuestion = QString(),
                  const QString& aAnswer = QStringLiteral("Tubarão"));
    void LogIn(const QString& aName, const QString& aPassword);
    void LogOut();
    QStringList Rows(const char* aList) const;
    template <class T> T* Login(const char* aName) const;
    template <class T> T* Reg(const char* aName) const;
    template <class T> T* Rec(const char* aName) const;
    void ClickLink(const char* aName);
    QStringList ResultLines(QWidget* aForm) const;

    // Owns the fixture; a new one is made per test in init and reset in cleanup, so nothing
    // carries from one test to the next.
    std::unique_ptr<TShell> FShell;
    // The window handed out by the fixture's Start; not owned here, and set to null whenever the
    // window is closed so no check reaches a closed window.
    TfrmPrincipalNorvadel* FWindow = nullptr;
};

void TestUserScreens::init()
{
    // Each test gets a fresh fixture, so it begins with no account file and a newly opened window.
    FShell = std::make_unique<TShell>();
    QVERIFY(FShell->Folder.isValid());
    STEP(StartWindow());
}

void TestUserScreens::cleanup()
{
    // The window pointer is cleared after the fixture goes, since the window came from it.
    FShell.reset();
    FWindow = nullptr;
    // Login sets these and logout keeps them, so without clearing them a test could see the
    // previous test's user.
    LoginName.clear();
    UserFolder.clear();
}

void TestUserScreens::StartWindow()
{
    FWindow = FShell->Start();
    // The side bar stays out while the test works in it.
    FWindow->DockPanelUtils->setAutoHide(false);
    FWindow->DockPanelUtils->show();
    // Waits until the window is on screen so clicks and key presses reach visible controls.
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    // Every lookup through Login needs the login form, so its absence stops the test here.
    QVERIFY(frmLogin);
}

// Closes the window as the user would; StartWindow then is the restart.
void TestUserScreens::StopWindow()
{
    FShell->Close();
    // Cleared so a test that stops the window without restarting it cannot touch the closed one.
    FWindow = nullptr;
}

QByteArray TestUserScreens::LoginsBytes() const
{
    QFile file(LoginsPath());
    // A missing or unreadable file reads as empty bytes, so a test can compare bytes before and
    // after even when no file exists yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestUserScreens::CurrentTab() const
{
    // The side bar's tab text names the screen showing, which tells where a click led.
    const QTabWidget* tabs = FWindow->FLeftBar->pgcUtilities;
    return tabs->tabText(tabs->currentIndex());
}

// Login, Reg and Rec each abort the whole run with qFatal when their form is null or holds no
// child of that type and object name, so a renamed control fails loudly instead of as a null
// dereference.
template <class T> T* TestUserScreens::Login(const char* aName) const
{
    T* control = frmLogin ? frmLogin->findChild<T*>(QString::fromLatin1(aName)) : nullptr;
    if (!control)
        qFatal("no control %s on the login form", aName);
    return control;
}

template <class T> T* TestUserScreens::Reg(const char* aName) const
{
    T* control = frmRegLogin ? frmRegLogin->findChild<T*>(QString::fromLatin1(aName)) : nullptr;
    if (!control)
        qFatal("no control %s on the registration form", aName);
    return control;
}

template <class T> T* TestUserScreens::Rec(const char* aName) const
{
    T* control = frmRSenha ? frmRSenha->findChild<T*>(QString::fromLatin1(aName)) : nullptr;
    if (!control)
        qFatal("no control %s on the recovery form", aName);
    return control;
}

void TestUserScreens::ClickLink(const char* aName)
{
    // The key a keyboard user presses on a link; a disabled link ignores it.
    QTest::keyClick(Login<TLinkLabel>(aName), Qt::Key_Space);
}

// Returns the rows in display order, top first; for the recent-users list that is newest first.
QStringList TestUserScreens::Rows(const char* aList) const
{
    QStringList rows;
    const auto* list = Login<QListWidget>(aList);
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

QStringList TestUserScreens::ResultLines(QWidget* aForm) const
{
    // The results box of either form; its plain text holds one message per line, newest on top.
    const QString text = aForm->findChild<QTextEdit*>(QStringLiteral("cxrchdtResultados"))->toPlainText();
    // Splitting an empty text would give one empty string, so an empty box is returned as an empty
    // list.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Registers through the link "Não sou registrado" and the registration tab.
void TestUserScreens::Register(const QString& aName, const QString& aPassword, const QString& aQuestion,
                               const QString& aAnswer)
{
    STEP(ClickLink("lblNaoRegistrado"));
    QVERIFY(frmRegLogin);
    QCOMPARE(CurrentTab(), QStringLiteral("Registro de usuário"));
    // Company and e-mail are derived from the name so later tests can predict them: a user X gets
    // company "Loja de X" and e-mail "X@exemplo".
    Reg<QLineEdit>("cxtxtdtNome")->setText(aName);
    Reg<QLineEdit>("cxtxtdtEmpresa")->setText(QStringLiteral("Loja de ") + aName);
    Reg<QLineEdit>("cxtxtdtemail")->setText(aName + QStringLiteral("@exemplo"));
    Reg<QLineEdit>("cxtxtdtSenha")->setText(aPassword);
    Reg<QLineEdit>("cxtxtdtSenhaAgain")->setText(aPassword);
    // Without a question the one checked at start stays checked and takes the answer; checking
    // another leaves only that one checked, as the recovery test shows.
    if (!aQuestion.isEmpty()) {
        auto* list = Reg<TQuestionList>("lst1");
        list->findItems(aQuestion, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    }
    Reg<QLineEdit>("cxtxtdtResposta")->setText(aAnswer);
    Reg<QPushButton>("btnRegistrar")->click();
    // A successful registration replaces the results box with one line and returns to the Login
    // tab, where the next helper call expects to be.
    QCOMPARE(ResultLines(frmRegLogin), QStringList{QStringLiteral("Processo de registro concluido com exito.")});
    QCOMPARE(CurrentTab(), QStringLiteral("Login"));
}

void TestUserScreens::LogIn(const QString& aName, const QString& aPassword)
{
    Login<QLineEdit>("edtLoginName")->setText(aName);
    Login<QLineEdit>("edtLoginSenha")->setText(aPassword);
    Login<QPushButton>("btnLogar")->click();
    // The button caption switches to "Sair" only on a successful login, so it is the check that
    // the login worked.
    QCOMPARE(Login<QPushButton>("btnLogar")->text(), QStringLiteral("Sair"));
}

void TestUserScreens::LogOut()
{
    // The same button logs out while someone is logged in; its caption turning back confirms the
    // state.
    Login<QPushButton>("btnLogar")->click();
    QCOMPARE(Login<QPushButton>("btnLogar")->text(), QStringLiteral("Logar"));
}

void TestUserScreens::registerLogInLogOutAndSwitchUser()
{
    // No account file yet, so the first registration creates it.
    QVERIFY(!QFile::exists(LoginsPath()));
    STEP(Register(QStringLiteral("Maria Souza"), QStringLiteral("segredo1"), QStringLiteral("Música favorita"),
                  QStringLiteral("Samba")));
    STEP(Register(QStringLiteral("Pedro"), QStringLiteral("outra")));
    // The all-users list shows accounts in the order they were registered.
    QCOMPARE(Rows("cxLstBoxListaUsuario"), QStringList({"Maria Souza", "Pedro"}));

    // What is stored: the plain keys as typed, the secrets never in plain text.
    const QString stored = DecodeWin1252(LoginsBytes());
    // The name is stored as a header line, a key line and a prefixed value line, each ending in
    // CRLF.
    QVERIFY(stored.contains(QStringLiteral("<Header=Maria Souza>\r\n<Key=Nome>\r\nS|Maria Souza\r\n")));
    QVERIFY(stored.contains(QStringLiteral("S|Loja de Pedro\r\n")));
    // Passwords, answers and questions, including the default question and answer the second
    // registration used, must appear nowhere in the decoded text.
    for (const char* secret : {"segredo1", "Samba", "Música favorita", "outra", "Tubarão", "Filme predileto"})
        QVERIFY2(!stored.contains(QString::fromUtf8(secret)), secret);

    STEP(LogIn(QStringLiteral("Maria Souza"), QStringLiteral("segredo1")));
    QVERIFY(Logado);
    QCOMPARE(LoginName, QStringLiteral("Maria Souza"));
    // The user folder is named after the login name inside the data folder.
    QCOMPARE(UserFolder, DataPath(QStringLiteral("Maria Souza")));
    QCOMPARE(ModeText(UserFolder), QStringLiteral("700")); // the user's bets and results are his own
    QCOMPARE(ModeText(LoginsPath()), QStringLiteral("600"));
    QCOMPARE(frmApresentaNorvadel->FrameTop1->Titulo->text(), QStringLiteral("Bem Vindo - Maria Souza"));
    QVERIFY(Login<QLineEdit>("edtLoginSenha")->text().isEmpty());
    // The edit-profile link is live only while someone is logged in, the registration link only
    // while no one is.
    QVERIFY(Login<TLinkLabel>("lblEditarPerfil")->isEnabled());
    QVERIFY(!Login<TLinkLabel>("lblNaoRegistrado")->isEnabled());
    // The recent list starts with just the first login.
    QCOMPARE(Rows("cxLstBoxListaUltimosUsrs"), QStringList{"Maria Souza"});

    STEP(LogOut());
    QVERIFY(!Logado);
    QCOMPARE(frmApresentaNorvadel->FrameTop1->Titulo->text(), QStringLiteral("Obrix System BR - Apresentação"));
    QVERIFY(!Login<TLinkLabel>("lblEditarPerfil")->isEnabled());
    QVERIFY(Login<TLinkLabel>("lblNaoRegistrado")->isEnabled());
    // Kept after the logout; the registration boxes are emptied.
    QCOMPARE(LoginName, QStringLiteral("Maria Souza"));
    QVERIFY(Reg<QLineEdit>("cxtxtdtEmpresa")->text().isEmpty());

    STEP(LogIn(QStringLiteral("Pedro"), QStringLiteral("outra")));
    QCOMPARE(LoginName, QStringLiteral("Pedro"));
    QCOMPARE(UserFolder, DataPath(QStringLiteral("Pedro")));
    QVERIFY(QDir(UserFolder).exists());
    QCOMPARE(frmApresentaNorvadel->FrameTop1->Titulo->text(), QStringLiteral("Bem Vindo - Pedro"));
    // The newest login goes on top of the recent list, pushing earlier ones down.
    QCOMPARE(Rows("cxLstBoxListaUltimosUsrs"), QStringList({"Pedro", "Maria Souza"}));

    // The accounts survive a restart.
    STEP(LogOut());
    StopWindow();
    STEP(StartWindow());
    // Both accounts are read back from the file after the restart, in registration order.
    QCOMPARE(Rows("cxLstBoxListaUsuario"), QStringList({"Maria Souza", "Pedro"}));
    STEP(LogIn(QStringLiteral("Maria Souza"), QStringLiteral("segredo1")));
}

void TestUserScreens::sixthUserPushesTheOldestOutAlsoAfterARestart()
{
    {
        // Six accounts are written straight into the file inside a block, so the TLogins object is
        // gone before the form reads the file; the fourth field is the password the logins below
        // use.
        TLogins logins(LoginsPath());
        for (int i = 1; i <= 6; ++i)
            logins.WriteUser({QStringLiteral("u%1").arg(i), QStringLiteral("e"), QStringLiteral("m"),
                              QStringLiteral("s"), QStringLiteral("Outro"), QStringLiteral("r")});
        QVERIFY(logins.Save());
    }
    // Makes the open login form read the accounts just written.
    frmLogin->ReloadLogins();
    for (int i = 1; i <= 6; ++i) {
        STEP(LogIn(QStringLiteral("u%1").arg(i), QStringLiteral("s")));
        STEP(LogOut());
    }
    // The recent list keeps five names, newest first: after logins u1 to u6, u1 has dropped off
    // the bottom.
    const QStringList expected{"u6", "u5", "u4", "u3", "u2"};
    QCOMPARE(Rows("cxLstBoxListaUltimosUsrs"), expected);
    StopWindow();
    STEP(StartWindow());
    // The same five come back after a restart, so the limit applies to what is stored, not only to
    // the screen.
    QCOMPARE(Rows("cxLstBoxListaUltimosUsrs"), expected);
}

void TestUserScreens::loggingInAgainMovesTheNameOnScreenOnly()
{
    STEP(Register(QStringLiteral("Ana"), QStringLiteral("a")));
    STEP(Register(QStringLiteral("Bia"), QStringLiteral("b")));
    STEP(LogIn(QStringLiteral("Ana"), QStringLiteral("a")));
    STEP(LogOut());
    STEP(LogIn(QStringLiteral("Bia"), QStringLiteral("b")));
    STEP(LogOut());
    STEP(LogIn(QStringLiteral("Ana"), QStringLiteral("a")));
    STEP(LogOut());
    // On screen the repeat login moves the first user back on top.
    QCOMPARE(Rows("cxLstBoxListaUltimosUsrs"), QStringList({"Ana", "Bia"}));
    StopWindow();
    STEP(StartWindow());
    // After the restart the order is that of each user's first login, newest first: the repeat
    // login of a name already listed moved it on screen without changing the stored order.
    QCOMPARE(Rows("cxLstBoxListaUltimosUsrs"), QStringList({"Bia", "Ana"}));
}

void TestUserScreens::nameInOtherLetterCaseIsAnUnknownUser()
{
    STEP(Register(QStringLiteral("Ana"), QStringLiteral("a")));
    const QByteArray before = LoginsBytes();
    // Login compares names exactly, so an upper-case spelling of a registered name is an unknown
    // user.
    Login<QLineEdit>("edtLoginName")->setText(QStringLiteral("ANA"));
    Login<QLineEdit>("edtLoginSenha")->setText(QStringLiteral("a"));
    Login<QPushButton>("btnLogar")->click();
    QVERIFY(!Logado);
    QCOMPARE(Login<QPushButton>("btnLogar")->text(), QStringLiteral("Logar"));
    // An unknown name opens registration with an empty mode, unlike the link's, and carries the
    // typed name into an enabled name box.
    QCOMPARE(CurrentTab(), QStringLiteral("Registro de usuário"));
    QCOMPARE(frmRegLogin->iTipo(), QString());
    QCOMPARE(Reg<QLineEdit>("cxtxtdtNome")->text(), QStringLiteral("ANA"));
    QVERIFY(Reg<QLineEdit>("cxtxtdtNome")->isEnabled());
    // The failed login writes nothing.
    QCOMPARE(LoginsBytes(), before);
}

void TestUserScreens::attemptCounter_data()
{
    // Runs the same three wrong passwords with the option to open recovery after three failures
    // both on and off.
    QTest::addColumn<bool>("errar3");
    QTest::newRow("Errar 3x recuperar a senha") << true;
    QTest::newRow("without it") << false;
}

void TestUserScreens::attemptCounter()
{
    QFETCH(bool, errar3);
    STEP(Register(QStringLiteral("Ana"), QStringLiteral("certa")));
    Login<QCheckBox>("chkErrar3")->setChecked(errar3);
    // The forgot-password link starts disabled and is enabled by the first wrong password.
    auto* forgot = Login<TLinkLabel>("lblEsqueciSenha");
    QVERIFY(!forgot->isEnabled());
    Login<QLineEdit>("edtLoginName")->setText(QStringLiteral("Ana"));
    // Two failures never leave the Login tab, whatever the option.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Login<QLineEdit>("edtLoginSenha")->setText(QStringLiteral("errada"));
        Login<QPushButton>("btnLogar")->click();
        QVERIFY(forgot->isEnabled());
        QCOMPARE(CurrentTab(), QStringLiteral("Login"));
    }
    Login<QLineEdit>("edtLoginSenha")->setText(QStringLiteral("errada"));
    Login<QPushButton>("btnLogar")->click();
    QVERIFY(!Logado);
    // The fixture recorded no message box for any of the failures.
    QVERIFY(FShell->Answers->Messages.isEmpty());
    // With the option the third failure docks the recovery tab and disables the link; without it
    // the user stays on Login, recovery is not docked and the link stays enabled.
    if (errar3) {
        QCOMPARE(CurrentTab(), QStringLiteral("Recuperação de senha"));
        QVERIFY(frmRSenha);
        QVERIFY(!forgot->isEnabled());
        // The count starts again: the next wrong password only enables the link.
        Login<QPushButton>("btnLogar")->click();
        QVERIFY(forgot->isEnabled());
    } else {
        QCOMPARE(CurrentTab(), QStringLiteral("Login"));
        QVERIFY(!FWindow->FLeftBar->IsDocked(QStringLiteral("Recuperação de senha")));
        QVERIFY(forgot->isEnabled());
    }
}

void TestUserScreens::emptyNameOpensTheRegistration()
{
    // Pressing the login button with an empty name opens the registration tab with the name box
    // enabled.
    Login<QPushButton>("btnLogar")->click();
    QCOMPARE(CurrentTab(), QStringLiteral("Registro de usuário"));
    QVERIFY(Reg<QLineEdit>("cxtxtdtNome")->isEnabled());
    Reg<QPushButton>("btnRegistrar")->click();
    // The failed press writes two lines, the complaint above the start line, and creates no file.
    QCOMPARE(ResultLines(frmRegLogin),
             QStringList({"Nome não pode ser vazio. Processo abortado!", "Iniciando registro!"}));
    QVERIFY(!QFile::exists(LoginsPath()));
}

// Each login with an unknown name starts the registration afresh for that name, also after another
// user has registered the same way in this run.
void TestUserScreens::unknownNamesRegisterOneAfterAnother()
{
    for (const QString& name : {QStringLiteral("Ana"), QStringLiteral("Bia Lima")}) {
        Login<QLineEdit>("edtLoginName")->setText(name);
        Login<QLineEdit>("edtLoginSenha")->setText(QStringLiteral("qualquer"));
        Login<QPushButton>("btnLogar")->click();
        QCOMPARE(CurrentTab(), QStringLiteral("Registro de usuário"));
        auto* nameBox = Reg<QLineEdit>("cxtxtdtNome");
        QCOMPARE(nameBox->text(), name);
        QVERIFY(nameBox->isEnabled());
        // Nothing of the previous attempt is left: no message, no password, the first question.
        QVERIFY(ResultLines(frmRegLogin).isEmpty());
        // kSenhaPlaceholder is the starting text of both password boxes, put back between
        // registrations.
        QCOMPARE(Reg<QLineEdit>("cxtxtdtSenha")->text(), kSenhaPlaceholder);
        QCOMPARE(Reg<QLineEdit>("cxtxtdtSenhaAgain")->text(), kSenhaPlaceholder);
        QVERIFY(Reg<QLineEdit>("cxtxtdtResposta")->text().isEmpty());
        QCOMPARE(Reg<TQuestionList>("lst1")->CheckedQuestions(), QStringList{"Filme predileto"});

        Reg<QLineEdit>("cxtxtdtEmpresa")->setText(QStringLiteral("Loja de ") + name);
        Reg<QLineEdit>("cxtxtdtemail")->setText(QStringLiteral("contato@exemplo"));
        Reg<QLineEdit>("cxtxtdtSenha")->setText(name + QStringLiteral("!"));
        Reg<QLineEdit>("cxtxtdtSenhaAgain")->setText(name + QStringLiteral("!"));
        Reg<QLineEdit>("cxtxtdtResposta")->setText(QStringLiteral("Tubarão"));
        Reg<QPushButton>("btnRegistrar")->click();
        QCOMPARE(ResultLines(frmRegLogin), QStringList{"Processo de registro concluido com exito."});
        QCOMPARE(CurrentTab(), QStringLiteral("Login"));
    }
    // Neither registration needed a message box.
    QVERIFY(FShell->Answers->Messages.isEmpty());
    QCOMPARE(Rows("cxLstBoxListaUsuario"), QStringList({"Ana", "Bia Lima"}));
    // The second account, registered after the first in the same run, logs in with its own
    // password.
    STEP(LogIn(QStringLiteral("Bia Lima"), QStringLiteral("Bia Lima!")));
}

void TestUserScreens::pickingAUserFillsTheBoxes()
{
    STEP(Register(QStringLiteral("Ana"), QStringLiteral("a")));
    STEP(Register(QStringLiteral("Bia"), QStringLiteral("b")));
    STEP(LogIn(QStringLiteral("Ana"), QStringLiteral("a")));
    STEP(LogOut());
    // A typed password goes in first so the test can see a row click clear it.
    Login<QLineEdit>("edtLoginSenha")->setText(QStringLiteral("digitada"));
    for (const char* listName : {"cxLstBoxListaUsuario", "cxLstBoxListaUltimosUsrs"}) {
        auto* list = Login<QListWidget>(listName);
        // Clicks the last row of each list: in the all-users list that is the second user; the
        // recent list holds only the one user who logged in, so it is that user.
        const int row = list->count() - 1;
        const QString name = list->item(row)->text();
        // The click goes to the row's centre inside the viewport, where item views take mouse
        // input.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(Login<QLineEdit>("edtLoginName")->text(), name);
        // The row click fills company and e-mail from the stored account, which Register derived
        // from the name.
        QCOMPARE(Login<QLineEdit>("edtLoginEmpresa")->text(), QStringLiteral("Loja de ") + name);
        QCOMPARE(Login<QLineEdit>("edtLoginEMail")->text(), name + QStringLiteral("@exemplo"));
        QVERIFY(Login<QLineEdit>("edtLoginSenha")->text().isEmpty());
        // Typed again so the next list's click is also seen clearing it.
        Login<QLineEdit>("edtLoginSenha")->setText(QStringLiteral("digitada"));
    }
}

void TestUserScreens::registrationChecksInOrderThenCorrected()
{
    STEP(ClickLink("lblNaoRegistrado"));
    QCOMPARE(CurrentTab(), QStringLiteral("Registro de usuário"));
    // The link opens registration in the mode "Registro", unlike an unknown-name login, which
    // leaves the mode empty.
    QCOMPARE(frmRegLogin->iTipo(), QStringLiteral("Registro"));
    QVERIFY(Reg<QLineEdit>("cxtxtdtNome")->isEnabled());
    auto* questions = Reg<TQuestionList>("lst1");
    QCOMPARE(questions->FirstCheckedQuestion(), QStringLiteral("Filme predileto"));
    // Unchecking the only checked question leaves none.
    questions->item(0)->setCheckState(Qt::Unchecked);

    // Each press fixes the box the previous one complained about; each failure goes on top.
    struct TStep
    {
        const char* Box;
        const char* Value;
        const char* Message;
    };
    // The checks run in the order name, company, e-mail, password empty, passwords equal,
    // question, answer; the question message appears twice because emptying the password makes the
    // earlier password check fail first.
    const TStep steps[] = {
        {nullptr, nullptr, "Nome não pode ser vazio. Processo abortado!"},
        {"cxtxtdtNome", "Ana Lima", "Empresa não pode ser vazia. Processo abortado!"},
        {"cxtxtdtEmpresa", "Loja", "Email não pode ser vazio. Processo abortado!"},
        // Both password boxes still hold what they start with, so the password checks pass.
        {"cxtxtdtemail", "ana@exemplo", "Não foi selecionada nenhuma pergunta. Processo abortado!"},
        {"cxtxtdtSenha", "", "Senha não pode ser vazia. Processo abortado!"},
        {"cxtxtdtSenha", "s3nh@", "Senha de conferência não é igual a senha digitada. Processo abortado!"},
        {"cxtxtdtSenhaAgain", "s3nh@", "Não foi selecionada nenhuma pergunta. Processo abortado!"},
        {"lst1", "Frase favorita", "Resposta não pode ser vazia! Processo abortado!"},
    };
    QStringList expected;
    for (const TStep& step : steps) {
        // lst1 is the question list, not a line edit, so that step checks the named question
        // instead of typing.
        if (step.Box && QByteArray(step.Box) == "lst1")
            questions->findItems(QString::fromUtf8(step.Value), Qt::MatchExactly).first()->setCheckState(Qt::Checked);
        else if (step.Box)
            Reg<QLineEdit>(step.Box)->setText(QString::fromUtf8(step.Value));
        Reg<QPushButton>("btnRegistrar")->click();
        // Each press adds its start line and then its complaint above it, so after two presses the
        // box holds four lines: second complaint, second start, first complaint, first start.
        expected.prepend(QStringLiteral("Iniciando registro!"));
        expected.prepend(QString::fromUtf8(step.Message));
        QCOMPARE(ResultLines(frmRegLogin), expected);
        // No failed press writes the account file.
        QVERIFY(!QFile::exists(LoginsPath()));
    }
    // Checking the new question left it the only checked one.
    QCOMPARE(questions->CheckedQuestions(), QStringList{"Frase favorita"});
    Reg<QLineEdit>("cxtxtdtResposta")->setText(QStringLiteral("Carpe diem"));
    Reg<QPushButton>("btnRegistrar")->click();
    // Success replaces all earlier lines with the single success line.
    QCOMPARE(ResultLines(frmRegLogin), QStringList{"Processo de registro concluido com exito."});
    QVERIFY(FShell->Answers->Messages.isEmpty());
    QCOMPARE(CurrentTab(), QStringLiteral("Login"));
    QCOMPARE(Rows("cxLstBoxListaUsuario"), QStringList{"Ana Lima"});
    STEP(LogIn(QStringLiteral("Ana Lima"), QStringLiteral("s3nh@")));
}

void TestUserScreens::registrationRefusesWhatTheFileCannotHold_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each row puts one value the file format or the folder layout cannot take into one box; the
    // message names the box and the refused character or name.
    QTest::newRow("name with a separator") << "cxtxtdtNome"
                                           << "../fora"
                                           << "Nome de login não pode conter \"/\". Processo abortado!";
    QTest::newRow("name ..") << "cxtxtdtNome"
                             << ".."
                             << "O nome \"..\" não pode ser usado como nome de login. Processo abortado!";
    QTest::newRow("name None") << "cxtxtdtNome"
                               << "None"
                               << "O nome \"None\" não pode ser usado como nome de login. Processo abortado!";
    QTest::newRow("name with =") << "cxtxtdtNome"
                                 << "a=b"
                                 << "Nome de login não pode conter \"=\". Processo abortado!";
    QTest::newRow("name with <") << "cxtxtdtNome"
                                 << "<Key"
                                 << "Nome de login não pode conter \"<\". Processo abortado!";
    QTest::newRow("company with =") << "cxtxtdtEmpresa"
                                    << "A=B"
                                    << "Empresa não pode conter \"=\". Processo abortado!";
    QTest::newRow("e-mail with |") << "cxtxtdtemail"
                                   << "a|b"
                                   << "Email não pode conter \"|\". Processo abortado!";
    // A character the answer's encoding cannot store is refused before anything is written.
    QTest::newRow("answer the cipher cannot keep")
        << "cxtxtdtResposta" << QString::fromUtf8("Ω")
        << "Resposta contém um caractere que não pode ser gravado. Processo abortado!";
}

void TestUserScreens::registrationRefusesWhatTheFileCannotHold()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, message);
    STEP(ClickLink("lblNaoRegistrado"));
    // Every other required box gets a harmless value, the password boxes keep their placeholder
    // and the first question stays checked, so only the row's box can fail.
    for (const char* name : {"cxtxtdtNome", "cxtxtdtEmpresa", "cxtxtdtemail", "cxtxtdtResposta"})
        Reg<QLineEdit>(name)->setText(QStringLiteral("ok"));
    Reg<QLineEdit>(qPrintable(box))->setText(value);
    Reg<QPushButton>("btnRegistrar")->click();
    QCOMPARE(ResultLines(frmRegLogin), QStringList({message, "Iniciando registro!"}));
    QVERIFY(!QFile::exists(LoginsPath()));
    // DataPath of "../fora" would resolve to a folder named fora beside the data folder, so that
    // folder must not exist.
    QVERIFY(!QDir(FShell->Documents() + QStringLiteral("/Obrix/fora")).exists());
}

void TestUserScreens::registrationNeverRewritesAnotherAccount()
{
    STEP(Register(QStringLiteral("Ana"), QStringLiteral("a")));
    const QByteArray before = LoginsBytes();
    // This refusal comes as a message box recorded by the fixture, not in the results box;
    // takeLast removes each one so the next check sees only its own.
    const QString taken = QStringLiteral("Este nome de usuário já está registrado.");

    // Registration: the same name in any ASCII letter case is taken.
    for (const char* name : {"Ana", "ANA"}) {
        STEP(ClickLink("lblNaoRegistrado"));
        Reg<QLineEdit>("cxtxtdtNome")->setText(QString::fromLatin1(name));
        Reg<QPushButton>("btnRegistrar")->click();
        QCOMPARE(FShell->Answers->Messages.takeLast(), taken);
    }
    // After a login with a name that the file holds in other letter case: refused too.
    Login<QLineEdit>("edtLoginName")->setText(QStringLiteral("aNa"));
    Login<QPushButton>("btnLogar")->click();
    // The unknown-name path leaves the mode empty, a different path from the link's, so it is
    // checked separately.
    QCOMPARE(frmRegLogin->iTipo(), QString());
    Reg<QPushButton>("btnRegistrar")->click();
    QCOMPARE(FShell->Answers->Messages.takeLast(), taken);
    // A profile edit needs a login.
    frmRegLogin->SetiTipo(QStringLiteral("Editar"));
    Reg<QPushButton>("btnRegistrar")->click();
    QCOMPARE(FShell->Answers->Messages.takeLast(), QStringLiteral("Faça o login para editar o seu perfil."));
    // None of the refused attempts touched the file.
    QCOMPARE(LoginsBytes(), before);
}

void TestUserScreens::profileEditRewritesOnlyTheOwnAccount()
{
    STEP(Register(QStringLiteral("Ana"), QStringLiteral("a")));
    STEP(Register(QStringLiteral("Bia"), QStringLiteral("b")));
    STEP(LogIn(QStringLiteral("Ana"), QStringLiteral("a")));
    STEP(ClickLink("lblEditarPerfil"));
    QCOMPARE(CurrentTab(), QStringLiteral("Registro de usuário"));
    // The edit link opens registration in the mode "Editar".
    QCOMPARE(frmRegLogin->iTipo(), QStringLiteral("Editar"));
    auto* name = Reg<QLineEdit>("cxtxtdtNome");
    // The name box is disabled in an edit, yet setText below still changes its text, which shows
    // the write takes the name from the login instead.
    QVERIFY(!name->isEnabled());
    QCOMPARE(name->text(), QStringLiteral("Ana"));
    // The profile shown is Ana's own, not what Bia's registration left in the boxes.
    QCOMPARE(Reg<QLineEdit>("cxtxtdtEmpresa")->text(), QStringLiteral("Loja de Ana"));
    QCOMPARE(Reg<QLineEdit>("cxtxtdtemail")->text(), QStringLiteral("Ana@exemplo"));
    QCOMPARE(Reg<QLineEdit>("cxtxtdtSenha")->text(), kSenhaPlaceholder);
    QVERIFY(ResultLines(frmRegLogin).isEmpty());
    // Whatever the box was given, the record written is the logged-in user's.
    name->setText(QStringLiteral("Bia"));
    Reg<QLineEdit>("cxtxtdtEmpresa")->setText(QStringLiteral("Nova Loja"));
    Reg<QLineEdit>("cxtxtdtSenha")->setText(QStringLiteral("nova"));
    Reg<QLineEdit>("cxtxtdtSenhaAgain")->setText(QStringLiteral("nova"));
    Reg<QLineEdit>("cxtxtdtResposta")->setText(QStringLiteral("Baleia"));
    Reg<QPushButton>("btnRegistrar")->click();
    QCOMPARE(ResultLines(frmRegLogin), QStringList{"Processo de registro concluido com exito."});

    TLogins logins(LoginsPath());
    // Both accounts are still there in their order and only the logged-in one changed.
    QCOMPARE(logins.Users(), QStringList({"Ana", "Bia"}));
    QCOMPARE(logins.PublicInfo(QStringLiteral("Ana")).Empresa, QStringLiteral("Nova Loja"));
    QCOMPARE(logins.PublicInfo(QStringLiteral("Bia")).Empresa, QStringLiteral("Loja de Bia"));
    // The edited account accepts its new password and the other account still its original one.
    QCOMPARE(logins.CheckLogin(QStringLiteral("Ana"), QStringLiteral("nova"), QStringLiteral("Ana")), lrOK);
    QCOMPARE(logins.CheckLogin(QStringLiteral("Bia"), QStringLiteral("b"), QStringLiteral("Bia")), lrOK);
}

void TestUserScreens::registrationReportsAFileItCannotWrite()
{
    // A folder where the account file should be: nothing can be written there.
    QVERIFY(QDir().mkpath(LoginsPath()));
    STEP(ClickLink("lblNaoRegistrado"));
    for (const char* name : {"cxtxtdtNome", "cxtxtdtEmpresa", "cxtxtdtemail", "cxtxtdtResposta"})
        Reg<QLineEdit>(name)->setText(QStringLiteral("ok"));
    Reg<QPushButton>("btnRegistrar")->click();
    QCOMPARE(ResultLines(frmRegLogin),
             QStringList({"Não foi possível gravar o arquivo de usuários. Processo abortado!", "Iniciando registro!"}));
    // A failed write leaves the user on the registration tab with no account listed.
    QCOMPARE(CurrentTab(), QStringLiteral("Registro de usuário"));
    QVERIFY(Rows("cxLstBoxListaUsuario").isEmpty());
    // The log names the file and why it could not be written.
    const QString log = FShell->ProgramText(QStringLiteral("Log.log"));
    QVERIFY2(
        log.contains(QStringLiteral("Não foi possível gravar o arquivo de usuários %1: o arquivo não pôde ser lido")
                         .arg(LoginsPath())),
        qPrintable(log));
    // rmdir succeeds only on an empty folder, so this also shows nothing was written inside it.
    QVERIFY(QDir().rmdir(LoginsPath()));
}

void TestUserScreens::recovery()
{
    // The password holds characters the file format uses as separators, so getting it back intact
    // shows they are stored and read without loss.
    STEP(Register(QStringLiteral("Ana Lima"), QStringLiteral("p=a|ss"), QStringLiteral("Marca de carro favorita"),
                  QStringLiteral("Fusca")));
    const QByteArray before = LoginsBytes();
    Login<QLineEdit>("edtLoginName")->setText(QStringLiteral("Ana Lima"));
    Login<QLineEdit>("edtLoginSenha")->setText(QStringLiteral("esqueci"));
    // One wrong password enables the forgot-password link used next.
    Login<QPushButton>("btnLogar")->click();
    STEP(ClickLink("lblEsqueciSenha"));
    QCOMPARE(CurrentTab(), QStringLiteral("Recuperação de senha"));
    auto* password = Rec<QLineEdit>("cxtxtdtSenha");
    // The recovery password box starts with a placeholder, kept to show that failures reveal
    // nothing.
    const QString placeholder = password->text();
    auto* questions = Rec<TQuestionList>("lst1");
    // The e-mail box takes the login name here.
    Rec<QLineEdit>("cxtxtdtEmail")->setText(QStringLiteral("Ana Lima"));

    // One failed attempt writes these three lines, newest first; the box keeps growing, so two
    // failures show all six.
    const QStringList failed{"Informações inválidas.", "Conferência...", "Iniciando leitura."};
    // The right answer with the wrong question (the first one, checked at start).
    Rec<QLineEdit>("cxtxtdtResposta")->setText(QStringLiteral("Fusca"));
    Rec<QPushButton>("btnRecuperar")->click();
    QCOMPARE(ResultLines(frmRSenha), failed);
    // The right question with the answer in other letter case.
    questions->findItems(QStringLiteral("Marca de carro favorita"), Qt::MatchExactly)
        .first()
        ->setCheckState(Qt::Checked);
    QCOMPARE(questions->CheckedQuestions(), QStringList{"Marca de carro favorita"});
    Rec<QLineEdit>("cxtxtdtResposta")->setText(QStringLiteral("fusca"));
    Rec<QPushButton>("btnRecuperar")->click();
    QCOMPARE(ResultLines(frmRSenha), failed + failed);
    QCOMPARE(password->text(), placeholder);

    Rec<QLineEdit>("cxtxtdtResposta")->setText(QStringLiteral("Fusca"));
    Rec<QPushButton>("btnRecuperar")->click();
    QCOMPARE(ResultLines(frmRSenha), QStringList{"Senha recuperada com sucesso."});
    // Success replaces the lines and shows the stored password, hidden until the show-password box
    // is checked.
    QCOMPARE(password->text(), QStringLiteral("p=a|ss"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    Rec<QCheckBox>("chkMostrarSenha")->setChecked(true);
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    Rec<QCheckBox>("chkMostrarSenha")->setChecked(false);
    QCOMPARE(password->echoMode(), QLineEdit::Password);

    // An unknown name with an empty answer fails; the password shown stays.
    Rec<QLineEdit>("cxtxtdtEmail")->setText(QStringLiteral("Ninguém"));
    Rec<QLineEdit>("cxtxtdtResposta")->clear();
    Rec<QPushButton>("btnRecuperar")->click();
    QCOMPARE(ResultLines(frmRSenha).first(), QStringLiteral("Informações inválidas."));
    QCOMPARE(password->text(), QStringLiteral("p=a|ss"));

    // Closing first means anything written at exit is in the bytes too; recovery must leave the
    // file as it was.
    StopWindow();
    QCOMPARE(LoginsBytes(), before);
}

// Generates main, which runs the private slots in their declared order; the two definitions below
// it still count because the class declares them.
QTEST_MAIN(TestUserScreens)
void TestUserScreens::damagedFileIsToldAndKept_data()
{
    // A file cut inside the last value keeps the accounts that parse, two here; bytes that are no
    // account file at all keep none.
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<QString>("recovered");
    QTest::addColumn<QStringList>("users");
    QTest::newRow("cut in the last account") << false << "2 usuários" << QStringList{"u1", "u2"};
    QTest::newRow("garbage") << true << "0 usuários" << QStringList();
}

void TestUserScreens::damagedFileIsToldAndKept()
{
    QFETCH(bool, garbage);
    QFETCH(QString, recovered);
    QFETCH(QStringList, users);
    {
        // Two valid accounts are written and saved first, so the damage below starts from a file
        // the program can read.
        TLogins logins(LoginsPath());
        for (int i = 1; i <= 2; ++i)
            logins.WriteUser({QStringLiteral("u%1").arg(i), QStringLiteral("e"), QStringLiteral("m"),
                              QStringLiteral("s"), QStringLiteral("Outro"), QStringLiteral("r")});
        QVERIFY(logins.Save());
    }
    // The window is closed before the file is damaged, so the running program cannot overwrite the
    // damage.
    StopWindow();
    QByteArray bytes = LoginsBytes();
    // The truncation point lies four bytes before the final closing key line, which cuts into the
    // last stored value rather than between records.
    if (garbage)
        bytes = QByteArray("PK\x03\x04 isto n\xe3o \xe9 um arquivo de usu\xe1rios\r\n<<<>>>\r\n");
    else
        bytes.truncate(bytes.lastIndexOf("\r\n</Key>") - 4); // inside u2's last value
    WriteAll(LoginsPath(), bytes);
    // A preset clock makes the name of the saved copy predictable; the guard restores the real
    // clock even when a check fails and returns early.
    SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(12, 5)); });
    const auto clock = qScopeGuard([] { SetClock({}); });
    // Cleared so only the message raised by the next start is compared.
    FShell->Answers->Messages.clear();

    STEP(StartWindow());
    // The copy is the file name plus a suffix built from the preset clock's date and time.
    const QString copy = LoginsPath() + QStringLiteral(".danificado-2026-12-13-1205");
    const QString told = QStringLiteral("O arquivo \"%1\" está danificado. Foi possível recuperar %2; o que não pôde "
                                        "ser lido ficou de fora. Uma cópia do arquivo como estava foi guardada em "
                                        "\"%3\".")
                             .arg(LoginsPath(), recovered, copy);
    // Exactly one message, naming the file, the count recovered and the copy; the same text also
    // goes to the log.
    QCOMPARE(FShell->Answers->Messages, QStringList{told});
    QVERIFY(FShell->ProgramText(QStringLiteral("Log.log")).contains(told));
    // The copy holds the damaged bytes unchanged.
    QCOMPARE(ReadAll(copy), bytes);
    QCOMPARE(Rows("cxLstBoxListaUsuario"), users);
    StopWindow();
    QCOMPARE(LoginsBytes(), bytes); // only read
    if (!garbage) {
        // Logging in writes the recent list into what was recovered; the copy stays.
        STEP(StartWindow());
        STEP(LogIn(QStringLiteral("u2"), QStringLiteral("s")));
        QVERIFY(LoginsBytes() != bytes);
        QCOMPARE(ReadAll(copy), bytes);
        StopWindow();
        FShell->Answers->Messages.clear();
        STEP(StartWindow());
        // No damage message on this start: the file rewritten by the login reads cleanly, and the
        // recovered accounts are still listed.
        QVERIFY(FShell->Answers->Messages.isEmpty());
        QCOMPARE(Rows("cxLstBoxListaUsuario"), users);
    }
}

#include "TestUserScreens.moc"
