#include "support/TfrmAlertas.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "support/TDesktopAlert.h"
#include "util/Globals.h"
#include "util/IniFile.h"

QPointer<TfrmAlertas> frmAlertas;

namespace {
const QString kSection = QStringLiteral("Alerta");
}

TfrmAlertas::TfrmAlertas(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmAlertas"));
    setWindowTitle(QStringLiteral("Alertas do sistema"));
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Configuração do sistema de alertas"));

    Ui::TfrmAlertas::setupUi(ClientArea());
    AlertStack = new TAlertStack(this);
    connect(cxBtnAceitar, &QPushButton::clicked, this, &TfrmAlertas::cxBtnAceitarClick);

    FInifileName = ExeFolder + QStringLiteral("Alertas.ini");
    FIni = std::make_unique<TIniFile>(FInifileName);
    spinDuration->setValue(FIni->ReadFloat(kSection, QStringLiteral("Duracao"), 9400));
    edtHeaderText->setText(FIni->ReadString(kSection, QStringLiteral("Nome"), QStringLiteral("Digite seu nome aqui")));
    SettingsWrite();
}

TfrmAlertas::~TfrmAlertas() = default;

void TfrmAlertas::SettingsWrite()
{
    FIni->WriteFloat(kSection, QStringLiteral("Duracao"), spinDuration->value());
    FIni->WriteString(kSection, QStringLiteral("Nome"), edtHeaderText->text());
}

TDesktopAlert* TfrmAlertas::CreateAlerta(TAlertTypes aTipo)
{
    static const char* const kSuffixes[] = {" - Alerta Basico", " - Alerta vermelho", " - Alerta auxiliar",
                                            " - Alerta informativo"};
    auto* alert = new TDesktopAlert(this);
    alert->setHeaderText(edtHeaderText->text() + QString::fromUtf8(kSuffixes[aTipo]));
    alert->setDisplayTime(int(spinDuration->value()));
    alert->setAlertStack(AlertStack);
    return alert;
}

void TfrmAlertas::cxBtnAceitarClick()
{
    SettingsWrite();
    Dialogs::Message(this, QStringLiteral("Gravado!"));
}
