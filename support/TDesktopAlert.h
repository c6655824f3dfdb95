#pragma once

// A desktop alert: a small frameless window in a corner of the desktop with a header and a
// message, which closes by itself after its display time. The alerts of one stack (TAlertStack)
// never cover one another.

#include "support/TAlertStack.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QLabel;
class QTimer;

class TDesktopAlert : public QFrame
{
    Q_OBJECT
public:
    explicit TDesktopAlert(QWidget* aOwner);

    void setHeaderText(const QString& aText);
    QString HeaderText() const;
    void setMessageText(const QString& aText);
    QString MessageText() const;
    // Milliseconds the alert stays on screen once shown.
    void setDisplayTime(int aMilliseconds) { FDisplayTime = aMilliseconds; }
    int DisplayTime() const { return FDisplayTime; }
    void setAlertStack(TAlertStack* aStack) { FStack = aStack; }
    // Called when the user clicks the message.
    void setOnMessageClick(std::function<void()> aHandler) { FOnMessageClick = std::move(aHandler); }

    // Shows the alert on the desktop of aWindow (the primary one without a window), without
    // taking the focus; the display time starts now.
    void ShowOver(QWidget* aWindow);

protected:
    void mouseReleaseEvent(QMouseEvent* aEvent) override;
    void hideEvent(QHideEvent* aEvent) override;

private:
    QLabel* FHeader;
    QLabel* FMessage;
    QTimer* FTimer;
    int FDisplayTime = 9400;
    QPointer<TAlertStack> FStack;
    std::function<void()> FOnMessageClick;
};
