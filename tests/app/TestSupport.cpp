// The support services on the real window: the crash dialog after a run that did not end in
// order, its check-box rules, the feedback mail through a real SMTP server on loopback, the crash
// settings file and the log retention; the connectivity monitor against loopback servers, its
// settings and the close that does not wait for the network.

#include "ShellFixture.h"

#include "app/TNorvadelApplication.h"
#include "app/TWinButton.h"
#include "app/TWinSession.h"
#include "app/TWinSessionManager.h"
#include "support/TAnimatedPicture.h"
#include "support/TDesktopAlert.h"
#include "support/TIndicatorLight.h"
#include "support/TThreadInternet.h"
#include "support/TfrmCrashConfig.h"
#include "support/TfrmCrashSystem.h"
#include "support/TfrmiNetConnection.h"
#include "util/Crypt.h"
#include "util/LogFile.h"
#include "util/VersionInfo.h"
#include "tests/TestFiles.h"
#include "tests/support/SmtpSink.h"
#include "tests/support/StallingSmtpServer.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTcpServer>
#include <QTimer>

#include <sys/stat.h>

// Each test builds its own TShell; only the SMTP sink is shared across the whole class.
class TestSupport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests, so every mail test sends to the same sink.
    void initTestCase();
    void crashDialogShowsNewestLogDay_data();
    void crashDialogShowsNewestLogDay();
    void checkBoxRules_data();
    void checkBoxRules();
    void feedbackMailsTheLog_data();
    void feedbackMailsTheLog();
    void feedbackFailuresAreMessages_data();
    void feedbackFailuresAreMessages();
    void feedbackKeepsTheWindowResponsive_data();
    void feedbackKeepsTheWindowResponsive();
    void feedbackCancelKeepsTheDialog();
    void crashSettingsFile();
    void oldSettingsFileGivesBlindCopiesFromCC();
    void crashSettingsOwnerOnly_data();
    void crashSettingsOwnerOnly();
    void acceptInReadOnlyFolderSaysSo();
    void retentionPurgesOldDays_data();
    void retentionPurgesOldDays();
    void controlPanelHasCrashAndConnection();
    void monitorChecks_data();
    void monitorChecks();
    void monitorAcceptThenRestart();
    void closeDoesNotWaitForTheNetwork();
    void monitorDefaultsTakeTheSystemsWord_data();
    void monitorDefaultsTakeTheSystemsWord();
    void destroyingTheWindowDuringACheck();

private:
    // Shared sink that keeps every received mail. Tests take the count before acting and check the
    // growth, since earlier tests' mails are still there.
    TSmtpSink FSink;
};

namespace {
// A crash settings file that flags the previous run as crashed; with it, Start opens the crash
// dialog as a modal form.
const QByteArray kCrashed = "[Crash]\r\nFirst=0\r\nCrashed=1\r\n";
// Separator line that the mail body places twice between the program name and the log.
const QString kSeparator = QStringLiteral("/----------------------------------------/");

// The Dialogs answers, also keeping the title of each message.
class TTitledAnswers : public Dialogs::TScriptedHandler
{
public:
    QStringList Titles;
    // Records the title, then forwards to the base handler so Messages is filled as usual.
    void Message(const QString& aText, const QString& aTitle) override
    {
        Titles.append(aTitle);
        TScriptedHandler::Message(aText, aTitle);
    }
};

// Installs the handler as both the shell's answers and the Dialogs handler, so message boxes reach
// it. It is returned typed so Titles can be read.
std::shared_ptr<TTitledAnswers> TitledAnswers(TShell& aShell)
{
    auto answers = std::make_shared<TTitledAnswers>();
    aShell.Answers = answers;
    Dialogs::SetHandler(answers);
    return answers;
}

// One day block of the log: the date text in brackets on its own CRLF-ended line, followed by the
// entries.
QByteArray LogDay(const QDate& aDate, const QByteArray& aEntries)
{
    return "[" + LogDateText(aDate).toUtf8() + "]\r\n" + aEntries;
}

// QPlainTextEdit returns its lines joined by '\n', so splitting on it gives one entry per memo
// line.
QStringList MemoLines(QWidget* aDialog)
{
    return aDialog->findChild<QPlainTextEdit*>(QStringLiteral("MemoText"))->toPlainText().split(QLatin1Char('\n'));
}

// Only visible alerts count; hidden ones can remain as children of the owner.
QList<TDesktopAlert*> ShownAlerts(QWidget* aOwner)
{
    QList<TDesktopAlert*> shown;
    for (TDesktopAlert* alert : aOwner->findChildren<TDesktopAlert*>())
        if (alert->isVisible())
            shown.append(alert);
    return shown;
}

// Clicks the centre of each label whose text equals the alert's message, which is where the alert
// reacts.
void ClickMessage(TDesktopAlert* aAlert)
{
    for (QLabel* label : aAlert->findChildren<QLabel*>())
        if (label->text() == aAlert->MessageText())
            QTest::mouseClick(aAlert, Qt::LeftButton, {}, label->geometry().center());
}

// Builds frmCrashConfig.ini. aExtraGeral goes at the end of [Geral], and a non-empty aPortText
// replaces the numeric port so that invalid ports can be written.
QByteArray CrashConfig(quint16 aPort, const QByteArray& aExtraGeral = {}, const QByteArray& aPortText = {})
{
    return "[Geral]\r\nUserName=José\r\nEmpresa=Lotérica Sorte\r\nemail=jose@loja.example\r\n"
           "CC=copia@loja.example, outra@loja.example\r\nCCO=oculta@loja.example\r\nAvisaSempre=0\r\n" +
           aExtraGeral + "[SMTP]\r\nHost=127.0.0.1\r\nUsername=erros@norvadel.example\r\nPorta=" +
           (aPortText.isEmpty() ? QByteArray::number(aPort) : aPortText) + "\r\n";
}

} // namespace

void TestSupport::initTestCase()
{
    QVERIFY(FSink.Start());
}

void TestSupport::crashDialogShowsNewestLogDay_data()
{
    QTest::addColumn<bool>("withLog");
    QTest::newRow("with a log") << true;
    QTest::newRow("without a log") << false;
}

void TestSupport::crashDialogShowsNewestLogDay()
{
    QFETCH(bool, withLog);
    TShell shell;
    shell.ProgramFile(QStringLiteral("Crash.ini"), kCrashed);
    if (withLog)
        shell.ProgramFile(
            QStringLiteral("Log.log"),
            LogDay(QDate::currentDate(), "22:10:00-Exception=Ocorreu uma exceção\r\nErro externo.\r\n") +
                LogDay(QDate::currentDate().addDays(-1), "08:00:00-OK=Inicialização de aplicativo\r\n\r\n"));
    QStringList memo, labels, alerts;
    bool feedbackChosen = false, modal = false;
    // Runs while the dialog is modal: it reads its state, then presses "btIgnorar" to end it.
    shell.Answers->ModalAnswer = [&](QWidget* aDialog) {
        memo = MemoLines(aDialog);
        for (const char* name : {"lblProject", "lblVersao", "Titulo"})
            labels.append(aDialog->findChild<QLabel*>(QString::fromLatin1(name))->text());
        feedbackChosen = aDialog->findChild<QRadioButton*>(QStringLiteral("cxGrpCrashResult2"))->isChecked();
        modal = aDialog->isModal();
        for (TDesktopAlert* alert : ShownAlerts(aDialog))
            alerts.append(alert->HeaderText() + QLatin1Char('|') + alert->MessageText());
        QTest::mouseClick(aDialog->findChild<QPushButton*>(QStringLiteral("btIgnorar")), Qt::LeftButton);
    };
    shell.Start();
    // ModalForms records object names, so exactly one modal form, the crash dialog, was shown.
    QCOMPARE(shell.Answers->ModalForms, QStringList{"frmCrashSystem"});
    QVERIFY(!frmCrashSystem); // released once the user is done with it
    if (withLog)
        QCOMPARE(memo, QStringList({"[" + LogDateText(QDate::currentDate()) + "]",
                                    "22:10:00-Exception=Ocorreu uma exceção", "Erro externo."}));
    else
        QCOMPARE(memo, TfrmCrashSystem::DefaultText() << "Log inexistente.");
    QCOMPARE(labels, QStringList({"Norvadel", GetVersionValue(QStringLiteral("FileVersion"), VersionInfo),
                                  "Sistema de tratamento de Crash"}));
    // The feedback option is preselected.
    QVERIFY(feedbackChosen);
    QVERIFY(modal);
    // "mesmo assim avisar" is on by default: the warning came with the dialog.
    QCOMPARE(alerts, QStringList({"Digite seu nome aqui - Alerta vermelho|Alerta persistente configurado pelo "
                                  "usuário. \r   Se este alerta persistir, contacte o suporte... \r   Clicando nesta "
                                  "mensagem."}));
    QVERIFY(shell.Answers->Messages.isEmpty()); // "Ignorar" sends nothing
    shell.Close();
    // After a close in order, the crash flag is reset to 0.
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")), "0");
}

void TestSupport::checkBoxRules_data()
{
    QTest::addColumn<bool>("reuse");
    QTest::addColumn<bool>("warn");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<QString>("alert");   // the alert's message; empty: no alert
    QTest::addColumn<QString>("onClick"); // the message box of a click on the alert
    // Reusing answers skips the modal dialog; warning adds a red alert. A click on the alert
    // answers "Em construção" when reusing and the support phone when asking.
    QTest::newRow("reuse, warn") << true << true << false
                                 << "Alerta persistente configurado pelo usuário. \r   Suas respostas serão "
                                    "reutilizadas... \r   Para reconfigurar utilize o painel de controle da aplicação."
                                 << "Em construção";
    QTest::newRow("reuse, silent") << true << false << false << ""
                                   << "";
    QTest::newRow("ask, warn") << false << true << true
                               << "Alerta persistente configurado pelo usuário. \r   Se este alerta persistir, "
                                  "contacte o suporte... \r   Clicando nesta mensagem."
                               << CrashDefaults::SupportPhone;
    QTest::newRow("ask, silent") << false << false << true << ""
                                 << "";
}

void TestSupport::checkBoxRules()
{
    QFETCH(bool, reuse);
    QFETCH(bool, warn);
    QFETCH(bool, modal);
    QFETCH(QString, alert);
    QFETCH(QString, onClick);
    TShell shell;
    shell.Start();
    // The check boxes are set before the dialog is built and shown, because MostraForm reads them.
    frmCrashConfig->chkReutilizaResposta->setChecked(reuse);
    frmCrashConfig->chkAvisoSempre->setChecked(warn);
    // The dialog lives on the stack and is destroyed at the end of the test, before the shell.
    TfrmCrashSystem dialog(shell.Window.get());
    QStringList shownDuringModal;
    shell.Answers->ModalAnswer = [&](QWidget* aDialog) {
        for (TDesktopAlert* shown : ShownAlerts(aDialog))
            shownDuringModal.append(shown->MessageText());
        // Closing the dialog ends its modal run.
        aDialog->close();
    };
    dialog.MostraForm();
    // The dialog runs modally only when answers are not reused.
    QCOMPARE(shell.Answers->ModalForms.size(), modal ? 1 : 0);
    const QList<TDesktopAlert*> alerts = ShownAlerts(&dialog);
    if (alert.isEmpty()) {
        QVERIFY(alerts.isEmpty());
        QVERIFY(shownDuringModal.isEmpty());
        return;
    }
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts[0]->MessageText(), alert);
    QVERIFY(alerts[0]->HeaderText().endsWith(QStringLiteral(" - Alerta vermelho")));
    // When the dialog runs modally, its alert is already up during that run.
    QCOMPARE(shownDuringModal.size(), modal ? 1 : 0);
    ClickMessage(alerts[0]);
    QCOMPARE(shell.Answers->Messages, QStringList{onClick});
}

void TestSupport::feedbackMailsTheLog_data()
{
    QTest::addColumn<QByteArray>("company");
    // The empty company checks that the subject then carries nothing after its prefix.
    QTest::newRow("company") << QByteArray("Lotérica Sorte");
    QTest::newRow("empty company") << QByteArray();
}

void TestSupport::feedbackMailsTheLog()
{
    QFETCH(QByteArray, company);
    TShell shell;
    const auto answers = TitledAnswers(shell);
    shell.ProgramFile(QStringLiteral("Crash.ini"), kCrashed);
    QByteArray config = CrashConfig(FSink.Port);
    // Swaps the company value that CrashConfig writes.
    config.replace("Empresa=Lotérica Sorte", "Empresa=" + company);
    shell.ProgramFile(QStringLiteral("frmCrashConfig.ini"), config);
    // The log ends with a blank line after its only day.
    shell.ProgramFile(QStringLiteral("Log.log"),
                      LogDay(QDate::currentDate(), "22:10:00-Exception=Ocorreu uma exceção\r\nDivisão por zero.\r\n") +
                          "\r\n");
    // "cxButton1" sends the feedback mail.
    answers->ModalAnswer = [](QWidget* aDialog) {
        QTest::mouseClick(aDialog->findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
    };
    const qsizetype before = FSink.Messages().size();
    shell.Start();
    QCOMPARE(answers->Messages, QStringList{"Email enviado com sucesso!"});
    QCOMPARE(answers->Titles, QStringList{"Confirmação"});
    // QTRY_COMPARE polls, because the sink receives the mail asynchronously.
    QTRY_COMPARE(FSink.Messages().size(), before + 1);
    const QJsonObject mail = FSink.Messages().last();
    QCOMPARE(mail.value(QStringLiteral("mail_from")).toString(), "jose@loja.example");
    // Envelope recipients, in this order: the SMTP user, both CC addresses and the blind copy.
    QCOMPARE(
        mail.value(QStringLiteral("rcpt_tos")).toArray().toVariantList(),
        QVariantList({"erros@norvadel.example", "copia@loja.example", "outra@loja.example", "oculta@loja.example"}));
    const QJsonObject headers = mail.value(QStringLiteral("headers")).toObject();
    QCOMPARE(headers.value(QStringLiteral("subject")).toString(), "Feed From: " + QString::fromUtf8(company));
    // The display name joins the sender address and the user name, with a trailing 1.
    QCOMPARE(headers.value(QStringLiteral("from")).toString(), "\"jose@loja.example(José1)\" <jose@loja.example>");
    QCOMPARE(headers.value(QStringLiteral("to")).toString(), "erros@norvadel.example");
    // The cc header lists only CC; the blind copy appears in the recipients and nowhere in the
    // headers.
    QCOMPARE(headers.value(QStringLiteral("cc")).toString(), "copia@loja.example, outra@loja.example");
    QCOMPARE(headers.value(QStringLiteral("x-priority")).toString(), "1 (Highest)");
    QString body = mail.value(QStringLiteral("body")).toString();
    // Drops the body's trailing newline, so the split gives no extra empty element.
    body.chop(1);
    // The body is the program name, two separators, then the newest log day.
    QCOMPARE(body.split(QLatin1Char('\n')),
             QStringList({"Norvadel", kSeparator, kSeparator, "[" + LogDateText(QDate::currentDate()) + "]",
                          "22:10:00-Exception=Ocorreu uma exceção", "Divisão por zero.",
                          ""})); // the empty line that closes the log belongs to its only day
}

void TestSupport::feedbackFailuresAreMessages_data()
{
    QTest::addColumn<QByteArray>("config"); // frmCrashConfig.ini; empty: none (the defaults)
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("logged"); // a part of the log line
    // A port with nothing listening, so the connection is refused.
    const quint16 closed = TSmtpSink::FreePort();
    // 70000 is above 65535. Both bad ports are rejected before any send, so the dialog stays open.
    QTest::newRow("port not a number") << CrashConfig(0, {}, "vinte e seis") << true << "Porta SMTP inválida";
    QTest::newRow("port out of range") << CrashConfig(0, {}, "70000") << true << "Porta SMTP inválida";
    QTest::newRow("closed port") << CrashConfig(closed) << false << "sem conexão";
    // Replaces the sender with a display-name form instead of a plain address.
    QTest::newRow("sender not plain") << CrashConfig(FSink.Port).replace("jose@loja.example", "José <jose@loja>")
                                      << false << "endereço de e-mail inválido";
    // Without a settings file the defaults are used, and the send still fails.
    QTest::newRow("defaults") << QByteArray() << false << "Erro ao enviar email.";
}

void TestSupport::feedbackFailuresAreMessages()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, staysOpen);
    QFETCH(QString, logged);
    TShell shell;
    shell.ProgramFile(QStringLiteral("Crash.ini"), kCrashed);
    if (!config.isEmpty())
        shell.ProgramFile(QStringLiteral("frmCrashConfig.ini"), config);
    bool openAfterOK = false;
    QStringList memoAfterOK;
    // The OK click is handled before the checks, so visibility afterwards tells whether a send was
    // tried.
    shell.Answers->ModalAnswer = [&](QWidget* aDialog) {
        QTest::mouseClick(aDialog->findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
        openAfterOK = aDialog->isVisible();
        memoAfterOK = MemoLines(aDialog);
        if (openAfterOK) // still usable: another choice closes it
            QTest::mouseClick(aDialog->findChild<QPushButton*>(QStringLiteral("btIgnorar")), Qt::LeftButton);
    };
    const qsizetype before = FSink.Messages().size();
    shell.Start();
    // Each failure shows the same message box; the detail goes only to the log.
    QCOMPARE(shell.Answers->Messages, QStringList{"Erro ao enviar email."});
    QCOMPARE(openAfterOK, staysOpen);
    // Nothing was added to the memo before the port was known to be good.
    QCOMPARE(memoAfterOK.value(0) == QStringLiteral("Norvadel"), !staysOpen);
    QVERIFY2(shell.ProgramText(QStringLiteral("Log.log")).contains(logged),
             qPrintable(shell.ProgramText(QStringLiteral("Log.log"))));
    // The sink received nothing in any row.
    QCOMPARE(FSink.Messages().size(), before);
}

void TestSupport::feedbackKeepsTheWindowResponsive_data()
{
    QTest::addColumn<int>("server"); // a TStallingSmtpServer::TMode
    // Silent never sends a greeting; EndlessGreeting keeps one going without end.
    QTest::newRow("silent server") << int(TStallingSmtpServer::Silent);
    QTest::newRow("endless greeting") << int(TStallingSmtpServer::EndlessGreeting);
}

void TestSupport::feedbackKeepsTheWindowResponsive()
{
    QFETCH(int, server);
    TStallingSmtpServer stalling{TStallingSmtpServer::TMode(server)};
    QVERIFY(stalling.Port != 0);
    TShell shell;
    shell.ProgramFile(QStringLiteral("Crash.ini"), kCrashed);
    shell.ProgramFile(QStringLiteral("frmCrashConfig.ini"), CrashConfig(stalling.Port));
    int ticks = 0;
    bool progressShown = false;
    qint64 elapsed = -1;
    shell.Answers->ModalAnswer = [&](QWidget* aDialog) {
        auto* dialog = qobject_cast<TfrmCrashSystem*>(aDialog);
        QVERIFY(dialog);
        // 600 ms bounds the wait. The elapsed time must land in [550, 2500), the lower end leaving
        // room for timer slack.
        dialog->IdSMTP.Timeout = 600;
        // Counts the turns of the event loop during the send and looks for the progress window.
        QTimer ticker;
        // Fires only if events are still processed while the send runs.
        connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            const auto* progress = dialog->findChild<QProgressDialog*>(QStringLiteral("frmEnvioEmail"));
            progressShown = progressShown || (progress && progress->isVisible());
        });
        // At 20 ms per tick, about 27 ticks fit in 550 ms; 10 or more proves the window kept
        // processing events.
        ticker.start(20);
        QElapsedTimer timer;
        timer.start();
        // mouseClick returns only once the click's handling ends, so elapsed covers the whole
        // send.
        QTest::mouseClick(dialog->cxButton1, Qt::LeftButton);
        elapsed = timer.elapsed();
    };
    shell.Start();
    QCOMPARE(shell.Answers->Messages, QStringList{"Erro ao enviar email."});
    QVERIFY2(elapsed >= 550 && elapsed < 2500, qPrintable(QString::number(elapsed)));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(progressShown);
    const QString log = shell.ProgramText(QStringLiteral("Log.log"));
    // The log names the timeout with the value set above.
    QVERIFY2(log.contains(QStringLiteral("Erro ao enviar email. o servidor não respondeu em 600 ms")), qPrintable(log));
}

void TestSupport::feedbackCancelKeepsTheDialog()
{
    TStallingSmtpServer silent(TStallingSmtpServer::Silent);
    TShell shell;
    shell.ProgramFile(QStringLiteral("Crash.ini"), kCrashed);
    shell.ProgramFile(QStringLiteral("frmCrashConfig.ini"), CrashConfig(silent.Port));
    QStringList memoBefore, memoAfter;
    bool openAfterCancel = false, okEnabled = false;
    qint64 elapsed = -1;
    shell.Answers->ModalAnswer = [&](QWidget* aDialog) {
        auto* dialog = qobject_cast<TfrmCrashSystem*>(aDialog);
        QVERIFY(dialog);
        memoBefore = MemoLines(dialog);
        // "Cancelar" on the progress window as soon as it shows.
        QTimer user;
        connect(&user, &QTimer::timeout, [&] {
            auto* progress = dialog->findChild<QProgressDialog*>(QStringLiteral("frmEnvioEmail"));
            // The first push button found in the progress dialog is taken as its cancel button.
            if (progress && progress->isVisible())
                if (auto* cancel = progress->findChild<QPushButton*>())
                    QTest::mouseClick(cancel, Qt::LeftButton);
        });
        user.start(50);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(dialog->cxButton1, Qt::LeftButton);
        elapsed = timer.elapsed();
        // Stopped before the dialog is touched again, so it cannot click anything later.
        user.stop();
        openAfterCancel = dialog->isVisible();
        okEnabled = dialog->cxButton1->isEnabled();
        memoAfter = MemoLines(dialog);
        // "btIgnorar" ends the modal run once the state has been read.
        QTest::mouseClick(dialog->btIgnorar, Qt::LeftButton);
    };
    shell.Start();
    QVERIFY2(elapsed >= 0 && elapsed < 5000, qPrintable(QString::number(elapsed))); // far before the deadline
    QVERIFY(shell.Answers->Messages.isEmpty());                                     // the user knows: no error box
    QVERIFY(openAfterCancel);
    QVERIFY(okEnabled);
    QCOMPARE(memoAfter, memoBefore); // a second OK sends the report once, not twice headed
    QVERIFY(shell.ProgramText(QStringLiteral("Log.log")).contains(QStringLiteral("envio cancelado pelo usuário")));
}

void TestSupport::crashSettingsFile()
{
    TShell shell;
    shell.Start();
    frmCrashConfig->edtCC->setText(QStringLiteral("copia@loja.example"));
    frmCrashConfig->edtCCO->setText(QStringLiteral("oculta@loja.example"));
    // The password must reach the file only in enciphered form.
    frmCrashConfig->cxtxtdtsenha->setText(QStringLiteral("segredo-123"));
    frmCrashConfig->calcTempoArmazenagem->setValue(2.5);
    frmCrashConfig->chkAvisoSempre->setChecked(false);
    QTest::mouseClick(frmCrashConfig->btnAceitar, Qt::LeftButton);
    const QString text = shell.ProgramText(QStringLiteral("frmCrashConfig.ini"));
    QVERIFY2(!text.contains(QStringLiteral("segredo")), qPrintable(text));
    const QString secret =
        shell.IniValue(QStringLiteral("frmCrashConfig.ini"), QStringLiteral("SMTP"), QStringLiteral("Senha"));
    // Passing the stored value through Crypt with the "D" argument gives back the typed password.
    QCOMPARE(Crypt(QStringLiteral("D"), secret, QString()), "segredo-123");
    QCOMPARE(shell.IniValue(QStringLiteral("frmCrashConfig.ini"), QStringLiteral("Geral"), QStringLiteral("CC")),
             "copia@loja.example");
    QCOMPARE(shell.IniValue(QStringLiteral("frmCrashConfig.ini"), QStringLiteral("Geral"), QStringLiteral("CCO")),
             "oculta@loja.example");
    // The retention of 2.5 is written with a decimal comma.
    QCOMPARE(
        shell.IniValue(QStringLiteral("frmCrashConfig.ini"), QStringLiteral("Geral"), QStringLiteral("TempoArmaz")),
        "2,5");
    QCOMPARE(
        shell.IniValue(QStringLiteral("frmCrashConfig.ini"), QStringLiteral("Geral"), QStringLiteral("AvisaSempre")),
        "0");
    // Changed and left without "Aceitar": the close saves it, enciphered as well.
    frmCrashConfig->cxtxtdtsenha->setText(QStringLiteral("outro-segredo"));
    // Closing without "Aceitar" still saves the changed password.
    shell.Close();
    QVERIFY(!shell.ProgramText(QStringLiteral("frmCrashConfig.ini")).contains(QStringLiteral("segredo")));
    // A second start reads back every value saved above.
    shell.Start();
    QCOMPARE(frmCrashConfig->cxtxtdtsenha->text(), "outro-segredo");
    QCOMPARE(frmCrashConfig->edtCC->text(), "copia@loja.example");
    QCOMPARE(frmCrashConfig->edtCCO->text(), "oculta@loja.example");
    QCOMPARE(frmCrashConfig->calcTempoArmazenagem->value(), 2.5);
    QVERIFY(!frmCrashConfig->chkAvisoSempre->isChecked());
}

void TestSupport::oldSettingsFileGivesBlindCopiesFromCC()
{
    TShell shell;
    // An older version kept both fields under CC, and a password that is no cipher text.
    shell.ProgramFile(QStringLiteral("frmCrashConfig.ini"),
                      "[Geral]\r\nCC=velho@loja.example\r\n[SMTP]\r\nSenha=texto-puro\r\n");
    shell.Start();
    QCOMPARE(frmCrashConfig->edtCC->text(), "velho@loja.example");
    // With no CCO key, the blind copy field takes the CC value.
    QCOMPARE(frmCrashConfig->edtCCO->text(), "velho@loja.example");
    // A password that does not decipher falls back to the default, and the log mentions it.
    QCOMPARE(frmCrashConfig->cxtxtdtsenha->text(), CrashDefaults::Password);
    QVERIFY(shell.ProgramText(QStringLiteral("Log.log")).contains(QStringLiteral("A senha SMTP de ")));
    frmCrashConfig->edtCCO->setText(QStringLiteral("nova@loja.example"));
    QTest::mouseClick(frmCrashConfig->btnAceitar, Qt::LeftButton);
    // Saving writes CC unchanged and the new blind copy under its own CCO key.
    QCOMPARE(shell.IniValue(QStringLiteral("frmCrashConfig.ini"), QStringLiteral("Geral"), QStringLiteral("CC")),
             "velho@loja.example");
    QCOMPARE(shell.IniValue(QStringLiteral("frmCrashConfig.ini"), QStringLiteral("Geral"), QStringLiteral("CCO")),
             "nova@loja.example");
}

void TestSupport::crashSettingsOwnerOnly_data()
{
    QTest::addColumn<bool>("older"); // a file of an earlier version, readable by everyone, is there
    QTest::newRow("new file") << false;
    QTest::newRow("file readable by others") << true;
}

void TestSupport::crashSettingsOwnerOnly()
{
    QFETCH(bool, older);
    // Returns the permission bits masked with 07777, or -1 when stat fails.
    const auto mode = [](const QString& aFile) {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(aFile).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    TShell shell;
    const QString settings = shell.Program(QStringLiteral("frmCrashConfig.ini"));
    if (older) {
        shell.ProgramFile(QStringLiteral("frmCrashConfig.ini"), CrashConfig(26));
        // 0644 lets everyone read the file.
        QVERIFY(::chmod(QFile::encodeName(settings).constData(), 0644) == 0);
    }
    shell.Start();
    if (older) // closed before anyone presses anything
        QCOMPARE(mode(settings), 0600);
    frmCrashConfig->cxtxtdtsenha->setText(QStringLiteral("segredo-123"));
    QTest::mouseClick(frmCrashConfig->btnAceitar, Qt::LeftButton);
    // Saving keeps the file owner-only, and so does the close after it.
    QCOMPARE(mode(settings), 0600);
    shell.Close();
    QCOMPARE(mode(settings), 0600);
}

void TestSupport::acceptInReadOnlyFolderSaysSo()
{
    // When file modes are ignored the read-only folder would not fail the saves, so the test stops
    // here instead.
    QVERIFY2(FileModesHold(), "run through ctest, which drops the capabilities that ignore file modes");
    TShell shell;
    shell.Start();
    const QString crashIni = shell.ProgramText(QStringLiteral("frmCrashConfig.ini"));
    // The folder's modes are kept so they can be restored below.
    const QFileDevice::Permissions modes = QFile::permissions(shell.Program());
    // Owner read and execute only, so nothing can be written in the program folder.
    QVERIFY(QFile::setPermissions(shell.Program(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    frmCrashConfig->edtNome->setText(QStringLiteral("Outro nome"));
    QTest::mouseClick(frmCrashConfig->btnAceitar, Qt::LeftButton);
    frmiNetConnection->cxspinInternet->setValue(5);
    QTest::mouseClick(frmiNetConnection->btnBtnAceitar, Qt::LeftButton);
    // Restored before the checks, so a failed check does not leave the folder read-only for the
    // shell's teardown.
    QVERIFY(QFile::setPermissions(shell.Program(), modes));
    // One message per accept: crash settings and connection settings.
    QCOMPARE(shell.Answers->Messages.size(), 2);
    for (const QString& message : shell.Answers->Messages)
        QVERIFY2(message.startsWith(QStringLiteral("Não foi possível gravar as configurações: ")), qPrintable(message));
    // Nothing claims to be saved, the old file is whole, and the interval stays until a save works.
    QVERIFY(!shell.Answers->Messages.contains(QStringLiteral("Gravado!")));
    QCOMPARE(shell.ProgramText(QStringLiteral("frmCrashConfig.ini")), crashIni);
    // 5 minutes would be 300000 ms; the failed save must not apply the interval.
    QVERIFY(frmiNetConnection->tmrInternet->interval() != 5 * 60000);
}

void TestSupport::retentionPurgesOldDays_data()
{
    QTest::addColumn<QByteArray>("retention"); // TempoArmaz; empty: the default of 7 days
    QTest::addColumn<QList<int>>("kept");      // ages in days of the blocks that stay
    // With 7 days, ages 0, 3 and 6 stay while 8 and 20 go. With 2 days only today stays. With 30
    // days all five stay.
    QTest::newRow("default 7 days") << QByteArray() << QList<int>{0, 3, 6};
    QTest::newRow("2 days") << QByteArray("2") << QList<int>{0};
    QTest::newRow("30 days") << QByteArray("30") << QList<int>{0, 3, 6, 8, 20};
}

void TestSupport::retentionPurgesOldDays()
{
    QFETCH(QByteArray, retention);
    QFETCH(QList<int>, kept);
    TShell shell;
    if (!retention.isEmpty())
        shell.ProgramFile(QStringLiteral("frmCrashConfig.ini"), "[Geral]\r\nTempoArmaz=" + retention + "\r\n");
    QByteArray log;
    for (const int age : {0, 3, 6, 8, 20})
        log += LogDay(QDate::currentDate().addDays(-age), "10:00:00-OK=Inicialização de aplicativo\r\n");
    // The log ends with a blank line after its last block.
    shell.ProgramFile(QStringLiteral("Log.log"), log + "\r\n");
    shell.Start();
    QStringList days;
    // Lines are split on CRLF, and day headers are the lines that start with '['.
    for (const QString& line : shell.ProgramText(QStringLiteral("Log.log")).split(QStringLiteral("\r\n")))
        if (line.startsWith(QLatin1Char('[')))
            days.append(line);
    QStringList expected;
    for (const int age : kept)
        expected.append("[" + LogDateText(QDate::currentDate().addDays(-age)) + "]");
    QCOMPARE(days, expected);
}

void TestSupport::controlPanelHasCrashAndConnection()
{
    TShell shell;
    TfrmPrincipalNorvadel* window = shell.Start();
    // Docking the control panel adds its session with four buttons.
    window->dockControlPanel();
    TWinSession* panel = window->SessionManager()->Session();
    QStringList buttons, hints;
    for (const auto& button : panel->Buttons()) {
        buttons.append(button->Name());
        hints.append(button->ButtonAction()->toolTip());
    }
    QCOMPARE(buttons, QStringList({"Alertas", "Crash", "Conexão", "Config Específica"}));
    // mid(1, 2) takes the hints of the second and third buttons, "Crash" and "Conexão".
    QCOMPARE(hints.mid(1, 2), QStringList({"Configuração de Crash", "Configuração Conexão"}));
    QCOMPARE(frmCrashConfig->parentWidget(), window->DockPanelWorks);
    QCOMPARE(frmiNetConnection->parentWidget(), window->DockPanelWorks);
    QVERIFY(!frmCrashConfig->isVisible() && !frmiNetConnection->isVisible()); // behind their buttons
    // Button 2 is "Conexão"; triggering it shows the monitor and starts its network timer.
    panel->Buttons()[2]->ButtonAction()->trigger();
    QVERIFY(frmiNetConnection->isVisible());
    QVERIFY(frmiNetConnection->tmrNetwork->isActive());
}

void TestSupport::monitorChecks_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::newRow("reachable") << true;
    QTest::newRow("lost") << false;
}

void TestSupport::monitorChecks()
{
    QFETCH(bool, reachable);
    QTcpServer server;
    // Port 0 lets the system pick a free port; closing the server right after makes connections to
    // it fail.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    if (!reachable)
        server.close();
    TShell shell;
    shell.ProgramFile(QStringLiteral("CheckLan.ini"),
                      "[CheckCom]\r\nInternet=2\r\nURL=http://127.0.0.1:" + QByteArray::number(port) + "/\r\n");
    shell.Start();
    TfrmiNetConnection* monitor = frmiNetConnection;
    QVERIFY(monitor && !monitor->isVisible());
    // The check started with the monitor.
    QTRY_VERIFY(!monitor->CheckRunning());
    // The light comes on once the check is over.
    QTRY_VERIFY(monitor->jvld1->Active());
    QCOMPARE(monitor->gifInternet->Animated(), reachable);
    // A good check halves the interval: Internet=2 gives 60000 ms when reachable and 120000 ms
    // when lost.
    QCOMPARE(monitor->tmrInternet->interval(), reachable ? 2 * 30000 : 2 * 60000);
    QVERIFY(monitor->tmrInternet->isActive());
    // Each failed check logs one line: a time as HH:MM:SS, then the lost-connection text.
    const QRegularExpression lost(QStringLiteral(R"(^\d\d:\d\d:\d\d - Conexão com internet perdida\.$)"));
    const auto logLines = [monitor] {
        const QString text = monitor->MemoConection->toPlainText();
        // An empty memo counts as no lines; splitting it would give one empty string.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    };
    QCOMPARE(logLines().size(), reachable ? 0 : 1);
    if (!reachable)
        QVERIFY2(lost.match(logLines()[0]).hasMatch(), qPrintable(logLines()[0]));

    // Off: "Checar agora" takes over and the timer stops; on again: the reverse.
    QVERIFY(!monitor->btnInternetManual->isEnabled());
    // Turning off automatic checks enables the manual button and stops the timer.
    monitor->cxchckbxInternetAuto->setChecked(false);
    QVERIFY(monitor->btnInternetManual->isEnabled());
    QVERIFY(!monitor->tmrInternet->isActive());
    // The manual check runs asynchronously, so the result is awaited through the signal.
    QSignalSpy checked(monitor, &TfrmiNetConnection::InternetChecked);
    QTest::mouseClick(monitor->btnInternetManual, Qt::LeftButton);
    QVERIFY(checked.wait(10000));
    QCOMPARE(checked.takeFirst().value(0).toBool(), reachable);
    QCOMPARE(logLines().size(), reachable ? 0 : 2); // one line per failed check, the newest on top
    QVERIFY(!monitor->tmrInternet->isActive());
    // Turning automatic checks back on reverses both.
    monitor->cxchckbxInternetAuto->setChecked(true);
    QVERIFY(!monitor->btnInternetManual->isEnabled());
    QVERIFY(monitor->tmrInternet->isActive());
}

void TestSupport::monitorAcceptThenRestart()
{
    TShell shell;
    shell.Start();
    frmiNetConnection->cxspinInternet->setValue(3);
    frmiNetConnection->cxspinLan->setValue(4);
    // Port 1 on loopback; with automatic checks off, nothing connects to it.
    frmiNetConnection->cxtxtdtURL->setText(QStringLiteral("https://127.0.0.1:1/"));
    frmiNetConnection->cxchckbxInternetAuto->setChecked(false);
    QTest::mouseClick(frmiNetConnection->btnBtnAceitar, Qt::LeftButton);
    QCOMPARE(shell.Answers->Messages, QStringList{"Gravado!"});
    // The minutes in the spin boxes become milliseconds at once: 3 gives 180000 and 4 gives
    // 240000.
    QCOMPARE(frmiNetConnection->tmrInternet->interval(), 3 * 60000);
    QCOMPARE(frmiNetConnection->tmrNetwork->interval(), 4 * 60000);
    // Keys are written in this fixed order.
    QCOMPARE(shell.ProgramText(QStringLiteral("CheckLan.ini")),
             "[CheckCom]\r\nInternet=3\r\nLan=4\r\nAuto=0\r\nURL=https://127.0.0.1:1/\r\n");
    shell.Close();
    shell.Start();
    QCOMPARE(frmiNetConnection->cxspinInternet->value(), 3);
    QCOMPARE(frmiNetConnection->cxspinLan->value(), 4);
    QCOMPARE(frmiNetConnection->cxtxtdtURL->text(), "https://127.0.0.1:1/");
    QVERIFY(!frmiNetConnection->cxchckbxInternetAuto->isChecked());
    QVERIFY(frmiNetConnection->btnInternetManual->isEnabled());
    QVERIFY(!frmiNetConnection->tmrInternet->isActive());
    QVERIFY(!frmiNetConnection->CheckRunning()); // no automatic check at the start
}

void TestSupport::closeDoesNotWaitForTheNetwork()
{
    TBlackHole hole;
    // The test relies on Full; a check against the hole's port is still running when Start
    // returns.
    QVERIFY(hole.Full);
    TShell shell;
    shell.ProgramFile(QStringLiteral("CheckLan.ini"),
                      "[CheckCom]\r\nURL=http://127.0.0.1:" + QByteArray::number(hole.Port) + "/\r\n");
    shell.Start();
    QVERIFY(frmiNetConnection->CheckRunning());
    QVERIFY(!frmiNetConnection->jvld1->Active()); // the light is off while a check runs
    QElapsedTimer timer;
    timer.start();
    shell.Close();
    // The close must end within CloseWait, without waiting for the pending check.
    QVERIFY2(timer.elapsed() < TfrmiNetConnection::CloseWait, qPrintable(QString::number(timer.elapsed())));
    // The close still runs to its end and clears the crash flag.
    QCOMPARE(shell.IniValue(QStringLiteral("Crash.ini"), QStringLiteral("Crash"), QStringLiteral("Crashed")), "0");
}

void TestSupport::monitorDefaultsTakeTheSystemsWord_data()
{
    QTest::addColumn<QByteArray>("settings"); // CheckLan.ini; empty: none
    // QFETCH reads an int, so rows cast the enum to int and the test casts it back.
    QTest::addColumn<int>("state");           // a TNetworkState
    QTest::addColumn<bool>("online");
    QTest::newRow("no settings, online") << QByteArray() << int(TNetworkState::Online) << true;
    // An address kept from an older version gives way to the system's answer; the field shows
    // blank.
    QTest::newRow("address of an older version, online")
        << QByteArray("[CheckCom]\r\nInternet=1\r\nLan=1\r\nAuto=1\r\nURL=http://www.norvadel.example/\r\n")
        << int(TNetworkState::Online) << true;
    QTest::newRow("no settings, disconnected") << QByteArray() << int(TNetworkState::Disconnected) << false;
    QTest::newRow("no settings, local network only") << QByteArray() << int(TNetworkState::Local) << false;
}

void TestSupport::monitorDefaultsTakeTheSystemsWord()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, state);
    QFETCH(bool, online);
    TShell shell;
    // Installed before Start, so the monitor's first check already asks this source for the fixed
    // state.
    SetNetworkStateSource([state] { return TNetworkState(state); });
    if (!settings.isEmpty())
        shell.ProgramFile(QStringLiteral("CheckLan.ini"), settings);
    shell.Start();
    TfrmiNetConnection* monitor = frmiNetConnection;
    // The answer is there at once: no server was tried.
    QVERIFY(monitor->findChildren<TThreadInternet*>().isEmpty());
    QVERIFY(monitor->jvld1->Active());
    QCOMPARE(monitor->gifInternet->Animated(), online);
    // The network image stays animated unless the state is Disconnected, so a local-only network
    // still counts.
    QCOMPARE(monitor->gifNetwork->Animated(), TNetworkState(state) != TNetworkState::Disconnected);
    // The memo stays empty only when online.
    QCOMPARE(monitor->MemoConection->toPlainText().isEmpty(), online);
    // The default interval, halved when online: 30000 ms online and 60000 ms otherwise.
    QCOMPARE(monitor->tmrInternet->interval(), online ? 30000 : 60000);
    QCOMPARE(monitor->cxtxtdtURL->text(), QString());
    // The next checks say the same; an online machine never logs a lost connection.
    QSignalSpy checked(monitor, &TfrmiNetConnection::InternetChecked);
    monitor->cxchckbxInternetAuto->setChecked(false);
    QTest::mouseClick(monitor->btnInternetManual, Qt::LeftButton);
    // The result arrives synchronously, so the spy holds it without waiting.
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked[0][0].toBool(), online);
    // An empty memo splits into one element, so 1 means nothing was logged; offline adds a second
    // line to the first.
    QCOMPARE(monitor->MemoConection->toPlainText().split(QLatin1Char('\n')).size(), online ? 1 : 2);
    shell.Close();
    // Blank stays blank: the system's word is still the rule after the next start.
    QCOMPARE(shell.IniValue(QStringLiteral("CheckLan.ini"), QStringLiteral("CheckCom"), QStringLiteral("URL")),
             QString());
}

void TestSupport::destroyingTheWindowDuringACheck()
{
    TBlackHole hole;
    QVERIFY(hole.Full);
    TShell shell;
    shell.ProgramFile(QStringLiteral("CheckLan.ini"),
                      "[CheckCom]\r\nURL=http://127.0.0.1:" + QByteArray::number(hole.Port) + "/\r\n");
    shell.Start();
    QVERIFY(frmiNetConnection->CheckRunning());
    // QPointer becomes null when the monitor is destroyed, which is how its release is checked.
    QPointer<TfrmiNetConnection> monitor = frmiNetConnection.data();
    // Whatever the monitor says on its way out reaches a window already half destroyed: the
    // window's handler of CloseFlag ran on it. Here a listener of the test counts what is said.
    QStringList said;
    // The connections belong to this local object and go away with it at the end of the test.
    QObject listener;
    connect(monitor, &TfrmiNetConnection::CloseFlag, &listener, [&said](const QString& aFlag) { said.append(aFlag); });
    connect(monitor, &TfrmiNetConnection::InternetChecked, &listener,
            [&said](bool aResult) { said.append(aResult ? QStringLiteral("online") : QStringLiteral("offline")); });
    // Released without its close sequence (as at the end of the program): the monitor goes with
    // the window and its check is abandoned.
    shell.Window.reset();
    // The monitor was destroyed with the window, and the global pointer was cleared as well.
    QVERIFY(!monitor);
    QVERIFY(!frmiNetConnection);
    // Neither signal fired during the teardown.
    QCOMPARE(said, QStringList());
}

int main(int argc, char** argv)
{
    TNorvadelApplication app(argc, argv);
    TestSupport test;
    // RunShellTests runs the test object in place of QTest::qExec.
    return RunShellTests(test, argc, argv);
}

#include "TestSupport.moc"
