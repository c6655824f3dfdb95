#pragma once

#include "app/TfrmSplash.h"
#include "ui_TfrmSplashNorvadel.h"

class TfrmSplashNorvadel : public TfrmSplash, public Ui::TfrmSplashNorvadel
{
    Q_OBJECT
public:
    explicit TfrmSplashNorvadel(QWidget* aParent = nullptr);
};
