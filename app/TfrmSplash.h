#pragma once

// TfrmSplash: the first splash of the start-up; TfrmSplashNorvadel adds the greeting and the
// picture of the second one. Neither has behaviour of its own.

#include "app/TfrmBaseDLG.h"
#include "ui_TfrmSplash.h"

class TfrmSplash : public TfrmBaseDLG, private Ui::TfrmSplash
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmSplash::ShaperSplash;

    explicit TfrmSplash(QWidget* aParent = nullptr);
};
