#pragma once

// An indicator light: a lamp that is on (lit green) or off (grey).

#include <QWidget>

class TIndicatorLight : public QWidget
{
    Q_OBJECT
public:
    explicit TIndicatorLight(QWidget* aParent = nullptr);

    void setActive(bool aActive);
    bool Active() const { return FActive; }

    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    bool FActive = true;
};
