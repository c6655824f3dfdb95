#pragma once

// A digital clock: the date (dd/MM/yyyy) and the time, refreshed every second while it runs.
// Each tick passes the current time on through GetTime.

#include <QLabel>
#include <QTime>

class QTimer;

class TDigitalClock : public QLabel
{
    Q_OBJECT
public:
    explicit TDigitalClock(QWidget* aParent = nullptr);

    // A stopped clock keeps its last time.
    void setRunning(bool aRunning);
    bool Running() const;

Q_SIGNALS:
    void GetTime(const QTime& aTime);

private:
    void Tick();

    QTimer* FTimer;
};
