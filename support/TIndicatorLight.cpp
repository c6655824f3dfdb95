#include "support/TIndicatorLight.h"

#include <QPainter>

TIndicatorLight::TIndicatorLight(QWidget* aParent) : QWidget(aParent)
{
    setAccessibleDescription(QStringLiteral("ligado"));
}

void TIndicatorLight::setActive(bool aActive)
{
    FActive = aActive;
    setAccessibleDescription(aActive ? QStringLiteral("ligado") : QStringLiteral("desligado"));
    update();
}

void TIndicatorLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height()) - 2;
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    painter.setBrush(FActive ? QColor(0x2e, 0xcc, 0x40) : QColor(0x88, 0x88, 0x88));
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
