#pragma once

// The pile of shown desktop alerts: they pile up from the bottom right corner of the desktop, never
// covering one another, and close up when one goes.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class TDesktopAlert;

class TAlertStack : public QObject
{
    Q_OBJECT
public:
    explicit TAlertStack(QObject* aParent = nullptr);

    // Puts aAlert on top of the pile of shown alerts on the desktop of aWindow.
    void Place(TDesktopAlert* aAlert, QWidget* aWindow);
    // aAlert has gone: the others close up.
    void Remove(TDesktopAlert* aAlert);
    QList<TDesktopAlert*> Shown() const;

private:
    void Arrange();

    QList<QPointer<TDesktopAlert>> FShown; // bottom first
    QRect FArea;
};
