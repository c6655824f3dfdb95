#include "support/TfrmCrashConfig.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "support/LogRetention.h"
#include "support/TMyException.h"
#include "util/Clock.h"
#include "util/Crypt.h"
#include "util/Exceptions.h"
#include "util/Globals.h"
#include "util/IniFile.h"

#include <QFile>

QPointer<TfrmCrashConfig> frmCrashConfig;

namespace {
const QString kGeral = QStringLiteral("Geral");
const QString kSmtp = QStringLiteral("SMTP");

} // namespace

TfrmCrashConfig::TfrmCrashConfig(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmCrashConfig"));
    setWindowTitle(QStringLiteral("Configuração de Crash"));
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Configuração do sistema de controle de crash"));

    Ui::TfrmCrashConfig::setupUi(ClientArea());
    cxtxtdtsenha->setText(CrashDefaults::Password);
    connect(btnAceitar, &QPushButton::clicked, this, &TfrmCrashConfig::btnAceitarClick);

    FUserInfo = std::make_unique<TIniFile>(ExeFolder + QStringLiteral("frmCrashConfig.ini"));
    OwnerOnlyKeep();
    LoadSettings();
    CheckLog();
}

TfrmCrashConfig::~TfrmCrashConfig()
{
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        LogErrorMessage(
            QStringLiteral("As configurações de crash não foram gravadas: %1").arg(QString::fromUtf8(e.what())));
    }
}

void TfrmCrashConfig::OwnerOnlyKeep()
{
    // An earlier version left the file readable by every user of the computer; it holds the mail
    // password, so it is closed at once rather than at the next save.
    QFile file(FUserInfo->FileName());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!file.exists() || !(file.permissions() & others))
        return;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        LogErrorMessage(QStringLiteral("O arquivo %1 continua legível por outros usuários: %2")
                            .arg(FUserInfo->FileName(), file.errorString()));
}

void TfrmCrashConfig::LoadSettings()
{
    const TIniFile& ini = *FUserInfo;
    edtNome->setText(ini.ReadString(kGeral, QStringLiteral("UserName"), QStringLiteral("Usuário")));
    edtEmpresa->setText(ini.ReadString(kGeral, QStringLiteral("Empresa"), QStringLiteral("Empresa")));
    edtEMail->setText(ini.ReadString(kGeral, QStringLiteral("email"), CrashDefaults::SupportAddress));
    edtCC->setText(ini.ReadString(kGeral, QStringLiteral("CC"), CrashDefaults::SupportAddress));
    edtCCO->setText(ini.ValueExists(kGeral, QStringLiteral("CCO"))
                        ? ini.ReadString(kGeral, QStringLiteral("CCO"), QString())
                        : edtCC->text());
    chkReutilizaResposta->setChecked(ini.ReadBool(kGeral, QStringLiteral("ReuseResp"), false));
    chkAvisoSempre->setChecked(ini.ReadBool(kGeral, QStringLiteral("AvisaSempre"), true));
    calcTempoArmazenagem->setValue(ini.ReadFloat(kGeral, QStringLiteral("TempoArmaz"), 7));
    cxtxtdtHost->setText(ini.ReadString(kSmtp, QStringLiteral("Host"), CrashDefaults::MailHost));
    cxtxtdtusername->setText(ini.ReadString(kSmtp, QStringLiteral("Username"), CrashDefaults::ErrorMailbox));
    cxtxtdtporta->setText(ini.ReadString(kSmtp, QStringLiteral("Porta"), CrashDefaults::Port));
    const QString secret = ini.ReadString(kSmtp, QStringLiteral("Senha"), QString());
    if (!secret.isEmpty()) {
        try {
            cxtxtdtsenha->setText(Crypt(QStringLiteral("D"), secret, QString()));
        } catch (const std::exception&) {
            // Not our cipher text: the field keeps what it had, and the next save replaces it.
            LogErrorMessage(QStringLiteral("A senha SMTP de %1 não pôde ser lida.").arg(FUserInfo->FileName()));
        }
    }
}

void TfrmCrashConfig::SaveSettings()
{
    // One write of the whole file: a failure leaves the old file as it was. The file holds the
    // mail password: only its owner may read it, wherever the program folder is.
    TIniFile ini(FUserInfo->FileName(), false);
    ini.SetFileAccess(TFileAccess::OwnerOnly);
    ini.WriteString(kGeral, QStringLiteral("UserName"), edtNome->text());
    ini.WriteString(kGeral, QStringLiteral("Empresa"), edtEmpresa->text());
    ini.WriteString(kGeral, QStringLiteral("email"), edtEMail->text());
    ini.WriteString(kGeral, QStringLiteral("CC"), edtCC->text());
    ini.WriteString(kGeral, QStringLiteral("CCO"), edtCCO->text());
    ini.WriteBool(kGeral, QStringLiteral("ReuseResp"), chkReutilizaResposta->isChecked());
    ini.WriteBool(kGeral, QStringLiteral("AvisaSempre"), chkAvisoSempre->isChecked());
    ini.WriteFloat(kGeral, QStringLiteral("TempoArmaz"), calcTempoArmazenagem->value());
    ini.WriteString(kSmtp, QStringLiteral("Host"), cxtxtdtHost->text());
    ini.WriteString(kSmtp, QStringLiteral("Username"), cxtxtdtusername->text());
    ini.WriteString(kSmtp, QStringLiteral("Porta"), cxtxtdtporta->text());
    ini.WriteString(kSmtp, QStringLiteral("Senha"), Crypt(QStringLiteral("C"), cxtxtdtsenha->text(), QString()));
    ini.UpdateFile();
}

void TfrmCrashConfig::CheckLog()
{
    // The log the main window named (before it creates this screen): in the state folder of an
    // installed copy, beside the settings otherwise.
    ::CheckLog(calcTempoArmazenagem->value());
}

void TfrmCrashConfig::btnAceitarClick()
{
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what());
        LogErrorMessage(QStringLiteral("As configurações de crash não foram gravadas: %1").arg(reason));
        Dialogs::Message(this, QStringLiteral("Não foi possível gravar as configurações: %1").arg(reason));
    }
}
