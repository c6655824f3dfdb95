#include "app/TFrameTop.h"

#include "app/TPictureBox.h"

TFrameTop::TFrameTop(QWidget* aParent) : QFrame(aParent)
{
    Ui::TFrameTop::setupUi(this);
    setObjectName(QStringLiteral("FrameTop1"));
    // The logo is a vector picture drawn at the frame's size, once for every screen.
    Image1->setPixmap(ResourcePixmap(QStringLiteral(":/norvadel/logo.svg"), QSize(64, 28)));
}
