#include "users/TfrmRSenha.h"

#include "app/TFrameTop.h"
#include "app/TextBox.h"
#include "users/TLogins.h"
#include "users/TQuestionList.h"
#include "users/UserRules.h"
#include "util/Globals.h"
#include "util/TextUtils.h"

QPointer<TfrmRSenha> frmRSenha;

TfrmRSenha::TfrmRSenha(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmRSenha"));
    setWindowTitle(QStringLiteral("Recuperação de Senha"));
    setAccessibleName(windowTitle());
    FrameTop1->Titulo->setText(QStringLiteral("Recuperação de Senha"));
    resize(214, 605);

    // A side bar tab stays for the whole run: no close button.
    FrameTop1->btnCloseForm->hide();
    Ui::TfrmRSenha::setupUi(ClientArea());
    cxtxtdtSenha->setText(kSenhaPlaceholder);

    connect(btnRecuperar, &QPushButton::clicked, this, &TfrmRSenha::btnRecuperarClick);
    connect(chkMostrarSenha, &QCheckBox::toggled, this, &TfrmRSenha::chkMostrarSenhaPropertiesChange);

    FLoginsFileName = LoginsFilePath(DataFolder);
    FSection = TLogins::kSection;
}

TfrmRSenha::~TfrmRSenha() = default;

void TfrmRSenha::AddResult(const QString& aText)
{
    insLog(cxrchdtResultados, aText);
}

void TfrmRSenha::btnRecuperarClick()
{
    if (!FLogins)
        FLogins = std::make_unique<TLogins>(FLoginsFileName);
    FAddKey = FirstWord(cxtxtdtEmail->text());
    AddResult(QStringLiteral("Iniciando leitura."));
    AddResult(QStringLiteral("Conferência..."));
    QString password;
    if (FLogins->RecoverPassword(cxtxtdtEmail->text(), lst1->CheckedQuestions(), cxtxtdtResposta->text(), password)) {
        cxtxtdtSenha->setText(password);
        cxrchdtResultados->clear();
        AddResult(QStringLiteral("Senha recuperada com sucesso."));
        FLogins.reset();
    } else {
        AddResult(QStringLiteral("Informações inválidas."));
    }
}

void TfrmRSenha::chkMostrarSenhaPropertiesChange()
{
    cxtxtdtSenha->setEchoMode(chkMostrarSenha->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TfrmRSenha::FormClose()
{
    FLogins.reset();
}
