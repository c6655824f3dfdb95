#pragma once

// The logo frame of the about box.

#include "ui_TFrameLogo.h"

#include <QFrame>

class TFrameLogo : public QFrame, public Ui::TFrameLogo
{
    Q_OBJECT
public:
    explicit TFrameLogo(QWidget* aParent = nullptr);
};
