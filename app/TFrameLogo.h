#pragma once

// The logo frame of the about box.

#include "ui_TFrameLogo.h"

#include <QFrame>

class TFrameLogo : public QFrame, private Ui::TFrameLogo
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TFrameLogo::Image1;

    explicit TFrameLogo(QWidget* aParent = nullptr);
};
