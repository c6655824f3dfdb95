#pragma once

// TfrmRegLogin: the "Registro de usuário" tab of the side bar. In mode "Registro" it creates a
// new account; in mode "Editar" it rewrites the logged-in user's account, whose name it shows
// locked; in any other mode (after a login with an unknown name) it creates the account named
// in the name box, never one the file already holds.
//
// Every request of the tab starts a new attempt (StartAttempt), so that nothing one user typed
// or was told is left for the next. Each press of "Registrar" reads Logins.inx afresh, runs the
// checks in order and reports the first failure at the top of the results box; the file changes
// only when every check passes.

#include "app/TfrmBasic.h"
#include "ui_TfrmRegLogin.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class TLogins;

// The controls are those of TfrmRegLogin.ui, in a scrolling body as on the login tab.
class TfrmRegLogin : public TfrmBasic, private Ui::TfrmRegLogin
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmRegLogin::btnRegistrar;
    using Ui::TfrmRegLogin::cxrchdtResultados;
    using Ui::TfrmRegLogin::cxtxtdtemail;
    using Ui::TfrmRegLogin::cxtxtdtEmpresa;
    using Ui::TfrmRegLogin::cxtxtdtNome;
    using Ui::TfrmRegLogin::cxtxtdtResposta;
    using Ui::TfrmRegLogin::cxtxtdtSenha;
    using Ui::TfrmRegLogin::cxtxtdtSenhaAgain;
    using Ui::TfrmRegLogin::grpFormulario;
    using Ui::TfrmRegLogin::grpResultados;
    using Ui::TfrmRegLogin::lblEmail;
    using Ui::TfrmRegLogin::lblEmpresa;
    using Ui::TfrmRegLogin::lblNaoConsigo;
    using Ui::TfrmRegLogin::lblNome;
    using Ui::TfrmRegLogin::lblPergunta;
    using Ui::TfrmRegLogin::lblResposta;
    using Ui::TfrmRegLogin::lblSenha;
    using Ui::TfrmRegLogin::lblSenhaAgain;
    using Ui::TfrmRegLogin::lst1;
    using Ui::TfrmRegLogin::ScrollBody;
    using Ui::TfrmRegLogin::ScrollContent;

    explicit TfrmRegLogin(QWidget* aParent = nullptr);
    ~TfrmRegLogin() override;

    const QString& iTipo() const { return FTipo; }
    // Stores the mode and applies it (Inicializa).
    void SetiTipo(const QString& Value);
    // The side bar's request of the tab in mode aTipo: the form starts as it was created, the
    // results box empty, the password boxes with their placeholder, the first question checked,
    // the answer empty. A registration takes name, company and e-mail from the login form; a
    // profile edit shows what the logged-in user's account holds.
    void StartAttempt(const QString& aTipo);
    // The name box is locked in mode "Editar" only, where it shows the logged-in user's name.
    void Inicializa(const QString& aTipo);
    // Empties the name, company, e-mail, both password and answer boxes.
    void Clear();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void btnRegistrarClick();
    void AddResult(const QString& aText);
    // The boxes as a new attempt in mode aTipo finds them (see StartAttempt).
    void BoxesStart(const QString& aTipo);

    QString FTipo;
    std::unique_ptr<TLogins> FLogins;
    QString FLoginsFileName;
    QString FSection;
    QStringList FUsers;
};

extern QPointer<TfrmRegLogin> frmRegLogin;
