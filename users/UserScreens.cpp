#include "users/UserScreens.h"

#include "app/TfrmLeftBar.h"
#include "app/TfrmPrincipal.h"

void SideTabOpen(const QWidget* aFrom, const QString& aTab, const QString& aParam)
{
    TfrmPrincipal* principal = MainWindowOf(aFrom);
    if (!principal || !principal->FLeftBar)
        return;
    principal->FLeftBar->Docar(aTab, aParam);
    principal->FLeftBar->ShowTab(aTab, true);
}

void SideTabShow(const QWidget* aFrom, const QString& aTab)
{
    TfrmPrincipal* principal = MainWindowOf(aFrom);
    if (principal && principal->FLeftBar)
        principal->FLeftBar->ShowTab(aTab, true);
}
