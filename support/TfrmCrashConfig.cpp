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

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TfrmCrashConfig> frmCrashConfig;

namespace {
const QString kGeral = QStringLiteral("Geral");
const QString kSmtp = QStringLiteral("SMTP");

QLineEdit* Edit(const char* aName, QWidget* aParent)
{
    auto* edit = new QLineEdit(aParent);
    edit->setObjectName(QString::fromLatin1(aName));
    return edit;
}

void AddRow(QFormLayout* aForm, const QString& aLabel, QLineEdit* aEdit)
{
    auto* label = new QLabel(aLabel, aEdit->parentWidget());
    label->setBuddy(aEdit);
    aForm->addRow(label, aEdit);
}
} // namespace

TfrmCrashConfig::TfrmCrashConfig(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmCrashConfig"));
    setWindowTitle(QStringLiteral("Configuração de Crash"));
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Configuração do sistema de controle de crash"));

    auto* storage = new QGroupBox(QStringLiteral("Tempo de armazenamento"), ClientArea());
    storage->setObjectName(QStringLiteral("grpTempoArmazenamento"));
    calcTempoArmazenagem = new QDoubleSpinBox(storage);
    calcTempoArmazenagem->setObjectName(QStringLiteral("calcTempoArmazenagem"));
    calcTempoArmazenagem->setAlignment(Qt::AlignRight);
    calcTempoArmazenagem->setDecimals(2);
    calcTempoArmazenagem->setRange(0, 36500);
    calcTempoArmazenagem->setValue(7);
    auto* storageRow = new QHBoxLayout(storage);
    auto* daysLabel = new QLabel(QStringLiteral("Dias"), storage);
    daysLabel->setBuddy(calcTempoArmazenagem);
    storageRow->addWidget(calcTempoArmazenagem);
    storageRow->addWidget(daysLabel);
    storageRow->addStretch(1);

    auto* memory = new QGroupBox(QStringLiteral("Memória de utilização"), ClientArea());
    memory->setObjectName(QStringLiteral("grpMemoriaUtilizacao"));
    chkReutilizaResposta = new QCheckBox(QStringLiteral("Reutilizar minhas respostas"), memory);
    chkReutilizaResposta->setObjectName(QStringLiteral("chkReutilizaResposta"));
    chkAvisoSempre = new QCheckBox(QStringLiteral("mesmo assim avisar"), memory);
    chkAvisoSempre->setObjectName(QStringLiteral("chkAvisoSempre"));
    chkAvisoSempre->setChecked(true);
    auto* memoryColumn = new QVBoxLayout(memory);
    memoryColumn->addWidget(chkReutilizaResposta);
    memoryColumn->addWidget(chkAvisoSempre);

    auto* feedback = new QGroupBox(QStringLiteral("Informações para FeedBack"), ClientArea());
    feedback->setObjectName(QStringLiteral("grpFeedBack"));
    edtNome = Edit("edtNome", feedback);
    edtEmpresa = Edit("edtEmpresa", feedback);
    edtEMail = Edit("edtEMail", feedback);
    edtCC = Edit("edtCC", feedback);
    edtCCO = Edit("edtCCO", feedback);
    btnAceitar = new QPushButton(QStringLiteral("Aceitar"), feedback);
    btnAceitar->setObjectName(QStringLiteral("btnAceitar"));
    auto* feedbackForm = new QFormLayout(feedback);
    AddRow(feedbackForm, QStringLiteral("Nome"), edtNome);
    AddRow(feedbackForm, QStringLiteral("Empresa"), edtEmpresa);
    AddRow(feedbackForm, QStringLiteral("e-Mail"), edtEMail);
    AddRow(feedbackForm, QStringLiteral("CC"), edtCC);
    AddRow(feedbackForm, QStringLiteral("CCO"), edtCCO);
    feedbackForm->addRow(QString(), btnAceitar);

    auto* server = new QGroupBox(QStringLiteral("Usar estas configurações para conectar"), ClientArea());
    server->setObjectName(QStringLiteral("grpSMTP"));
    cxtxtdtHost = Edit("cxtxtdtHost", server);
    cxtxtdtusername = Edit("cxtxtdtusername", server);
    cxtxtdtporta = Edit("cxtxtdtporta", server);
    cxtxtdtsenha = Edit("cxtxtdtsenha", server);
    cxtxtdtsenha->setEchoMode(QLineEdit::Password);
    cxtxtdtsenha->setText(CrashDefaults::Password);
    auto* serverForm = new QFormLayout(server);
    AddRow(serverForm, QStringLiteral("Host"), cxtxtdtHost);
    AddRow(serverForm, QStringLiteral("Username"), cxtxtdtusername);
    AddRow(serverForm, QStringLiteral("Porta"), cxtxtdtporta);
    AddRow(serverForm, QStringLiteral("Senha"), cxtxtdtsenha);

    auto* grid = new QGridLayout(ClientArea());
    grid->setContentsMargins(16, 16, 16, 16);
    grid->addWidget(storage, 0, 0);
    grid->addWidget(memory, 1, 0);
    grid->addWidget(server, 2, 0);
    grid->addWidget(feedback, 0, 1, 3, 1);
    grid->setRowStretch(3, 1);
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
