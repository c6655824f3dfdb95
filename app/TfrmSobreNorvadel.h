#pragma once

// The about box of Norvadel: the maker's presentation, the thanks to contributors, and the
// "Atualizar" button (updates are not offered in this version).

#include "app/TFrmSobre.h"
#include "ui_TfrmSobreNorvadel.h"

#include <QPointer>

class TfrmSobreNorvadel : public TFrmSobre, private Ui::TfrmSobreNorvadel
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmSobreNorvadel::btnAtualizar;
    using Ui::TfrmSobreNorvadel::cxMemo1;
    using Ui::TfrmSobreNorvadel::cxMemoNoticias;
    using Ui::TfrmSobreNorvadel::lbl1;
    using Ui::TfrmSobreNorvadel::lbl2;

    explicit TfrmSobreNorvadel(QWidget* aParent = nullptr);

private:
    void btnAtualizarClick();
};

extern QPointer<TfrmSobreNorvadel> frmSobreNorvadel;
