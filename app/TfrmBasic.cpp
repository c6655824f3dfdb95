#include "app/TfrmBasic.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

TfrmBasic::TfrmBasic(QWidget* aParent) : QWidget(aParent)
{
    // Mouse tracking on the screen and its client area (in the form): the main window reveals its
    // hidden side panels when the mouse comes near their edge.
    Ui::TfrmBasic::setupUi(this);
    setWindowTitle(QStringLiteral("Formulário Básico"));
}

void TfrmBasic::MostraForm(QWidget* aParent, bool aModal)
{
    if (aParent) {
        if (parentWidget() != aParent)
            setParent(aParent);
        setGeometry(aParent->rect());
        if (aParent->layout() && aParent->layout()->indexOf(this) < 0)
            aParent->layout()->addWidget(this);
        show();
        raise();
        return;
    }
    if (aModal) {
        setWindowModality(Qt::ApplicationModal);
        show();
        // The screen may be destroyed while the loop runs.
        const QPointer<TfrmBasic> self(this);
        QEventLoop loop;
        while (self && self->isVisible())
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    show();
}

void TfrmBasic::showEvent(QShowEvent* aEvent)
{
    QWidget::showEvent(aEvent);
    FormShow();
}

void TfrmBasic::closeEvent(QCloseEvent* aEvent)
{
    Q_EMIT Closing();
    FormClose();
    aEvent->accept();
}

void TfrmBasic::CloseForm()
{
    if (isVisible()) {
        close();
        return;
    }
    Q_EMIT Closing();
    FormClose();
}
