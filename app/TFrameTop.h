#pragma once

// The title frame on top of every work-area screen: the logo, the title label and the close
// button "X", whose click the window sessions bind.

#include "ui_TFrameTop.h"

#include <QFrame>

class TFrameTop : public QFrame, private Ui::TFrameTop
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TFrameTop::btnCloseForm;
    using Ui::TFrameTop::Image1;
    using Ui::TFrameTop::Titulo;

    explicit TFrameTop(QWidget* aParent = nullptr);
};
