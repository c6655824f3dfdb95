#include "app/TfrmSplashNorvadel.h"

#include <QGraphicsDropShadowEffect>
#include <QIcon>

TfrmSplashNorvadel::TfrmSplashNorvadel(QWidget* aParent) : TfrmSplash(aParent)
{
    Ui::TfrmSplashNorvadel::setupUi(Content());
    setObjectName(QStringLiteral("frmSplashNorvadel"));
    auto* shadow = new QGraphicsDropShadowEffect(jvLbl1);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(4);
    jvLbl1->setGraphicsEffect(shadow);
    jvImg1->setPixmap(QIcon(QStringLiteral(":/norvadel/logo.svg")).pixmap(QSize(220, 96)));
}
