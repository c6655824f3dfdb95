#pragma once

// One page of the utility side bar and the form docked in it. Releasing the tab asks its form to
// close and releases the page (and with it the form docked there).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QTabWidget;

class TcxTab
{
public:
    // Adds a page named aName to aPGC and docks aForm into it, filling it, shown.
    TcxTab(const QString& aName, QTabWidget* aPGC, QWidget* aForm);
    ~TcxTab();

    // The page and its tab visible as aShow; when shown, the first page whose caption equals the
    // tab's name (case ignored) becomes active.
    void Show(bool aShow);

    const QString& iName() const { return FName; }
    QWidget* Page() const { return FTab.get(); }
    QWidget* Form() const { return FForm; }

private:
    QTabWidget* FPgc;
    // The page, a child of aPGC: released with the tab, which must therefore go before aPGC.
    std::unique_ptr<QWidget> FTab;
    QPointer<QWidget> FForm;
    QString FName;
};
