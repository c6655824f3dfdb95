#include "users/TfrmLogin.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "app/TfrmPrincipal.h"
#include "support/TMyException.h"
#include "users/TLogins.h"
#include "users/UserRules.h"
#include "users/UserScreens.h"
#include "util/Exceptions.h"
#include "util/Globals.h"
#include "util/SafeFile.h"
#include "util/TextUtils.h"

QPointer<TfrmLogin> frmLogin;

namespace {
const QString kLogar = QStringLiteral("Logar");
const QString kSair = QStringLiteral("Sair");
} // namespace

TfrmLogin::TfrmLogin(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setAccessibleName(windowTitle());
    FrameTop1->Titulo->setText(QStringLiteral("Login"));
    // A side bar tab stays for the whole run: no close button.
    FrameTop1->btnCloseForm->hide();
    resize(217, 559);
    Ui::TfrmLogin::setupUi(ClientArea());
    edtLoginSenha->setText(kSenhaPlaceholder);
    // Five rows show, in whatever font the system gives; the list never holds more.
    cxLstBoxListaUltimosUsrs->setMaximumHeight(5 * cxLstBoxListaUltimosUsrs->fontMetrics().height() + 12);

    connect(btnLogar, &QPushButton::clicked, this, &TfrmLogin::btnLogarClick);
    connect(cxLstBoxListaUltimosUsrs, &QListWidget::itemClicked, this, &TfrmLogin::cxLstBoxListaUsuarioClick);
    connect(cxLstBoxListaUsuario, &QListWidget::itemClicked, this, &TfrmLogin::cxLstBoxListaUsuarioClick);
    connect(lblEditarPerfil, &TLinkLabel::clicked, this, &TfrmLogin::lblEditarPerfilClick);
    connect(lblEsqueciSenha, &TLinkLabel::clicked, this, &TfrmLogin::lblEsqueciSenhaClick);
    connect(lblNaoRegistrado, &TLinkLabel::clicked, this, &TfrmLogin::lblNaoRegistradoClick);

    // Creation.
    FCountTentativas = 0;
    Logado = false;
    FLoginsFileName = LoginsFilePath(DataFolder);
    ReloadLogins();
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::ReloadLogins()
{
    FLogins = std::make_unique<TLogins>(FLoginsFileName);
    if (const QString& problem = FLogins->LoadProblem(); !problem.isEmpty()) {
        LogErrorMessage(FLogins->LoadProblemLog());
        Dialogs::Message(this, problem);
    }
    FSection = TLogins::kSection;
    FHeaders = FLogins->Users();
    cxLstBoxListaUsuario->clear();
    cxLstBoxListaUsuario->addItems(FHeaders);
    LoadRecentUsers();
}

void TfrmLogin::LoadRecentUsers()
{
    FUltimos.clear();
    cxLstBoxListaUltimosUsrs->clear();
    FUltimos = TLogins(FLoginsFileName).RecentUsers();
    cxLstBoxListaUltimosUsrs->addItems(FUltimos);
}

void TfrmLogin::SaveRecentUsers()
{
    FUltimos.clear();
    for (int i = 0; i < cxLstBoxListaUltimosUsrs->count(); ++i)
        FUltimos << cxLstBoxListaUltimosUsrs->item(i)->text();
    if (QString error; !TLogins::StoreRecentUsers(FLoginsFileName, FUltimos, &error))
        throw EInOutError(QStringLiteral("Não foi possível gravar a lista de usuários recentes em %1: %2.")
                              .arg(FLoginsFileName, error));
    FLogins = std::make_unique<TLogins>(FLoginsFileName);
}

void TfrmLogin::AddRecentUser(const QString& aName)
{
    try {
        QStringList rows;
        for (int i = 0; i < cxLstBoxListaUltimosUsrs->count(); ++i)
            rows << cxLstBoxListaUltimosUsrs->item(i)->text();
        const bool store = RecentUserPush(rows, aName);
        cxLstBoxListaUltimosUsrs->clear();
        cxLstBoxListaUltimosUsrs->addItems(rows);
        if (store)
            SaveRecentUsers();
    } catch (const std::exception& e) {
        LogErrorMessage(QString::fromUtf8(e.what()));
        LoadRecentUsers();
    }
}

TLogins& TfrmLogin::Logins()
{
    if (!FLogins)
        FLogins = std::make_unique<TLogins>(FLoginsFileName);
    return *FLogins;
}

bool TfrmLogin::LoginOK(const QString& aLogin)
{
    FUsrExist = Logins().HasUser(aLogin);
    if (!FUsrExist)
        return false;
    FAddKey = FirstWord(edtLoginName->text());
    const TLoginResult result = Logins().CheckLogin(aLogin, edtLoginSenha->text(), FAddKey);
    // A registered header that could not be a login name is taken as unknown.
    FUsrExist = result != lrUnknownUser;
    return result == lrOK;
}

void TfrmLogin::btnLogarClick()
{
    if (FLoggedIn) {
        if (TfrmPrincipal* principal = MainWindowOf(this))
            principal->setLogado(false);
        else
            Logado = false;
        Q_EMIT iDoOnLogout(this);
        btnLogar->setText(kLogar);
        FLoggedIn = false;
        return;
    }

    ++FCountTentativas;
    const QString name = edtLoginName->text();
    if (LoginOK(name)) {
        Logado = true;
        LoginName = name;
        if (TfrmPrincipal* principal = MainWindowOf(this))
            principal->setLogado(true);
        lblEditarPerfil->setEnabled(true);
        edtLoginSenha->clear();
        btnLogar->setText(kSair);
        FLoggedIn = true;
        UserFolder = UserFolderPath(DataFolder, name);
        if (QString error; !OwnerOnlyFolder(UserFolder, &error))
            LogErrorMessage(QStringLiteral("Não foi possível criar a pasta do usuário %1: %2.").arg(UserFolder, error));
        Q_EMIT iDoOnLogon(this);
        AddRecentUser(name);
    } else if (!FUsrExist) {
        SideTabOpen(this, QStringLiteral("Registro de usuário"), QString());
    } else if (FCountTentativas < 3) {
        lblEsqueciSenha->setEnabled(true);
    } else if (chkErrar3->isChecked()) {
        SideTabOpen(this, QStringLiteral("Recuperação de senha"), QString());
        FCountTentativas = 0;
        lblEsqueciSenha->setEnabled(false);
    } else {
        lblEsqueciSenha->setEnabled(true);
    }
}

void TfrmLogin::cxLstBoxListaUsuarioClick(QListWidgetItem* aItem)
{
    if (!aItem)
        return;
    const TUserRecord record = Logins().PublicInfo(aItem->text());
    edtLoginName->setText(record.Nome);
    edtLoginEmpresa->setText(record.Empresa);
    edtLoginEMail->setText(record.Email);
    edtLoginSenha->clear();
    edtLoginSenha->setFocus();
}

void TfrmLogin::lblEditarPerfilClick()
{
    SideTabOpen(this, QStringLiteral("Registro de usuário"), kTipoEditar);
}

void TfrmLogin::lblEsqueciSenhaClick()
{
    SideTabOpen(this, QStringLiteral("Recuperação de senha"), QString());
}

void TfrmLogin::lblNaoRegistradoClick()
{
    SideTabOpen(this, QStringLiteral("Registro de usuário"), kTipoRegistro);
}

void TfrmLogin::FormClose()
{
    // Every change of this form is saved when it is made; the copy is only dropped.
    FLogins.reset();
}
