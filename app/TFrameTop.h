#pragma once

// The title frame on top of every work-area screen: the logo, the title label and the close
// button "X", whose click the window sessions bind.

#include "ui_TFrameTop.h"

#include <QFrame>

class TFrameTop : public QFrame, public Ui::TFrameTop
{
    Q_OBJECT
public:
    explicit TFrameTop(QWidget* aParent = nullptr);
};
