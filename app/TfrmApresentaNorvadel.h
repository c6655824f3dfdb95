#pragma once

// TfrmApresentaNorvadel: the welcome screen, first window of the session "Principal". Its buttons
// open the working screens and the control panel for a logged-in user; without a login each press
// puts the login message on top of the news area. "Um botão faz tudo" fetches the new contests and
// checks them (TOneButtonRun); after the first login of a run it may do so by itself (the option
// "Fazer tudo ao iniciar quando houver sorteio novo"). It also holds the summary grid of the hits
// that checks report, and the links "Sobre" and "Ajuda".

#include "app/TfrmApresenta.h"
#include "ui_TfrmApresentaNorvadel.h"

#include <QPointer>
#include <QSet>

class TOneButtonRun;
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

    // After a login: nothing to load. After the first login of the run, with the option "Fazer
    // tudo ao iniciar quando houver sorteio novo" on, "Um botão faz tudo" runs by itself once the
    // logon is over, when a draw has happened since the newest contest held (OneButtonAuto).
    void Inicializa();
    // After a logout: the title, the summary grid (its row count kept) and the news are emptied.
    void Clear();
    // Puts aMessage on top of the news area.
    void News(const QString& aMessage);

    static QString LoginMessage();

    TResultsTableModel* Acertos() const { return FAcertos; }
    TOneButtonRun* OneButton() const { return FOneButton; }

    // The handlers, also run directly by the screens that open others.
    void btnCadApostaClick();
    void btnLancaConcursoClick();
    void btnConferenciaClick();
    void btnEstatisticasClick();
    void btnPainelDeControleClick();
    void btnOneButtonClick();
    // The run at start-up: "Um botão faz tudo" when a draw has happened since the draw date of the
    // newest contest held (the facts file's); without that date nothing is done, and the log says
    // why.
    void OneButtonAuto();
    void lbl2Click();
    void lbl3Click();

protected:
    void FormClose() override;

private:
    void WorkScreenOpen(const QString& aButton);

    TResultsTableModel* FAcertos;
    TOneButtonRun* FOneButton;
    bool FAutoAsked = false; // the first login of the run has been seen
    QSet<QString> FOpening;  // the buttons whose screen is being opened
};

extern QPointer<TfrmApresentaNorvadel> frmApresentaNorvadel;
