#include "app/TcxTabManager.h"

#include "app/TcxTab.h"

TcxTabManager::TcxTabManager(QTabWidget* aPgc) : FPgc(aPgc) {}

TcxTabManager::~TcxTabManager()
{
    FTabs.clear();
}

void TcxTabManager::Docar(const QString& aName, QWidget* aForm)
{
    if (Exists(aName))
        return;
    ++FCount;
    FIndex = FCount - 1;
    FTabs.push_back(std::make_unique<TcxTab>(aName, FPgc, aForm));
}

void TcxTabManager::Show(const QString& aName, bool aShow)
{
    for (const auto& tab : FTabs)
        if (tab->iName() == aName)
            tab->Show(aShow);
}

bool TcxTabManager::Exists(const QString& aName) const
{
    for (const auto& tab : FTabs)
        if (tab->iName() == aName)
            return true;
    return false;
}
