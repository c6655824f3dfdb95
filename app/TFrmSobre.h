#pragma once

// TFrmSobre: the about box. The window caption reads "Sobre - " followed by _iTitle; the project
// name scrolls from right to left.
//
// A derived box fills the three pages through their layouts (layPageSobre, layPageColaboradores,
// layPageInscricao) and adds its own controls to the right column under the logo and the version
// (layRightColumn).

#include "ui_TFrmSobre.h"

#include <QDialog>

class QTimer;

class TFrmSobre : public QDialog, public Ui::TFrmSobre
{
    Q_OBJECT
public:
    explicit TFrmSobre(QWidget* aParent = nullptr);

    void set_iProject(const QString& aValue);
    void set_iVersion(const QString& aValue);
    void set_iTitle(const QString& aValue);

private:
    void ScrollStep();

    QString FTitle;
    QString FVersion;
    QString FProject;
    QTimer* FScroll;
    int FScrollOffset = 0;
};
