#include "app/TfrmSobreNorvadel.h"

#include "app/Dialogs.h"

#include <QPushButton>

QPointer<TfrmSobreNorvadel> frmSobreNorvadel;

TfrmSobreNorvadel::TfrmSobreNorvadel(QWidget* aParent) : TFrmSobre(aParent)
{
    Ui::TfrmSobreNorvadel::setupUi(this);
    setObjectName(QStringLiteral("frmSobreNorvadel"));
    // This box's controls go into the places the about box keeps for them: one on each page, the
    // rest in the right column under the version.
    layPageSobre->addWidget(cxMemoNoticias);
    layPageColaboradores->addWidget(cxMemo1);
    layPageInscricao->addWidget(lbl1);
    layRightColumn->addWidget(lbl2);
    layRightColumn->addWidget(btnAtualizar, 0, Qt::AlignHCenter);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmSobreNorvadel::btnAtualizarClick);
}

void TfrmSobreNorvadel::btnAtualizarClick()
{
    // Updates are not offered: the program is installed through the system's packages.
    Dialogs::Message(this, QStringLiteral("Não implementado nesta versão"));
}
