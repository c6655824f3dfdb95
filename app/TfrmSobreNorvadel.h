#pragma once

// The about box of Norvadel: the maker's presentation, the thanks to contributors, and the
// "Atualizar" button (updates are not offered in this version).

#include "app/TFrmSobre.h"
#include "ui_TfrmSobreNorvadel.h"

#include <QPointer>

class TfrmSobreNorvadel : public TFrmSobre, public Ui::TfrmSobreNorvadel
{
    Q_OBJECT
public:
    explicit TfrmSobreNorvadel(QWidget* aParent = nullptr);

private:
    void btnAtualizarClick();
};

extern QPointer<TfrmSobreNorvadel> frmSobreNorvadel;
