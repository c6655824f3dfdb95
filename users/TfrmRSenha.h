#pragma once

// TfrmRSenha: the "Recuperação de senha" tab of the side bar. It shows a user's password when
// the secret question checked and the answer typed are the ones registered. It only reads
// Logins.inx.
//
// A failed attempt keeps the copy of the file it read for the next attempt; a successful one
// drops it, so the next attempt reads the file again.

#include "app/TfrmBasic.h"
#include "ui_TfrmRSenha.h"

#include <QPointer>

#include <memory>

class TLogins;

// The controls are those of TfrmRSenha.ui, in a scrolling body as on the login tab; cxtxtdtEmail
// is the box of the login name.
class TfrmRSenha : public TfrmBasic, private Ui::TfrmRSenha
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmRSenha::btnRecuperar;
    using Ui::TfrmRSenha::chkMostrarSenha;
    using Ui::TfrmRSenha::cxrchdtResultados;
    using Ui::TfrmRSenha::cxtxtdtEmail;
    using Ui::TfrmRSenha::cxtxtdtResposta;
    using Ui::TfrmRSenha::cxtxtdtSenha;
    using Ui::TfrmRSenha::grpRecuperacao;
    using Ui::TfrmRSenha::grpResultados;
    using Ui::TfrmRSenha::lblEmail;
    using Ui::TfrmRSenha::lblPergunta;
    using Ui::TfrmRSenha::lblResposta;
    using Ui::TfrmRSenha::lblSenha;
    using Ui::TfrmRSenha::lst1;
    using Ui::TfrmRSenha::ScrollBody;
    using Ui::TfrmRSenha::ScrollContent;

    explicit TfrmRSenha(QWidget* aParent = nullptr);
    ~TfrmRSenha() override;

protected:
    void FormClose() override;

private:
    void btnRecuperarClick();
    void chkMostrarSenhaPropertiesChange();
    void AddResult(const QString& aText);

    std::unique_ptr<TLogins> FLogins;
    QString FLoginsFileName;
    QString FSection;
    QString FAddKey;
};

extern QPointer<TfrmRSenha> frmRSenha;
