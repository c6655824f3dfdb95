#include "app/TfrmSplash.h"

TfrmSplash::TfrmSplash(QWidget* aParent) : TfrmBaseDLG(aParent)
{
    Ui::TfrmSplash::setupUi(Content());
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlag(Qt::SplashScreen);
    resize(703, 435);
}
