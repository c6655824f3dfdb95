#pragma once

#include "app/TfrmSplash.h"
#include "ui_TfrmSplashNorvadel.h"

class TfrmSplashNorvadel : public TfrmSplash, private Ui::TfrmSplashNorvadel
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmSplashNorvadel::jvImg1;
    using Ui::TfrmSplashNorvadel::jvLbl1;

    explicit TfrmSplashNorvadel(QWidget* aParent = nullptr);
};
