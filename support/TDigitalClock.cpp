#include "support/TDigitalClock.h"

#include "util/Clock.h"

#include <QTimer>

TDigitalClock::TDigitalClock(QWidget* aParent) : QLabel(aParent), FTimer(new QTimer(this))
{
    setAlignment(Qt::AlignCenter);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &TDigitalClock::Tick);
    FTimer->start();
    Tick();
}

void TDigitalClock::setRunning(bool aRunning)
{
    if (aRunning)
        FTimer->start();
    else
        FTimer->stop();
}

bool TDigitalClock::Running() const
{
    return FTimer->isActive();
}

void TDigitalClock::Tick()
{
    const QDateTime now = Now();
    setText(now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\n') +
            now.time().toString(QStringLiteral("HH:mm:ss")));
    Q_EMIT GetTime(now.time());
}
