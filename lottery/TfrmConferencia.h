#pragma once

// TfrmConferencia: the checking screen. It offers the contests to check (the newest N, or the ones
// typed in during this run, as the lottery options say), runs the check of the marked bet groups
// against the checked contests into the results grid (pausable and stoppable between contests),
// copies the results of the chosen hit levels into the welcome screen's summary, searches the grid
// by hit level, and saves the grid as a results file in the user's folder or reads one back.
//
// Each result row that reaches a prize level shows its prize ("Prêmio"), from the contests' prizes
// kept beside Concursos.inx; once a run is over, a small table tells per group and in total what
// its bets cost, won and the balance over the contests it went through. A prize or a cost that is
// not known is shown as unknown, never as zero.
//
// A run works on the interface thread, one contest at a time, and lets the window repaint every
// few tens of milliseconds; meanwhile the controls that could start another run or change its
// input are disabled. Closing this screen or the bet groups screen, or logging out, during a run
// ends the run at the contest boundary where it is, before anything else happens.

#include "app/TfrmBasic.h"
#include "lottery/TCheckEngine.h"
#include "ui_TfrmConferencia.h"

#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QMenu;
class TResultsTableModel;
class TfrmDlgProgress;

class TfrmConferencia : public TfrmBasic, private Ui::TfrmConferencia
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmConferencia::btn1;
    using Ui::TfrmConferencia::btn2;
    using Ui::TfrmConferencia::btnAbrirResultSalvo;
    using Ui::TfrmConferencia::btnPlay;
    using Ui::TfrmConferencia::btnResProcessar;
    using Ui::TfrmConferencia::btnStop;
    using Ui::TfrmConferencia::cbbBuscarPor;
    using Ui::TfrmConferencia::chkDirection;
    using Ui::TfrmConferencia::cxchkcomboConcursos;
    using Ui::TfrmConferencia::cxMemoNoticias;
    using Ui::TfrmConferencia::edtResultFileName;
    using Ui::TfrmConferencia::grp1;
    using Ui::TfrmConferencia::lbl1;
    using Ui::TfrmConferencia::lbl2;
    using Ui::TfrmConferencia::lbl3;
    using Ui::TfrmConferencia::lbl4;
    using Ui::TfrmConferencia::lbl6;
    using Ui::TfrmConferencia::lblPausado;
    using Ui::TfrmConferencia::lblRecarregar;
    using Ui::TfrmConferencia::lblResLimpaGrade;
    using Ui::TfrmConferencia::pbArmazena;
    using Ui::TfrmConferencia::pbBarResult;
    using Ui::TfrmConferencia::pgcResultadosControle;
    using Ui::TfrmConferencia::pnlBusca;
    using Ui::TfrmConferencia::stgResResultados;
    using Ui::TfrmConferencia::stgResResumo;
    using Ui::TfrmConferencia::ts1;
    using Ui::TfrmConferencia::ts2;

    // What the screen needs of the welcome screen that owns it: its summary grid, and the actions
    // of its buttons "Cadastrar Apostas" and "Lançar concursos" (they create, dock and show the
    // bet groups and the contest results screens).
    struct TLinks
    {
        TResultsTableModel* Summary = nullptr;
        std::function<void()> CadApostaOpen;
        std::function<void()> LancaResOpen;
    };

    // Creation runs ScreenReload: it may open the bet groups and contest results screens, and
    // fills the contest list.
    TfrmConferencia(QWidget* aParent, TLinks aLinks);
    ~TfrmConferencia() override;

    // Whether the welcome screen shows this screen when the user opens it.
    bool iShow() const { return FShow; }
    // The contest list has a checked entry.
    bool iCheckeds() const;
    TStatusPlay iStatusPlay() const { return FEngine.State(); }
    TResultsTableModel* Results() const { return FResults; }

    // The marked groups allow a check, under the options in force on the settings screen.
    bool GroupsReady();
    // Rebuilds the contest list from the contest results screen under the options in force.
    void ContestListFill();
    // Opens the bet groups and contest results screens when needed and rebuilds the contest list.
    void ScreenReload();
    // "Um botão faz tudo": rebuilds the contest list under the options in force, as
    // "Recarregar..." does, and with aRun runs the check at once, as "Processar" does (RunEnded
    // follows). False, starting nothing, when nobody is logged in, a run or a file read is under
    // way, the marked groups do not allow a check or no contest is offered.
    bool CheckStart(bool aRun);
    // Ends a run that plays or is paused where it stands (a contest boundary) and gives the
    // controls back; nothing when no run goes on.
    void RunStop();
    // Empties the screen of the user's data at logout: the contest list, the results, the
    // welcome screen's summary rows, the file name and the search. A run or a file read under
    // way ends first; the screen is emptied as soon as it has, and offers the next user's
    // contests again at the next opening.
    void Clear();

    // How often, in ms, a run and the filling of the contest list let the window handle its
    // events; 0 lets it after every contest (the tests act between contests).
    static void SetPumpInterval(int aMilliseconds);

    // Made in code: a popup menu has no place in the Designer file of a plain widget.
    QMenu* pm1;

    // The handlers.
    void btnResProcessarClick();
    void btnPlayClick();
    void btnStopClick();
    void lblRecarregarClick();
    void pgcResultadosControleChange(int aIndex);
    void btn1Click();
    void chkDirectionClick();
    void Desmarcartudo1Click();
    void Marcartudo1Click();
    void Invertermarcas1Click();
    void lblResLimpaGradeClick();
    void btn2Click();
    void btnAbrirResultSalvoClick();

Q_SIGNALS:
    // A run has ended, finished or stopped; its rows are on top of the results grid.
    void RunEnded();

protected:
    void FormClose() override;

private:
    void PauseWait();
    // Lets the window handle its events once the pump interval has passed since the last time.
    // False when the screen went away meanwhile.
    bool PumpWhenDue();
    // Shows the rows the run added on top, here and in the summary.
    void GridsSync();
    // Disables (false) or enables the controls that could start a run or change its input.
    void RunControlsEnable(bool aEnable);
    std::array<bool, 6> SummaryLevels();
    std::vector<TBetGroup> CheckedGroups() const;
    // The price table the costs of a run are counted with; asked once per run.
    TPriceTable PricesInForce();
    // Fills stgResResumo with what the run that just ended spent and won; an empty list empties it.
    void PrizeSummaryShow(const std::vector<TPrizeSummary>& aSummaries);
    // Empties the screen now (Clear, once nothing is under way).
    void Empty();

    TLinks FLinks;
    QPointer<TResultsTableModel> FSummary;
    TResultsTableModel* FResults;
    TCheckEngine FEngine;
    QPointer<TfrmDlgProgress> FdlgProgress;
    int FLinha = 0;         // the grid row (1 = the top data row) where the last search stopped
    bool FDirection = true; // searching downwards
    bool FShow = true;
    bool FRunEnding = false;    // a close or logout ends the run where it stands
    bool FBusy = false;         // a results file is being read
    bool FRunning = false;      // btnResProcessarClick's loop is under way
    bool FClearPending = false; // a logout came while a run or a read was under way
    qint64 FLastPump = 0;
};

extern QPointer<TfrmConferencia> frmConferencia;
