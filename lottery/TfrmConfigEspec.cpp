#include "lottery/TfrmConfigEspec.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "util/Globals.h"
#include "util/IniFile.h"
#include "util/TextUtils.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

QPointer<TfrmConfigEspec> frmConfigEspec;

namespace {
struct TBoolOption
{
    const char* Section;
    const char* Key;
    const char* Control; // the check box's objectName
    bool Default;
};

// In file order; loading applies them in this order, which settles the exclusive pairs.
const TBoolOption kOptions[] = {
    {"Resumo", "Solitario", "chk1", false},
    {"Resumo", "Duque", "chk2", false},
    {"Resumo", "Terno", "chk3", false},
    {"Resumo", "Quadra", "chk4", true},
    {"Resumo", "Quina", "chk5", true},
    {"Resumo", "Sena", "chk6", true},
    {"Backup", "AoSair", "chkBackupAoSair", true},
    {"OneButton", "GrupoMarcado", "chkGruposMarcados", true},
    {"OneButton", "GrupoManual", "chkGruposManual", true},
    {"OneButton", "ConcursosNovos", "chkConcursosNovos", true},
    {"OneButton", "ConcursosUltimos", "chkConcursosUltimos", true},
};

void PairBind(QCheckBox* aFirst, QCheckBox* aSecond)
{
    QObject::connect(aFirst, &QCheckBox::toggled, aSecond,
                     [aSecond](bool aChecked) { aSecond->setChecked(!aChecked); });
    QObject::connect(aSecond, &QCheckBox::toggled, aFirst, [aFirst](bool aChecked) { aFirst->setChecked(!aChecked); });
}
} // namespace

TfrmConfigEspec::TfrmConfigEspec(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmConfigEspec"));
    setWindowTitle(QStringLiteral("Configurações específicas"));
    setAccessibleName(windowTitle());
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Configurações Específicas"));

    Ui::TfrmConfigEspec::setupUi(ClientArea());
    connect(btnAceitar, &QPushButton::clicked, this, &TfrmConfigEspec::btnAceitarClick);
    PairBind(chkGruposMarcados, chkGruposManual);
    PairBind(chkConcursosNovos, chkConcursosUltimos);

    FIniFileName = TrailingChar(ExeFolder, QLatin1Char('/'), true) + QStringLiteral("ConfigEspec.ini");
    FIni = std::make_unique<TIniFile>(FIniFileName);
    SettingsLoad();
}

TfrmConfigEspec::~TfrmConfigEspec() = default;

void TfrmConfigEspec::SettingsLoad()
{
    for (const TBoolOption& option : kOptions)
        findChild<QCheckBox*>(QString::fromLatin1(option.Control))
            ->setChecked(
                FIni->ReadBool(QString::fromUtf8(option.Section), QString::fromUtf8(option.Key), option.Default));
    seUltimos->setValue(FIni->ReadInteger(QStringLiteral("OneButton"), QStringLiteral("ConcursosUltimosValue"), 10));
    // Off unless the player asks: a run at start-up goes to the network.
    chkAoIniciar->setChecked(FIni->ReadBool(QStringLiteral("OneButton"), QStringLiteral("AoIniciar"), false));
}

void TfrmConfigEspec::SettingsSave()
{
    for (const TBoolOption& option : kOptions)
        FIni->WriteBool(QString::fromUtf8(option.Section), QString::fromUtf8(option.Key),
                        findChild<QCheckBox*>(QString::fromLatin1(option.Control))->isChecked());
    FIni->WriteInteger(QStringLiteral("OneButton"), QStringLiteral("ConcursosUltimosValue"), seUltimos->value());
    FIni->WriteBool(QStringLiteral("OneButton"), QStringLiteral("AoIniciar"), chkAoIniciar->isChecked());
}

void TfrmConfigEspec::btnAceitarClick()
{
    SettingsSave();
    Dialogs::Message(this, QStringLiteral("Salvo"));
}

void TfrmConfigEspec::FormClose()
{
    SettingsSave();
}
