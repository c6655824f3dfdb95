#pragma once

// TfrmBaseDLG: the base of the borderless, picture-shaped dialogs (the splash forms, the progress
// dialog, the crash report). It shows the project name, the version and a title in its header
// panel; the three are write-only properties.
//
// The form's members: ShaperDLG (cuts the window to its rounded outline), img1 (the picture
// behind everything), Icone, Titulo, lblVersao and lblProject.

#include "ui_TfrmBaseDLG.h"

#include <QWidget>

class TfrmBaseDLG : public QWidget, private Ui::TfrmBaseDLG
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmBaseDLG::DialogContent;
    using Ui::TfrmBaseDLG::Icone;
    using Ui::TfrmBaseDLG::img1;
    using Ui::TfrmBaseDLG::lblProject;
    using Ui::TfrmBaseDLG::lblVersao;
    using Ui::TfrmBaseDLG::ShaperDLG;
    using Ui::TfrmBaseDLG::Titulo;

    explicit TfrmBaseDLG(QWidget* aParent = nullptr);

    void set_iProject(const QString& aValue);
    void set_iVersion(const QString& aValue);
    void set_iTitle(const QString& aValue);

    // Shows the dialog, not modally.
    virtual void MostraForm();

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    // Where derived dialogs put their own controls, between the names and the header panel. It has
    // no layout of its own: a derived dialog lays it out with its own form, setupUi(Content()).
    QWidget* Content() const { return DialogContent; }

private:
    QString FProject;
    QString FVersion;
    QString FTitle;
};
