#include "users/TfrmRegLogin.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "app/TextBox.h"
#include "support/TMyException.h"
#include "users/TLogins.h"
#include "users/TfrmLogin.h"
#include "users/UserRules.h"
#include "users/UserScreens.h"
#include "util/Globals.h"

QPointer<TfrmRegLogin> frmRegLogin;

TfrmRegLogin::TfrmRegLogin(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmRegLogin"));
    setWindowTitle(QStringLiteral("Registro de Login"));
    setAccessibleName(windowTitle());
    FrameTop1->Titulo->setText(QStringLiteral("Registro de Login"));
    resize(213, 618);

    // A side bar tab stays for the whole run: no close button.
    FrameTop1->btnCloseForm->hide();
    Ui::TfrmRegLogin::setupUi(ClientArea());

    connect(btnRegistrar, &QPushButton::clicked, this, &TfrmRegLogin::btnRegistrarClick);

    FLoginsFileName = LoginsFilePath(DataFolder);
    FSection = TLogins::kSection;
    // What the login form already holds starts these boxes.
    BoxesStart(FTipo);
}

TfrmRegLogin::~TfrmRegLogin() = default;

void TfrmRegLogin::SetiTipo(const QString& Value)
{
    FTipo = Value;
    Inicializa(Value);
}

void TfrmRegLogin::StartAttempt(const QString& aTipo)
{
    BoxesStart(aTipo);
    SetiTipo(aTipo);
}

void TfrmRegLogin::BoxesStart(const QString& aTipo)
{
    cxrchdtResultados->clear();
    for (QLineEdit* password : {cxtxtdtSenha, cxtxtdtSenhaAgain})
        password->setText(kSenhaPlaceholder);
    cxtxtdtResposta->clear();
    lst1->FirstQuestionCheck();
    if (aTipo == kTipoEditar) {
        const TUserRecord account = Logado ? TLogins(FLoginsFileName).PublicInfo(LoginName) : TUserRecord();
        cxtxtdtNome->setText(Logado ? LoginName : QString());
        cxtxtdtEmpresa->setText(account.Empresa);
        cxtxtdtemail->setText(account.Email);
        return;
    }
    // A new account: whatever the login form was given, for this name or another one.
    cxtxtdtNome->setText(frmLogin ? frmLogin->edtLoginName->text() : QString());
    cxtxtdtEmpresa->setText(frmLogin ? frmLogin->edtLoginEmpresa->text() : QString());
    cxtxtdtemail->setText(frmLogin ? frmLogin->edtLoginEMail->text() : QString());
}

void TfrmRegLogin::Inicializa(const QString& aTipo)
{
    // After a login with an unknown name the box starts with that name, and the user may still
    // correct it: the account written is the one the box names, and never one the file holds.
    cxtxtdtNome->setEnabled(aTipo != kTipoEditar);
    // A profile is always the logged-in user's own: the box shows whose record is written.
    if (aTipo == kTipoEditar && Logado)
        cxtxtdtNome->setText(LoginName);
}

void TfrmRegLogin::Clear()
{
    for (QLineEdit* box : {cxtxtdtNome, cxtxtdtEmpresa, cxtxtdtemail, cxtxtdtSenha, cxtxtdtSenhaAgain, cxtxtdtResposta})
        box->clear();
}

void TfrmRegLogin::FormShow()
{
    Inicializa(FTipo);
}

void TfrmRegLogin::FormClose()
{
    FLogins.reset();
    FUsers.clear();
}

void TfrmRegLogin::AddResult(const QString& aText)
{
    insLog(cxrchdtResultados, aText);
}

void TfrmRegLogin::btnRegistrarClick()
{
    FLogins = std::make_unique<TLogins>(FLoginsFileName);
    FSection = TLogins::kSection;
    FUsers = FLogins->Users();

    TRegistration request;
    request.Tipo = FTipo;
    request.Name = cxtxtdtNome->text();
    request.Empresa = cxtxtdtEmpresa->text();
    request.Email = cxtxtdtemail->text();
    request.Senha = cxtxtdtSenha->text();
    request.SenhaAgain = cxtxtdtSenhaAgain->text();
    request.Pergunta = lst1->FirstCheckedQuestion();
    request.Resposta = cxtxtdtResposta->text();
    request.Logado = Logado;
    request.LoginName = LoginName;

    if (const QString refusal = RegistrationRefusal(request, FUsers); !refusal.isEmpty()) {
        FLogins.reset();
        Dialogs::Message(this, refusal);
        return;
    }
    AddResult(QStringLiteral("Iniciando registro!"));
    if (const QString failure = RegistrationCheckFailure(request); !failure.isEmpty()) {
        AddResult(failure);
        FLogins.reset();
        return;
    }

    const QString name = RegistrationTarget(request);
    FLogins->WriteUser({name, request.Empresa, request.Email, request.Senha, request.Pergunta, request.Resposta});
    QString error;
    const bool saved = FLogins->Save(&error);
    FLogins.reset();
    if (!saved) {
        LogErrorMessage(
            QStringLiteral("Não foi possível gravar o arquivo de usuários %1: %2.").arg(FLoginsFileName, error));
        AddResult(QStringLiteral("Não foi possível gravar o arquivo de usuários. Processo abortado!"));
        return;
    }
    cxrchdtResultados->clear();
    AddResult(QStringLiteral("Processo de registro concluido com exito."));
    SideTabShow(this, QStringLiteral("Login"));
    if (frmLogin)
        frmLogin->ReloadLogins();
}
