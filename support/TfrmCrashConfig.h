#pragma once

// TfrmCrashConfig: the crash report's settings, in frmCrashConfig.ini: how long the program log
// keeps its days, whether the crash dialog asks at all and whether it warns, the sender of the
// feedback mail and its copies, and the mail server. Read at creation (which also purges the old
// days of the log), written by "Aceitar" and at destruction. The SMTP password is stored only
// enciphered, in a file only its owner may read (0600).

#include "app/TfrmBasic.h"
#include "ui_TfrmCrashConfig.h"

#include <QPointer>

#include <memory>

class TIniFile;

// The defaults of the settings that name the maker: reserved example names, so that a program
// nobody has set up fails to send rather than mails a stranger.
namespace CrashDefaults {
inline const QString SupportAddress = QStringLiteral("suporte@norvadel.example");
inline const QString MailHost = QStringLiteral("mail.norvadel.example");
inline const QString ErrorMailbox = QStringLiteral("erros@norvadel.example");
inline const QString Password = QStringLiteral("senha-exemplo");
inline const QString Port = QStringLiteral("26");
inline const QString SupportPhone = QStringLiteral("Suporte Norvadel: (11) 5555-0100 (número de exemplo)");
} // namespace CrashDefaults

// The controls are those of TfrmCrashConfig.ui.
class TfrmCrashConfig : public TfrmBasic, private Ui::TfrmCrashConfig
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmCrashConfig::btnAceitar;
    using Ui::TfrmCrashConfig::calcTempoArmazenagem;
    using Ui::TfrmCrashConfig::chkAvisoSempre;
    using Ui::TfrmCrashConfig::chkReutilizaResposta;
    using Ui::TfrmCrashConfig::cxtxtdtHost;
    using Ui::TfrmCrashConfig::cxtxtdtporta;
    using Ui::TfrmCrashConfig::cxtxtdtsenha;
    using Ui::TfrmCrashConfig::cxtxtdtusername;
    using Ui::TfrmCrashConfig::edtCC;
    using Ui::TfrmCrashConfig::edtCCO;
    using Ui::TfrmCrashConfig::edtEMail;
    using Ui::TfrmCrashConfig::edtEmpresa;
    using Ui::TfrmCrashConfig::edtNome;
    using Ui::TfrmCrashConfig::grpFeedBack;
    using Ui::TfrmCrashConfig::grpMemoriaUtilizacao;
    using Ui::TfrmCrashConfig::grpSMTP;
    using Ui::TfrmCrashConfig::grpTempoArmazenamento;
    using Ui::TfrmCrashConfig::lblCC;
    using Ui::TfrmCrashConfig::lblCCO;
    using Ui::TfrmCrashConfig::lblDias;
    using Ui::TfrmCrashConfig::lblEMail;
    using Ui::TfrmCrashConfig::lblEmpresa;
    using Ui::TfrmCrashConfig::lblHost;
    using Ui::TfrmCrashConfig::lblNome;
    using Ui::TfrmCrashConfig::lblPorta;
    using Ui::TfrmCrashConfig::lblSenha;
    using Ui::TfrmCrashConfig::lblUsername;

    explicit TfrmCrashConfig(QWidget* aParent = nullptr);
    ~TfrmCrashConfig() override;

    // frmCrashConfig.ini into the controls, with the defaults for missing keys. A file without the
    // key CCO (written by an older version) gives the blind copies from CC.
    void LoadSettings();
    // The controls into frmCrashConfig.ini. Throws EInOutError when the file cannot be written.
    void SaveSettings();
    // Removes the days of the program log older than calcTempoArmazenagem.
    void CheckLog();

private:
    void btnAceitarClick();
    // Makes an existing settings file readable by its owner only.
    void OwnerOnlyKeep();

    std::unique_ptr<TIniFile> FUserInfo;
};

extern QPointer<TfrmCrashConfig> frmCrashConfig;
