#include "app/TFrameLogo.h"

#include <QIcon>

TFrameLogo::TFrameLogo(QWidget* aParent) : QFrame(aParent)
{
    Ui::TFrameLogo::setupUi(this);
    setObjectName(QStringLiteral("FrameLogo1"));
    // A vector picture drawn at the size it is shown in.
    Image1->setPixmap(QIcon(QStringLiteral(":/norvadel/logo.svg")).pixmap(QSize(340, 150)));
}
