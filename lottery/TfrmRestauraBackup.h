#pragma once

// TfrmRestauraBackup: "Restaurar agora" of the lottery options. Lists the logged-in player's
// backups (lottery/Backup.h), newest first, with their date and files; a damaged one is listed
// as such and cannot be chosen. "Restaurar" asks for confirmation, restores the chosen backup
// (the files as they are kept first in a new one), tells Restored so that the open screens take
// in what changed, then tells the user how it went.

#include "app/TfrmBaseDLG.h"
#include "lottery/Backup.h"
#include "ui_TfrmRestauraBackup.h"

#include <vector>

class TfrmRestauraBackup : public TfrmBaseDLG, private Ui::TfrmRestauraBackup
{
    Q_OBJECT
public:
    // The controls of the form file, under their names.
    using Ui::TfrmRestauraBackup::btnFechar;
    using Ui::TfrmRestauraBackup::btnRestaurar;
    using Ui::TfrmRestauraBackup::lblAviso;
    using Ui::TfrmRestauraBackup::lblBackups;
    using Ui::TfrmRestauraBackup::lstBackups;

    explicit TfrmRestauraBackup(const TBackupPlace& aPlace, QWidget* aParent = nullptr);

    // Shows the dialog modally (through Dialogs) and returns when it has closed.
    void MostraForm() override;
    // Lists the player's backups again.
    void ListFill();

Q_SIGNALS:
    // A restore went through; aResult says which files changed.
    void Restored(const TBackupRestore& aResult);

private:
    void btnRestaurarClick();
    void SelectionChanged();

    TBackupPlace FPlace;
    std::vector<TBackupInfo> FList; // as listed, row by row
};
