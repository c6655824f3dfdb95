#include "app/TfrmApresenta.h"

#include "util/VersionInfo.h"

#include <QGraphicsDropShadowEffect>

TfrmApresenta::TfrmApresenta(QWidget* aParent) : TfrmBasic(aParent)
{
    Ui::TfrmApresenta::setupUi(ClientArea());
    setObjectName(QStringLiteral("frmApresenta"));
    setWindowTitle(QStringLiteral("Apresentação"));
    auto* shadow = new QGraphicsDropShadowEffect(LblVersao);
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(3);
    shadow->setColor(QColor(0xc9, 0xa2, 0x27));
    LblVersao->setGraphicsEffect(shadow);
    LblVersao->setText(QStringLiteral("Versão: ") + GetVersionValue(QStringLiteral("FileVersion"), VersionInfo));
}
