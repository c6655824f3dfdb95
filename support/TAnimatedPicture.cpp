#include "support/TAnimatedPicture.h"

#include <QPainter>
#include <QTimer>

TAnimatedPicture::TAnimatedPicture(QWidget* aParent) : QWidget(aParent), FTimer(new QTimer(this))
{
    FTimer->setInterval(80);
    connect(FTimer, &QTimer::timeout, this, [this] {
        FAngle = (FAngle + 30) % 360;
        update();
    });
    setAccessibleDescription(QStringLiteral("parado"));
}

void TAnimatedPicture::setAnimated(bool aAnimated)
{
    FAnimated = aAnimated;
    if (aAnimated)
        FTimer->start();
    else
        FTimer->stop();
    // What a screen reader (and the end-to-end tests) can tell of the picture.
    setAccessibleDescription(aAnimated ? QStringLiteral("animando") : QStringLiteral("parado"));
    update();
}

void TAnimatedPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height()) - 8;
    const QRect ring((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 5));
    painter.drawEllipse(ring);
    painter.setPen(
        QPen(FAnimated ? QColor(0x1b, 0x8a, 0x3a) : QColor(0x99, 0x99, 0x99), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, -FAngle * 16, 90 * 16);
}
