#pragma once

// The help window: the user guide (HTML with its pictures) shown by the program itself, so that
// "Ajuda" opens on every computer, one without a web browser too. Links to other pages of the
// guide and to places in a page are followed here, with "Voltar" and "Avançar"; an address on the
// web, or a file that is no page, goes to the desktop, and when the desktop cannot open it a
// message says so.

#include "ui_TfrmAjuda.h"

#include <QPointer>
#include <QWidget>

class QUrl;

class TfrmAjuda : public QWidget, private Ui::TfrmAjuda
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmAjuda::btnAvancar;
    using Ui::TfrmAjuda::btnInicio;
    using Ui::TfrmAjuda::btnVoltar;
    using Ui::TfrmAjuda::txtAjuda;

    // A window of its own, closed with aParent.
    explicit TfrmAjuda(QWidget* aParent = nullptr);

    // Shows the page aFile (an HTML file) and makes it the page "Início" returns to, with no
    // history before it.
    void PageOpen(const QString& aFile);

    // The program's help window (frmAjuda), created with aParent on first use, in front. It shows
    // aFile, unless it already shows that guide: then the reader stays where they were.
    static TfrmAjuda* Show(QWidget* aParent, const QString& aFile);

private:
    void LinkOpen(const QUrl& aUrl);
    QString FHome; // the page PageOpen showed
};

extern QPointer<TfrmAjuda> frmAjuda;
