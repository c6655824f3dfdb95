#pragma once

// The tabs of the utility side bar: each page hosts one utility form, created on demand by name
// (one TcxTab each).

#include <QString>

#include <memory>
#include <vector>

class QTabWidget;
class QWidget;
class TcxTab;

using TcxTabs = std::vector<std::unique_ptr<TcxTab>>;

// The tabs of one page control, which must outlive the manager (the side bar releases its manager
// before its children go).
class TcxTabManager
{
public:
    explicit TcxTabManager(QTabWidget* aPgc);
    ~TcxTabManager();

    // Nothing when a tab named exactly aName exists.
    void Docar(const QString& aName, QWidget* aForm);
    void Show(const QString& aName, bool aShow);
    bool Exists(const QString& aName) const;
    int Count() const { return FCount; }

private:
    QTabWidget* FPgc;
    TcxTabs FTabs;
    int FIndex = 0;
    int FCount = 0;
};
