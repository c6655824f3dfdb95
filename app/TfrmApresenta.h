#pragma once

// TfrmApresenta: the reusable welcome screen; it shows the program's version (LblVersao, which a
// derived screen places in its own layout).

#include "app/TfrmBasic.h"
#include "ui_TfrmApresenta.h"

class TfrmApresenta : public TfrmBasic, public Ui::TfrmApresenta
{
    Q_OBJECT
public:
    explicit TfrmApresenta(QWidget* aParent = nullptr);
};
