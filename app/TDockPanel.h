#pragma once

// A panel of the main window's dock site: the top "Menu" panel and the left "Utilidades" panel.
// It lies over the work area. In auto-hide mode it stays hidden until Reveal (the main window
// reveals it when the mouse comes near its edge) and slides back a moment after the mouse is off
// it while the keyboard focus is not inside it: a panel where the user types stays out until
// the focus goes elsewhere. The main window reports every move of the mouse (MouseMoved) and its
// leaving the window (MouseGone), so that a panel the mouse never entered, or one that takes no
// mouse events, slides back too. Forms are docked into Body().

#include <QFrame>

class QLabel;
class QTimer;
class QToolButton;

class TDockPanel : public QFrame
{
    Q_OBJECT
public:
    // An empty aCaption gives a panel without a caption bar.
    TDockPanel(const QString& aName, const QString& aCaption, QWidget* aParent);

    bool AutoHide() const { return FAutoHide; }
    void setAutoHide(bool aValue);
    void Reveal();
    // The mouse is at aGlobalPos, over the main window.
    void MouseMoved(const QPointF& aGlobalPos);
    // The mouse has left the main window.
    void MouseGone();
    // A slide back is due once the mouse and the focus are both away.
    bool HidePending() const;
    QWidget* Body() const { return FBody; }

Q_SIGNALS:
    void Activated();

protected:
    void enterEvent(QEnterEvent* aEvent) override;
    void leaveEvent(QEvent* aEvent) override;

private:
    void HideLater();
    void HideIfIdle();

    QWidget* FBody;
    QTimer* FHideTimer;
    bool FAutoHide = false;
    bool FMouseOver = false; // the mouse is over the panel, as far as the last move told
};
