#pragma once

// An animated picture: a ring whose arc turns while it animates and stands still otherwise. The
// connectivity monitor shows each state with one.

#include <QWidget>

class QTimer;

class TAnimatedPicture : public QWidget
{
    Q_OBJECT
public:
    explicit TAnimatedPicture(QWidget* aParent = nullptr);

    void setAnimated(bool aAnimated);
    bool Animated() const { return FAnimated; }

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    QTimer* FTimer;
    bool FAnimated = false;
    int FAngle = 0;
};
