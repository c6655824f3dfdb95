/*
 * Keeps the lottery options in ConfigEspec.ini beside the executable and mirrors them on this
 * window's check boxes and spin box. The constructor binds the two exclusive pairs first and only
 * then loads the file, so every loaded value passes through the pairing. Accept and closing the
 * window both save, and a save throws when the file cannot be written. Leaving writes a backup,
 * and while a save still holds the files it retries on a timer. After a restore, the screens that
 * are open are asked to take in what changed.
 */
#include "lottery/TfrmConfigEspec.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "lottery/Backup.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmLancaRes.h"
#include "lottery/TfrmRestauraBackup.h"
#include "lottery/TfrmTabelaPrecos.h"
#include "support/TMyException.h"
#include "util/Globals.h"
#include "util/IniFile.h"
#include "util/TextUtils.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

QPointer<TfrmConfigEspec> frmConfigEspec;

namespace {
// One check-box option: the ini section and key, the objectName that findChild looks up, and the
// value used when the key is missing.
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

// Toggling either box sets the other to the opposite state. The ping-pong stops because toggled is
// only emitted on a real change, so the second setChecked finds its box already in the wanted
// state. Each connection has the target box as context, so it goes away when that box does.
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
    connect(btn1, &QPushButton::clicked, this, &TfrmConfigEspec::btn1Click);
    connect(btnEditarPrecos, &QPushButton::clicked, this, &TfrmConfigEspec::btnEditarPrecosClick);
    // Bound before SettingsLoad. With both keys missing (both defaults true), GrupoManual is
    // applied after GrupoMarcado and wins: "Sempre escolher manualmente" ends checked and the
    // other box cleared; the same goes for ConcursosUltimos over ConcursosNovos.
    PairBind(chkGruposMarcados, chkGruposManual);
    PairBind(chkConcursosNovos, chkConcursosUltimos);

    FIniFileName = TrailingChar(ExeFolder, QLatin1Char('/'), true) + QStringLiteral("ConfigEspec.ini");
    // Must exist before SettingsLoad, which reads through it.
    FIni = std::make_unique<TIniFile>(FIniFileName);
    SettingsLoad();
}

TfrmConfigEspec::~TfrmConfigEspec() = default;

void TfrmConfigEspec::SettingsLoad()
{
    // Every Control in kOptions must name a check box under this window, because the findChild
    // result is used unchecked.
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
    // Saved after the kOptions loop, so the ini holds the last-counts value and the start-up
    // switch together with the check boxes.
    FIni->WriteInteger(QStringLiteral("OneButton"), QStringLiteral("ConcursosUltimosValue"), seUltimos->value());
    FIni->WriteBool(QStringLiteral("OneButton"), QStringLiteral("AoIniciar"), chkAoIniciar->isChecked());
}

void TfrmConfigEspec::btnAceitarClick()
{
    // The message only appears when SettingsSave returns; a write failure throws past it.
    SettingsSave();
    Dialogs::Message(this, QStringLiteral("Salvo"));
}

void TfrmConfigEspec::btnEditarPrecosClick()
{
    PriceTableOfProgram(this);
    // Gone once closed, also when the program ends while it is shown.
    auto* dialog = new TfrmTabelaPrecos(ExeFolder, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Dialogs::ShowModal(dialog);
}

void TfrmConfigEspec::FormClose()
{
    // Saving on close keeps what is on screen even when "Aceitar" was never pressed.
    SettingsSave();
}

void TfrmConfigEspec::BackupWhenLeaving(bool aClosing)
{
    // Only a player who logged in here has files to keep: his folder was made at the login.
    if (!chkBackupAoSair->isChecked() || !Logado || LoginName.isEmpty() || !QFileInfo(UserFolder).isDir())
        return;
    // 50 retries at 100 ms each: a logout waits about five seconds at most for a save to release
    // the files.
    BackupKeep({DataFolder, UserFolder, LoginName}, 50, aClosing);
}

void TfrmConfigEspec::BackupKeep(const TBackupPlace& aPlace, int aAttempts, bool aClosing)
{
    TBackupWrite backup;
    if (!BackupFilesInUse(aPlace)) {
        backup = BackupWrite(aPlace);
    } else if (!aClosing && aAttempts > 0) {
        // aPlace is captured by value because the reference would dangle after this return. The
        // timer's context is this window, so a pending retry is dropped if the window is
        // destroyed. Retries are never closing ones.
        QTimer::singleShot(100, this, [this, aPlace, aAttempts] { BackupKeep(aPlace, aAttempts - 1, false); });
        return;
    } else {
        backup.Problem = {TBackupFault::Locked,
                          QStringLiteral("Uma gravação das apostas ou dos concursos ainda estava "
                                         "em andamento."),
                          -1};
    }
    // Failures to remove old backups are only logged; they are not shown to the player.
    for (const QString& error : backup.RemoveErrors)
        LogErrorMessage(QStringLiteral("Não foi possível remover o backup antigo %1.").arg(error));
    // An empty player (NothingToSave) is not a failure, so nothing is told.
    if (!backup.Problem || backup.Problem.Reason == TBackupFault::NothingToSave)
        return;
    const QString text = QStringLiteral("Não foi possível fazer o backup ao sair. %1 Suas apostas e os concursos não "
                                        "foram alterados.")
                             .arg(backup.Problem.Text);
    LogErrorMessage(text);
    Dialogs::Message(this, text);
}

void TfrmConfigEspec::btn1Click()
{
    if (!Logado || LoginName.isEmpty() || UserFolder.isEmpty()) {
        Dialogs::Message(this, QStringLiteral("Faça o login para restaurar um backup: cada usuário restaura os "
                                              "backups das suas próprias apostas."));
        return;
    }
    // A check reads the groups and contests as they were when it started.
    if (frmConferencia && frmConferencia->iStatusPlay() != stpStoped) {
        Dialogs::Message(this, QStringLiteral("Uma conferência está em andamento. Pare a conferência antes de "
                                              "restaurar um backup."));
        return;
    }
    // Restored is connected before the modal MostraForm, so a restore made inside the dialog
    // reloads the screens before the dialog returns.
    TfrmRestauraBackup dialog({DataFolder, UserFolder, LoginName}, this);
    connect(&dialog, &TfrmRestauraBackup::Restored, this, &TfrmConfigEspec::ScreensReload);
    dialog.MostraForm();
}

void TfrmConfigEspec::ScreensReload(const TBackupRestore& aResult)
{
    if (aResult.BetsChanged && frmCadAposta)
        frmCadAposta->Inicializa();
    // Without new contests, neither the contest results screen nor the checking screen's list
    // needs to change.
    if (aResult.ContestsAdded == 0)
        return;
    if (frmLancaRes)
        frmLancaRes->ContestsTakeIn();
    // Only a stopped check refills the list; a playing or paused run would have its input changed
    // under it.
    if (frmConferencia && frmConferencia->isVisible() && frmConferencia->iStatusPlay() == stpStoped)
        frmConferencia->ContestListFill();
}
