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

class TFrmSobre : public QDialog, private Ui::TFrmSobre
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TFrmSobre::cxPageControl1;
    using Ui::TFrmSobre::FrameLogo1;
    using Ui::TFrmSobre::FRightColumn;
    using Ui::TFrmSobre::jvbLabelProject;
    using Ui::TFrmSobre::jvLabelVersao;
    using Ui::TFrmSobre::Label1;
    using Ui::TFrmSobre::Label2;
    using Ui::TFrmSobre::Label3;
    using Ui::TFrmSobre::PageColaboradores;
    using Ui::TFrmSobre::PageInscricao;
    using Ui::TFrmSobre::PageSobre;

    explicit TFrmSobre(QWidget* aParent = nullptr);

    void set_iProject(const QString& aValue);
    void set_iVersion(const QString& aValue);
    void set_iTitle(const QString& aValue);

protected:
    // Where a derived box places controls of its own: one on each page, the rest in the right column.
    using Ui::TFrmSobre::layPageColaboradores;
    using Ui::TFrmSobre::layPageInscricao;
    using Ui::TFrmSobre::layPageSobre;
    using Ui::TFrmSobre::layRightColumn;

private:
    void ScrollStep();

    QString FTitle;
    QString FVersion;
    QString FProject;
    QTimer* FScroll;
    int FScrollOffset = 0;
};
