#pragma once

// TfrmCrashSystem: the dialog shown at start-up when the previous run did not end in order. It
// shows the newest day of the program log and offers "Continuar", "Reiniciar" or "Feedback";
// OK with "Feedback" mails the log to the address of the crash settings (TfrmCrashConfig).

#include "app/TfrmBaseDLG.h"
#include "support/TSmtpClient.h"
#include "ui_TfrmCrashSystem.h"

#include <QPointer>

#include <functional>

class TfrmAlertas;

// The controls are those of TfrmCrashSystem.ui; FCrashResult gives the choices the ids 0
// "Continuar", 1 "Reiniciar" and 2 "Feedback".
class TfrmCrashSystem : public TfrmBaseDLG, private Ui::TfrmCrashSystem
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmCrashSystem::btIgnorar;
    using Ui::TfrmCrashSystem::cxButton1;
    using Ui::TfrmCrashSystem::cxGrpCrashResult;
    using Ui::TfrmCrashSystem::cxGrpCrashResult0;
    using Ui::TfrmCrashSystem::cxGrpCrashResult1;
    using Ui::TfrmCrashSystem::cxGrpCrashResult2;
    using Ui::TfrmCrashSystem::FCrashResult;
    using Ui::TfrmCrashSystem::MemoText;

    explicit TfrmCrashSystem(QWidget* aParent = nullptr);
    ~TfrmCrashSystem() override;

    // Shows the dialog. With "Reutilizar minhas respostas" it returns at once (after the alert
    // of "mesmo assim avisar"); otherwise it waits, modal, until OK or "Ignorar" closes it.
    void MostraForm() override;

    // The SMTP server of the next mail; false (and a log line) when aPort is not a whole number
    // from 1 to 65535. aMail is the server's user name and the mail's recipient.
    bool MailSMTP(const QString& aMail, const QString& aHost, const QString& aPort, const QString& aPassword);
    // The sender and copies of the next mail; with aPegarDoForm from the crash settings instead.
    void MailMessage(bool aPegarDoForm, const QString& aFrom, const QString& aName, const QString& aEmpresa,
                     const QString& aCC, const QString& aCCO);
    // Sends the mail: recipients from comma-separated lists, aPrioridade 0 high, 1 normal, 2 low,
    // subject aAssunto + "Feed From: " + company, body aMessage. Tells the user how it went. The
    // send runs while the event loop turns, within IdSMTP.Timeout for the whole exchange, under a
    // progress window ("frmEnvioEmail") whose "Cancelar" gives it up (false, and no message).
    bool FeedBack(const QString& aAssunto, const QString& aTitulo, const QStringList& aMessage, const QString& aTo,
                  const QString& aCC, const QString& aCCO, int aPrioridade, bool aConfirm, const QString& aAnexoUsr);

    TSmtpClient IdSMTP;

    // Called for "Reiniciar" and "Continuar"; this program sets neither.
    std::function<void()> FFRestart;
    std::function<void()> FFContinue;

    // The lines the memo starts with.
    static QStringList DefaultText();

private:
    void btnFeedBackClick();
    void btIgnorarClick();
    void Alert(const QString& aText, std::function<void()> aOnClick);

    TfrmAlertas* FAlertas = nullptr;
    QString FTo;
    QString FFrom;
    QString FName;
    QString FEmpresa;
    QString FCC;
    QString FCCO;
    bool FSendCancelled = false;
};

extern QPointer<TfrmCrashSystem> frmCrashSystem;
