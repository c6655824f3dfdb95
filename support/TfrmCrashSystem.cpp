#include "support/TfrmCrashSystem.h"

#include "app/Dialogs.h"
#include "support/TDesktopAlert.h"
#include "support/TMyException.h"
#include "support/TfrmAlertas.h"
#include "support/TfrmCrashConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QProgressDialog>

QPointer<TfrmCrashSystem> frmCrashSystem;

namespace {
const QString kSendFailure = QStringLiteral("Erro ao enviar email.");
const QString kSeparator = QStringLiteral("/----------------------------------------/");
} // namespace

QStringList TfrmCrashSystem::DefaultText()
{
    return {QStringLiteral("Controle de Falhas"),
            QString(),
            QStringLiteral("Ocorreu o seguinte erro no software:"),
            QString(),
            QStringLiteral("Código: x00faB"),
            QStringLiteral("Mensagem: Erro de formatação de caractere."),
            QStringLiteral("Tipo: Geral [] Procedimento [x] herança [] "),
            QString(),
            QStringLiteral("Solução conhecida:"),
            QString(),
            QStringLiteral("Por favor! Escolha as opções disponíveis"),
            QStringLiteral("para o procedimento."),
            QStringLiteral("Obrigado!")};
}

TfrmCrashSystem::TfrmCrashSystem(QWidget* aParent) : TfrmBaseDLG(aParent)
{
    setObjectName(QStringLiteral("frmCrashSystem"));
    setWindowTitle(QStringLiteral("Tratamento de Crash"));

    Ui::TfrmCrashSystem::setupUi(Content());
    FCrashResult->setId(cxGrpCrashResult0, 0);
    FCrashResult->setId(cxGrpCrashResult1, 1);
    FCrashResult->setId(cxGrpCrashResult2, 2);
    MemoText->setPlainText(DefaultText().join(QLatin1Char('\n')));

    connect(cxButton1, &QPushButton::clicked, this, &TfrmCrashSystem::btnFeedBackClick);
    connect(btIgnorar, &QPushButton::clicked, this, &TfrmCrashSystem::btIgnorarClick);
    frmCrashSystem = this;
}

TfrmCrashSystem::~TfrmCrashSystem() = default;

void TfrmCrashSystem::Alert(const QString& aText, std::function<void()> aOnClick)
{
    // Alerts made here belong to the dialog and go with it.
    if (!FAlertas) {
        FAlertas = new TfrmAlertas(this);
        FAlertas->hide();
    }
    TDesktopAlert* alert = FAlertas->CreateAlerta(talWarning);
    alert->setMessageText(aText);
    alert->setOnMessageClick(std::move(aOnClick));
    alert->ShowOver(this);
}

void TfrmCrashSystem::MostraForm()
{
    show();
    if (!frmCrashConfig) {
        frmCrashConfig = new TfrmCrashConfig(parentWidget());
        frmCrashConfig->hide();
    }
    if (frmCrashConfig->chkReutilizaResposta->isChecked()) {
        if (frmCrashConfig->chkAvisoSempre->isChecked())
            Alert(QStringLiteral("Alerta persistente configurado pelo usuário. \r   Suas respostas serão "
                                 "reutilizadas... \r   Para reconfigurar utilize o painel de controle da aplicação."),
                  [this] { Dialogs::Message(this, QStringLiteral("Em construção")); });
        return;
    }
    if (frmCrashConfig->chkAvisoSempre->isChecked())
        Alert(QStringLiteral("Alerta persistente configurado pelo usuário. \r   Se este alerta persistir, contacte o "
                             "suporte... \r   Clicando nesta mensagem."),
              [this] { Dialogs::Message(this, CrashDefaults::SupportPhone); });
    Dialogs::ShowModal(this);
}

bool TfrmCrashSystem::MailSMTP(const QString& aMail, const QString& aHost, const QString& aPort,
                               const QString& aPassword)
{
    bool ok = false;
    const int port = aPort.trimmed().toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535) {
        LogErrorMessage(QStringLiteral("Porta SMTP inválida: '%1' (um número inteiro de 1 a 65535).").arg(aPort));
        return false;
    }
    IdSMTP.Host = aHost.trimmed();
    IdSMTP.Port = quint16(port);
    IdSMTP.Username = aMail.trimmed();
    IdSMTP.Password = aPassword;
    FTo = aMail.trimmed();
    return true;
}

void TfrmCrashSystem::MailMessage(bool aPegarDoForm, const QString& aFrom, const QString& aName,
                                  const QString& aEmpresa, const QString& aCC, const QString& aCCO)
{
    if (aPegarDoForm) {
        if (!frmCrashConfig) {
            frmCrashConfig = new TfrmCrashConfig(parentWidget());
            frmCrashConfig->hide();
        }
        FFrom = frmCrashConfig->edtEMail->text().trimmed();
        FName = frmCrashConfig->edtNome->text();
        FEmpresa = frmCrashConfig->edtEmpresa->text();
        FCC = frmCrashConfig->edtCC->text();
        FCCO = frmCrashConfig->edtCCO->text();
    } else {
        FFrom = aFrom.trimmed();
        FName = aName;
        FEmpresa = aEmpresa;
        FCC = aCC;
        FCCO = aCCO;
    }
}

bool TfrmCrashSystem::FeedBack(const QString& aAssunto, const QString& aTitulo, const QStringList& aMessage,
                               const QString& aTo, const QString& aCC, const QString& aCCO, int aPrioridade,
                               bool aConfirm, const QString& aAnexoUsr)
{
    Q_UNUSED(aTitulo);
    Q_UNUSED(aAnexoUsr);
    TMailMessage message;
    message.FromAddress = FFrom;
    message.FromName = FFrom + QLatin1Char('(') + FName + QStringLiteral("1)");
    message.To = MailAddressList(aTo);
    message.CC = MailAddressList(aCC);
    message.BCC = MailAddressList(aCCO);
    message.Priority = aPrioridade == 0 ? mpHigh : aPrioridade == 2 ? mpLow : mpNormal;
    message.ReadReceipt = aConfirm;
    message.Subject = aAssunto + QStringLiteral("Feed From: ") + FEmpresa;
    message.Body = aMessage;
    // The exchange runs on the event loop of this thread, so the windows keep painting; the
    // progress window says what is going on and lets the user give up the wait.
    QProgressDialog progress(QStringLiteral("Enviando email..."), QStringLiteral("Cancelar"), 0, 0, this);
    progress.setObjectName(QStringLiteral("frmEnvioEmail"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop loop;
    bool ok = false;
    QString error;
    connect(&IdSMTP, &TSmtpClient::Finished, &loop, [&](bool aOk, const QString& aError) {
        ok = aOk;
        error = aError;
        loop.quit();
    });
    connect(&progress, &QProgressDialog::canceled, &IdSMTP, [this] {
        FSendCancelled = true;
        IdSMTP.Abort();
    });
    FSendCancelled = false;
    cxButton1->setEnabled(false);
    btIgnorar->setEnabled(false);
    IdSMTP.Start(message);
    progress.show();
    if (IdSMTP.Running())
        loop.exec();
    if (IdSMTP.Running()) {
        // The program is ending (its quit leaves every event loop): the send is given up.
        FSendCancelled = true;
        IdSMTP.Abort();
    }
    progress.hide();
    cxButton1->setEnabled(true);
    btIgnorar->setEnabled(true);
    if (!ok) {
        LogErrorMessage(QStringLiteral("%1 %2").arg(kSendFailure, error));
        // The user gave up the wait and knows the mail is not sent: no message about it.
        if (!FSendCancelled)
            Dialogs::Message(this, kSendFailure);
        return false;
    }
    Dialogs::Message(this, QStringLiteral("Email enviado com sucesso!"), QStringLiteral("Confirmação"));
    return true;
}

void TfrmCrashSystem::btnFeedBackClick()
{
    // No mail server is started here: the feedback goes out through the configured server only.
    switch (FCrashResult->checkedId()) {
    case 2: {
        if (!frmCrashConfig) {
            frmCrashConfig = new TfrmCrashConfig(parentWidget());
            frmCrashConfig->hide();
        }
        if (!MailSMTP(frmCrashConfig->cxtxtdtusername->text(), frmCrashConfig->cxtxtdtHost->text(),
                      frmCrashConfig->cxtxtdtporta->text(), frmCrashConfig->cxtxtdtsenha->text())) {
            // Nothing was sent: the dialog stays, for another choice or a corrected port.
            Dialogs::Message(this, kSendFailure);
            return;
        }
        MailMessage(true, QString(), QString(), QString(), QString(), QString());
        const QString report = MemoText->toPlainText();
        QStringList lines = report.split(QLatin1Char('\n'));
        lines.prepend(kSeparator);
        lines.prepend(kSeparator);
        lines.prepend(QApplication::applicationName());
        MemoText->setPlainText(lines.join(QLatin1Char('\n')));
        FeedBack(QString(), QString(), lines, FTo, FCC, FCCO, 0, false, QString());
        // Cancelled by the user: the dialog stays, as it was, for another try or another choice.
        if (FSendCancelled) {
            MemoText->setPlainText(report);
            return;
        }
        break;
    }
    case 1:
        if (FFRestart)
            FFRestart();
        break;
    case 0:
        if (FFContinue)
            FFContinue();
        break;
    default:
        break;
    }
    close();
}

void TfrmCrashSystem::btIgnorarClick()
{
    close();
}
