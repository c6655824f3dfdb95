#include "lottery/TfrmRestauraBackup.h"

#include "app/Dialogs.h"
#include "support/TMyException.h"
#include "util/VersionInfo.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

namespace {
const QString kShownDate = QStringLiteral("dd/MM/yyyy HH:mm:ss");
}

TfrmRestauraBackup::TfrmRestauraBackup(const TBackupPlace& aPlace, QWidget* aParent)
    : TfrmBaseDLG(aParent), FPlace(aPlace)
{
    setObjectName(QStringLiteral("frmRestauraBackup"));
    setWindowTitle(QStringLiteral("Restaurar backup"));
    setAccessibleName(windowTitle());
    set_iProject(QApplication::applicationName());
    set_iVersion(QStringLiteral("Versão: ") + GetVersionValue(QStringLiteral("FileVersion"), VersionInfo));
    set_iTitle(QStringLiteral("Restaurar Backup - ") + aPlace.LoginName);

    Ui::TfrmRestauraBackup::setupUi(Content());
    connect(lstBackups, &QListWidget::itemSelectionChanged, this, &TfrmRestauraBackup::SelectionChanged);
    connect(btnRestaurar, &QPushButton::clicked, this, &TfrmRestauraBackup::btnRestaurarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    ListFill();
}

void TfrmRestauraBackup::MostraForm()
{
    Dialogs::ShowModal(this);
}

void TfrmRestauraBackup::ListFill()
{
    lstBackups->clear();
    FList = BackupList(FPlace);
    for (const TBackupInfo& backup : FList) {
        const QString made = backup.Made.toString(kShownDate);
        auto* item = new QListWidgetItem(backup.Damaged ? QStringLiteral("%1 - danificado: %2").arg(made, backup.Damage)
                                                        : QStringLiteral("%1 - %2").arg(made, backup.Contents()),
                                         lstBackups);
        // A damaged backup is listed, so that the player knows of it, but cannot be restored.
        if (backup.Damaged)
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
    lblBackups->setText(FList.empty() ? QStringLiteral("Nenhum backup guardado ainda.")
                                      : QStringLiteral("Backups guardados (o mais recente primeiro):"));
    for (int row = 0; row < lstBackups->count(); ++row)
        if (!FList[std::size_t(row)].Damaged) {
            lstBackups->setCurrentRow(row);
            break;
        }
    SelectionChanged();
}

void TfrmRestauraBackup::SelectionChanged()
{
    const int row = lstBackups->currentRow();
    btnRestaurar->setEnabled(row >= 0 && lstBackups->currentItem()->isSelected() && !FList[std::size_t(row)].Damaged);
}

void TfrmRestauraBackup::btnRestaurarClick()
{
    const int row = lstBackups->currentRow();
    if (row < 0 || FList[std::size_t(row)].Damaged)
        return;
    const TBackupInfo chosen = FList[std::size_t(row)];
    if (!Dialogs::Confirm(this,
                          QStringLiteral("Restaurar o backup de %1?\nSuas apostas voltarão a ser as do backup e os "
                                         "concursos do backup que faltam na lista serão acrescentados. Antes, "
                                         "os arquivos atuais serão guardados num novo backup.")
                              .arg(chosen.Made.toString(kShownDate))))
        return;
    const TBackupRestore result = BackupRestore(FPlace, chosen.FileName);
    for (const QString& damage : result.Damage)
        LogErrorMessage(damage);
    if (result.Problem) {
        LogErrorMessage(result.Problem.Text);
        Dialogs::Message(this, result.Problem.Text);
        ListFill(); // the files as they were may have been kept in a new backup
        return;
    }
    // The screens take in the restored files before the user reads that it is done.
    Q_EMIT Restored(result);
    Dialogs::Message(this, result.Message);
    close();
}
