#include "support/TAnalogClock.h"

#include <QPainter>

TAnalogClock::TAnalogClock(QWidget* aParent) : QWidget(aParent), FTime(QTime::currentTime()) {}

void TAnalogClock::setTime(const QTime& aTime)
{
    FTime = aTime;
    update();
}

void TAnalogClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(side / 200.0, side / 200.0);
    painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 3));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(0, 0), 95, 95);
    for (int i = 0; i < 12; ++i) {
        painter.drawLine(0, -88, 0, -80);
        painter.rotate(30);
    }
    const auto hand = [&painter](double aDegrees, int aLength, int aWidth) {
        painter.save();
        painter.rotate(aDegrees);
        painter.setPen(QPen(QColor(0x22, 0x22, 0x22), aWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(0, 10, 0, -aLength);
        painter.restore();
    };
    hand(30.0 * (FTime.hour() % 12) + FTime.minute() / 2.0, 50, 6);
    hand(6.0 * FTime.minute() + FTime.second() / 10.0, 75, 4);
    hand(6.0 * FTime.second(), 80, 1);
}
