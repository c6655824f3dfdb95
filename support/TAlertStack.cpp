#include "support/TAlertStack.h"

#include "support/TDesktopAlert.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
const int kMargin = 12;
const int kGap = 6;
} // namespace

TAlertStack::TAlertStack(QObject* aParent) : QObject(aParent)
{
    setObjectName(QStringLiteral("AlertStack"));
}

void TAlertStack::Place(TDesktopAlert* aAlert, QWidget* aWindow)
{
    const QScreen* screen = aWindow && aWindow->screen() ? aWindow->screen() : QGuiApplication::primaryScreen();
    if (screen)
        FArea = screen->availableGeometry();
    FShown.removeAll(aAlert);
    FShown.append(aAlert);
    Arrange();
}

void TAlertStack::Remove(TDesktopAlert* aAlert)
{
    if (FShown.removeAll(aAlert) > 0)
        Arrange();
}

QList<TDesktopAlert*> TAlertStack::Shown() const
{
    QList<TDesktopAlert*> shown;
    for (const auto& alert : FShown)
        if (alert)
            shown.append(alert);
    return shown;
}

void TAlertStack::Arrange()
{
    FShown.removeAll(nullptr);
    int bottom = FArea.bottom() - kMargin;
    for (const auto& alert : FShown) {
        alert->move(FArea.right() - kMargin - alert->width(), bottom - alert->height());
        bottom -= alert->height() + kGap;
    }
}
