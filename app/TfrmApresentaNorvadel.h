#pragma once

// TfrmApresentaNorvadel: the welcome screen, first window of the session "Principal". Its buttons
// open the working screens and the control panel for a logged-in user; without a login each press
// puts the login message on top of the news area. It also holds the summary grid of the hits that
// checks report, and the links "Sobre" and "Ajuda".

#include "app/TfrmApresenta.h"
#include "ui_TfrmApresentaNorvadel.h"

#include <QPointer>
#include <QSet>

class TResultsTableModel;

class TfrmApresentaNorvadel : public TfrmApresenta, private Ui::TfrmApresentaNorvadel
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmApresentaNorvadel::advstrngrdAcertos;
    using Ui::TfrmApresentaNorvadel::btnCadAposta;
    using Ui::TfrmApresentaNorvadel::btnConferencia;
    using Ui::TfrmApresentaNorvadel::btnEstatisticas;
    using Ui::TfrmApresentaNorvadel::btnLancaConcurso;
    using Ui::TfrmApresentaNorvadel::btnOneButton;
    using Ui::TfrmApresentaNorvadel::btnPainelDeControle;
    using Ui::TfrmApresentaNorvadel::cxMemoNoticias;
    using Ui::TfrmApresentaNorvadel::jvLbl1;
    using Ui::TfrmApresentaNorvadel::jvLbl2;
    using Ui::TfrmApresentaNorvadel::jvLbl3;
    using Ui::TfrmApresentaNorvadel::lbl1;
    using Ui::TfrmApresentaNorvadel::lbl2;
    using Ui::TfrmApresentaNorvadel::lbl3;
    using Ui::TfrmApresentaNorvadel::pnl1;

    explicit TfrmApresentaNorvadel(QWidget* aParent = nullptr);

    // After a login: nothing to load.
    void Inicializa();
    // After a logout: the title, the summary grid (its row count kept) and the news are emptied.
    void Clear();
    // Puts aMessage on top of the news area.
    void News(const QString& aMessage);

    static QString LoginMessage();

    TResultsTableModel* Acertos() const { return FAcertos; }

    // The handlers, also run directly by the screens that open others.
    void btnCadApostaClick();
    void btnLancaConcursoClick();
    void btnConferenciaClick();
    void btnEstatisticasClick();
    void btnPainelDeControleClick();
    void btnOneButtonClick();
    void lbl2Click();
    void lbl3Click();

protected:
    void FormClose() override;

private:
    void WorkScreenOpen(const QString& aButton);

    TResultsTableModel* FAcertos;
    QSet<QString> FOpening; // the buttons whose screen is being opened
};

extern QPointer<TfrmApresentaNorvadel> frmApresentaNorvadel;
