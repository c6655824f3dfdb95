#include "app/TfrmBaseDLG.h"

#include "app/TPictureBox.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

TfrmBaseDLG::TfrmBaseDLG(QWidget* aParent) : QWidget(aParent, Qt::Window | Qt::FramelessWindowHint)
{
    Ui::TfrmBaseDLG::setupUi(this);
    setObjectName(QStringLiteral("frmBaseDLG"));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The pictures are vector drawings made at the size they are shown in, once per run.
    img1->setPixmap(ResourcePixmap(QStringLiteral(":/norvadel/splash.svg"), size()));
    Icone->setPixmap(ResourcePixmap(QStringLiteral(":/norvadel/icon.svg"), QSize(65, 65)));
    // The names stand out from the desktop's own text size, whatever it is.
    for (QLabel* label : {lblProject, lblVersao}) {
        QFont font = label->font();
        font.setPointSize(font.pointSize() + 4);
        label->setFont(font);
    }
}

void TfrmBaseDLG::set_iProject(const QString& aValue)
{
    FProject = aValue;
    lblProject->setText(aValue);
}

void TfrmBaseDLG::set_iVersion(const QString& aValue)
{
    FVersion = aValue;
    lblVersao->setText(aValue);
}

void TfrmBaseDLG::set_iTitle(const QString& aValue)
{
    FTitle = aValue;
    Titulo->setText(aValue);
}

void TfrmBaseDLG::MostraForm()
{
    show();
}

void TfrmBaseDLG::resizeEvent(QResizeEvent* aEvent)
{
    QWidget::resizeEvent(aEvent);
    img1->setGeometry(rect());
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 18, 18);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
