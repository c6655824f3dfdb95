#pragma once

// TfrmLogin: the "Login" tab of the side bar. It checks a login name and password against
// Logins.inx, keeps the lists of all users and of the five most recent ones, and routes the
// user to registration or password recovery through the side bar.
//
// A successful login sets Logado, LoginName and UserFolder (creating the folder), tells the main
// window (setLogado) and emits iDoOnLogon; the logout, through the same button, emits
// iDoOnLogout. A failed login shows no message: the button keeps "Logar", and the recovery link
// or the registration or recovery tab comes forward.

#include "app/TfrmBasic.h"
#include "ui_TfrmLogin.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class QListWidgetItem;
class TLogins;

// The controls are those of TfrmLogin.ui. As on every side bar tab, they sit in a body that scrolls
// when the side bar is smaller than the form, so that no control is squeezed out of reach, and
// their groups may be narrower than their titles, so that a narrow side bar needs no sideways
// scrolling.
class TfrmLogin : public TfrmBasic, private Ui::TfrmLogin
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmLogin::btnLogar;
    using Ui::TfrmLogin::chkErrar3;
    using Ui::TfrmLogin::cxLstBoxListaUltimosUsrs;
    using Ui::TfrmLogin::cxLstBoxListaUsuario;
    using Ui::TfrmLogin::edtLoginEMail;
    using Ui::TfrmLogin::edtLoginEmpresa;
    using Ui::TfrmLogin::edtLoginName;
    using Ui::TfrmLogin::edtLoginSenha;
    using Ui::TfrmLogin::grpLogon;
    using Ui::TfrmLogin::grpUsuarios;
    using Ui::TfrmLogin::lblEditarPerfil;
    using Ui::TfrmLogin::lblEsqueciSenha;
    using Ui::TfrmLogin::lblLoginEMail;
    using Ui::TfrmLogin::lblLoginEmpresa;
    using Ui::TfrmLogin::lblLoginName;
    using Ui::TfrmLogin::lblLoginSenha;
    using Ui::TfrmLogin::lblNaoRegistrado;
    using Ui::TfrmLogin::ScrollBody;
    using Ui::TfrmLogin::ScrollContent;

    explicit TfrmLogin(QWidget* aParent = nullptr);
    ~TfrmLogin() override;

    // Checks the password box against the stored password of aLogin; also sets whether aLogin is
    // a registered user and the key suffix of the name box.
    bool LoginOK(const QString& aLogin);
    // Re-reads Logins.inx and refills both lists.
    void ReloadLogins();

Q_SIGNALS:
    // After a successful login and after a logout; aSender is this form.
    void iDoOnLogon(QObject* aSender);
    void iDoOnLogout(QObject* aSender);

protected:
    void FormClose() override;

private:
    void btnLogarClick();
    void cxLstBoxListaUsuarioClick(QListWidgetItem* aItem);
    void lblEditarPerfilClick();
    void lblEsqueciSenhaClick();
    void lblNaoRegistradoClick();
    void LoadRecentUsers();
    void SaveRecentUsers();
    void AddRecentUser(const QString& aName);
    // The form's copy of Logins.inx, read again when the form was closed.
    TLogins& Logins();

    int FCountTentativas = 0;
    bool FLoggedIn = false; // the button says "Sair": the next press logs out
    bool FUsrExist = false;
    QString FAddKey;
    QString FSection;
    QStringList FHeaders;
    QStringList FUltimos;
    std::unique_ptr<TLogins> FLogins;
    QString FLoginsFileName;
};

extern QPointer<TfrmLogin> frmLogin;
