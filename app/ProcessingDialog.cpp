#include "app/ProcessingDialog.h"

#include "app/TfrmDlgProgress.h"

TfrmDlgProgress* ProcessingDialogOpen(QPointer<TfrmDlgProgress>& aDialog, QWidget* aOwner)
{
    ProcessingDialogClose(aDialog);
    aDialog = ProcessingDialogCreate(aOwner);
    return aDialog;
}

void ProcessingDialogClose(QPointer<TfrmDlgProgress>& aDialog)
{
    if (!aDialog)
        return;
    aDialog->close();
    aDialog->deleteLater();
    aDialog = nullptr;
}
