#include "app/TFrmSobre.h"

#include <QTimer>

TFrmSobre::TFrmSobre(QWidget* aParent) : QDialog(aParent)
{
    Ui::TFrmSobre::setupUi(this);
    setObjectName(QStringLiteral("FrmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    FScroll = new QTimer(this);
    FScroll->setInterval(180);
    connect(FScroll, &QTimer::timeout, this, &TFrmSobre::ScrollStep);
}

void TFrmSobre::set_iProject(const QString& aValue)
{
    FScroll->stop();
    FProject = aValue;
    FScrollOffset = 0;
    jvbLabelProject->setText(aValue);
    jvbLabelProject->setAccessibleName(aValue);
    FScroll->start();
}

void TFrmSobre::set_iVersion(const QString& aValue)
{
    FVersion = aValue;
    jvLabelVersao->setText(aValue);
}

void TFrmSobre::set_iTitle(const QString& aValue)
{
    FTitle = aValue;
    setWindowTitle(QStringLiteral("Sobre - ") + aValue);
}

void TFrmSobre::ScrollStep()
{
    // The text runs from right to left: a window over the text and a gap, moving by one letter.
    if (FProject.isEmpty())
        return;
    const QString loop = FProject + QStringLiteral("     ");
    FScrollOffset = (FScrollOffset + 1) % int(loop.size());
    jvbLabelProject->setText((loop.mid(FScrollOffset) + loop.left(FScrollOffset)).trimmed());
}
