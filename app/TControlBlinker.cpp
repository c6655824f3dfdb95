#include "app/TControlBlinker.h"

#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

} // namespace

TControlBlinker::TControlBlinker(QWidget* aControl, int aFirst, int aTicks, std::function<QColor()> aOwnColour,
                                 QObject* aParent)
    : QObject(aParent), FControl(aControl), FTimer(new QTimer(this)), FFirst(aFirst), FTicks(aTicks),
      FOwnColour(std::move(aOwnColour))
{
    FTimer->setInterval(FFirst);
    connect(FTimer, &QTimer::timeout, this, &TControlBlinker::Tick);
}

void TControlBlinker::Start()
{
    FTimer->start(FFirst);
}

void TControlBlinker::Tick()
{
    if (FTicks > 0 && ++FCount >= FTicks) {
        FTimer->stop();
        FCount = 0;
    }
    QPalette palette = FControl->palette();
    const bool toSilver = palette.color(QPalette::Base) != kSilver;
    palette.setColor(QPalette::Base, toSilver ? kSilver : FOwnColour());
    FControl->setPalette(palette);
    FTimer->setInterval(toSilver ? kSilverTime : kOwnTime);
}
