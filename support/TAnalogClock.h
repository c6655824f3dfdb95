#pragma once

// An analogue clock showing the time it is given (the digital clock beside it gives it).

#include <QTime>
#include <QWidget>

class TAnalogClock : public QWidget
{
    Q_OBJECT
public:
    explicit TAnalogClock(QWidget* aParent = nullptr);

    void setTime(const QTime& aTime);
    QTime Time() const { return FTime; }

    QSize sizeHint() const override { return {110, 110}; }

protected:
    void paintEvent(QPaintEvent* aEvent) override;

private:
    QTime FTime;
};
