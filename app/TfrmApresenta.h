#pragma once

// TfrmApresenta: the reusable welcome screen; it shows the program's version (LblVersao, which a
// derived screen places in its own layout).

#include "app/TfrmBasic.h"
#include "ui_TfrmApresenta.h"

class TfrmApresenta : public TfrmBasic, private Ui::TfrmApresenta
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmApresenta::LblVersao;

    explicit TfrmApresenta(QWidget* aParent = nullptr);
};
