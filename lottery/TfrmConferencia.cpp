#include "lottery/TfrmConferencia.h"

#include "app/Dialogs.h"
#include "app/ProcessingDialog.h"
#include "app/TCheckCombo.h"
#include "app/TFrameTop.h"
#include "app/TLinkLabel.h"
#include "app/TResultsTableModel.h"
#include "app/TfrmDlgProgress.h"
#include "lottery/CheckRules.h"
#include "lottery/ContestFacts.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmLancaRes.h"
#include "lottery/TfrmTabelaPrecos.h"
#include "support/TMyException.h"
#include "util/Exceptions.h"
#include "util/Globals.h"
#include "util/TextUtils.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>

QPointer<TfrmConferencia> frmConferencia;

namespace {

int PumpInterval = 12;

// One clock for every pump of the screen.
qint64 Now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// The settings screen whose check boxes a check reads; made (hidden) when it does not exist.
TfrmConfigEspec* Settings(QWidget* aOwner)
{
    if (!frmConfigEspec) {
        QWidget* owner = aOwner->window() ? aOwner->window() : aOwner;
        frmConfigEspec = new TfrmConfigEspec(owner);
        frmConfigEspec->hide();
    }
    return frmConfigEspec;
}

} // namespace

void TfrmConferencia::SetPumpInterval(int aMilliseconds)
{
    PumpInterval = std::max(0, aMilliseconds);
}

TfrmConferencia::TfrmConferencia(QWidget* aParent, TLinks aLinks)
    : TfrmBasic(aParent), FLinks(std::move(aLinks)), FSummary(FLinks.Summary)
{
    setObjectName(QStringLiteral("frmConferencia"));
    setWindowTitle(QStringLiteral("Conferência"));
    setAccessibleName(windowTitle());
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Conferência"));

    Ui::TfrmConferencia::setupUi(ClientArea());

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    const auto menuItem = [this](const char* aName, const QString& aCaption, void (TfrmConferencia::*aHandler)()) {
        QAction* action = pm1->addAction(aCaption);
        action->setObjectName(QString::fromLatin1(aName));
        connect(action, &QAction::triggered, this, aHandler);
    };
    menuItem("Desmarcartudo1", QStringLiteral("Desmarcar tudo"), &TfrmConferencia::Desmarcartudo1Click);
    menuItem("Marcartudo1", QStringLiteral("Marcar tudo"), &TfrmConferencia::Marcartudo1Click);
    menuItem("Invertermarcas1", QStringLiteral("Inverter marcas"), &TfrmConferencia::Invertermarcas1Click);
    connect(cxchkcomboConcursos, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aAt) { pm1->popup(cxchkcomboConcursos->mapToGlobal(aAt)); });

    // "Pausado" half as large again as the screen's text, whatever size that is where it runs.
    QFont bigger = lblPausado->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
    bigger.setBold(true);
    lblPausado->setFont(bigger);
    // The run's controls show while a run goes on.
    lblPausado->hide();
    pbBarResult->hide();
    btnPlay->hide();
    btnStop->hide();
    // An editable box is named by its text on the accessibility bus; its line gets the label.
    cbbBuscarPor->lineEdit()->setAccessibleName(QStringLiteral("Buscar por:"));

    // The results grid: its heading row is the view's header, its rows the model's.
    FResults = new TResultsTableModel(this, true);
    stgResResultados->setModel(FResults);
    stgResResultados->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The drawn numbers and the bets are read whole: their columns are at least as wide as the
    // longest text they can hold (six drawn numbers; a bet of twenty). "Prêmio" takes the rest.
    const QFontMetrics metrics(stgResResultados->font());
    const int padding = 2 * stgResResultados->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const auto fits = [&](int aNumbers) {
        QStringList numbers(aNumbers, QStringLiteral("00"));
        return metrics.horizontalAdvance(numbers.join(u';')) + padding;
    };
    const int widths[5] = {74, std::max(114, fits(6)), std::max(243, fits(20)), 138, 106};
    for (int column = 0; column < 5; ++column)
        stgResResultados->setColumnWidth(column, widths[column]);

    connect(btnResProcessar, &QPushButton::clicked, this, &TfrmConferencia::btnResProcessarClick);
    connect(btnPlay, &QPushButton::clicked, this, &TfrmConferencia::btnPlayClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmConferencia::btnStopClick);
    connect(lblRecarregar, &TLinkLabel::clicked, this, &TfrmConferencia::lblRecarregarClick);
    connect(pgcResultadosControle, &QTabWidget::currentChanged, this, &TfrmConferencia::pgcResultadosControleChange);
    connect(btn1, &QPushButton::clicked, this, &TfrmConferencia::btn1Click);
    connect(chkDirection, &QCheckBox::clicked, this, &TfrmConferencia::chkDirectionClick);
    connect(lblResLimpaGrade, &TLinkLabel::clicked, this, &TfrmConferencia::lblResLimpaGradeClick);
    connect(btn2, &QPushButton::clicked, this, &TfrmConferencia::btn2Click);
    connect(btnAbrirResultSalvo, &QPushButton::clicked, this, &TfrmConferencia::btnAbrirResultSalvoClick);

    FLinha = 0;
    FDirection = chkDirection->isChecked();
    pgcResultadosControle->setCurrentIndex(0);
    FResults->HeadingWrite();
    ScreenReload();
}

TPriceTable TfrmConferencia::PricesInForce()
{
    // The player's own table when he keeps one in the settings; a copy at fault is told once.
    return PriceTableOfProgram(this).Table;
}

void TfrmConferencia::PrizeSummaryShow(const std::vector<TPrizeSummary>& aSummaries)
{
    stgResResumo->setRowCount(0);
    if (aSummaries.empty())
        return;
    const std::size_t groups = aSummaries.size() - 1;
    stgResResumo->setRowCount(int(aSummaries.size()));
    for (std::size_t i = 0; i < aSummaries.size(); ++i) {
        const TPrizeSummary& summary = aSummaries[i];
        const QString texts[7] = {i < groups ? FEngine.GroupName(int(i)) : QStringLiteral("Total"),
                                  QString::number(summary.Bets),
                                  QString::number(summary.Contests),
                                  PrizeSpentShown(summary),
                                  PrizeWonShown(summary),
                                  PrizeBalanceShown(summary),
                                  QString::number(summary.UnknownPrizes)};
        for (int column = 0; column < 7; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            stgResResumo->setItem(int(i), column, item);
        }
    }
    stgResResumo->resizeColumnsToContents();
}

TfrmConferencia::~TfrmConferencia()
{
    // A run still under way refers to the grids; it goes no further.
    FEngine.Finish();
}

bool TfrmConferencia::iCheckeds() const
{
    for (int i = 0; i < cxchkcomboConcursos->EntryCount(); ++i)
        if (cxchkcomboConcursos->State(i) == Qt::Checked)
            return true;
    return false;
}

bool TfrmConferencia::GroupsReady()
{
    if (!frmCadAposta)
        return false;
    const TfrmConfigEspec* settings = Settings(this);
    return ::GroupsReady(settings->chkGruposMarcados->isChecked(), settings->chkGruposManual->isChecked(),
                         frmCadAposta->iGrupos(), frmCadAposta->iCheckeds());
}

void TfrmConferencia::ContestListFill()
{
    FShow = true;
    ProcessingDialogOpen(FdlgProgress, this);
    FdlgProgress->set_iMin(0);
    FdlgProgress->set_iMax(100);
    FdlgProgress->set_iPosicao(0);
    FdlgProgress->MostraForm();
    FdlgProgress->insLog(QStringLiteral("Inicializando..."));
    FLastPump = -1;
    if (!PumpWhenDue())
        return;
    if (!frmLancaRes) {
        ProcessingDialogClose(FdlgProgress);
        return;
    }
    cxchkcomboConcursos->EntriesClear();
    const TfrmConfigEspec* settings = Settings(this);
    const std::vector<TContestRow> rows = frmLancaRes->iGridRows();
    const QPointer<TfrmConferencia> self(this);
    const auto progress = [&](int aPosition, int aMaximum, const TContestRow& aRow) {
        if (!self || !FdlgProgress)
            return false;
        FdlgProgress->set_iMax(aMaximum);
        FdlgProgress->set_iPosicao(aPosition);
        if (!PumpWhenDue() || !FdlgProgress)
            return false;
        if (FdlgProgress->_iResultado() == prCancel)
            return false;
        FdlgProgress->insLog(aRow.Numbers);
        return true;
    };
    const TContestListFill fill =
        ::ContestListFill(rows, settings->chkConcursosNovos->isChecked(), settings->chkConcursosUltimos->isChecked(),
                          settings->seUltimos->value(), progress);
    if (!self)
        return;
    if (!fill.Message.isEmpty()) {
        Dialogs::Message(this, fill.Message);
        if (FLinks.LancaResOpen)
            FLinks.LancaResOpen();
        FShow = false;
        ProcessingDialogClose(FdlgProgress);
        return;
    }
    for (const TContestEntry& entry : fill.Entries)
        cxchkcomboConcursos->EntryAdd(entry.Description, entry.ShortDescription, entry.State);
    ProcessingDialogClose(FdlgProgress);
}

void TfrmConferencia::ScreenReload()
{
    if (!frmCadAposta && FLinks.CadApostaOpen)
        FLinks.CadApostaOpen();
    if (GroupsReady()) {
        if (!frmLancaRes && FLinks.LancaResOpen)
            FLinks.LancaResOpen();
        ContestListFill();
        pgcResultadosControle->setCurrentIndex(0);
    } else {
        FShow = false;
    }
}

bool TfrmConferencia::CheckStart(bool aRun)
{
    if (!Logado || FBusy || FRunning || FEngine.State() != stpStoped)
        return false;
    ScreenReload();
    if (!FShow || !GroupsReady() || !iCheckeds())
        return false;
    if (aRun)
        btnResProcessarClick();
    return true;
}

void TfrmConferencia::lblRecarregarClick()
{
    if (!Logado || FEngine.State() != stpStoped)
        return;
    ScreenReload();
}

bool TfrmConferencia::PumpWhenDue()
{
    const qint64 now = Now();
    if (FLastPump >= 0 && now - FLastPump < PumpInterval)
        return true;
    const QPointer<TfrmConferencia> self(this);
    // Telling the views of the rows a run made costs about as much as making them (the grid's
    // row heading keeps an item per row), so the window answers before that as well as after.
    QApplication::processEvents();
    if (!self)
        return false;
    GridsSync();
    QApplication::processEvents();
    if (!self)
        return false;
    FLastPump = Now();
    return true;
}

void TfrmConferencia::GridsSync()
{
    FResults->Sync();
    if (FSummary)
        FSummary->Sync();
}

std::array<bool, 6> TfrmConferencia::SummaryLevels()
{
    const TfrmConfigEspec* settings = Settings(this);
    return {settings->chk1->isChecked(), settings->chk2->isChecked(), settings->chk3->isChecked(),
            settings->chk4->isChecked(), settings->chk5->isChecked(), settings->chk6->isChecked()};
}

std::vector<TBetGroup> TfrmConferencia::CheckedGroups() const
{
    // Each checked group in turn, from the top: the bet groups screen ends showing the last one.
    std::vector<TBetGroup> groups;
    const int checked = frmCadAposta->iCheckeds();
    for (int k = 1; k <= checked; ++k) {
        TBetGroup group;
        group.Name = frmCadAposta->SelectChecked(k);
        if (group.Name == u"None")
            break;
        const QListWidget* bets = frmCadAposta->lstListaItensDoGrupo;
        for (int b = 0; b < bets->count(); ++b)
            group.Bets.append(bets->item(b)->text());
        groups.push_back(std::move(group));
    }
    return groups;
}

void TfrmConferencia::RunControlsEnable(bool aEnable)
{
    pbBarResult->setVisible(!aEnable);
    btnPlay->setVisible(!aEnable);
    btnStop->setVisible(!aEnable);
    btnResProcessar->setEnabled(aEnable);
    lblResLimpaGrade->setEnabled(aEnable);
    cxchkcomboConcursos->setEnabled(aEnable);
    pnlBusca->setEnabled(aEnable);
    lblRecarregar->setEnabled(aEnable);
    if (frmCadAposta)
        frmCadAposta->EnablePanels(aEnable);
}

void TfrmConferencia::btnResProcessarClick()
{
    if (!Logado || FBusy || FRunning || FEngine.State() != stpStoped)
        return;
    if (!GroupsReady()) {
        Dialogs::Message(this, QStringLiteral("Nenhum grupo de apostas marcado para a conferência. Marque os grupos "
                                              "na janela de cadastro de apostas e clique em \"Recarregar...\"."));
        return;
    }
    if (!iCheckeds()) {
        Dialogs::Message(this, QStringLiteral("Nenhum concurso escolhido. Marque os concursos em \"Concursos "
                                              "cadastrados\" ou clique em \"Recarregar...\"."));
        cxchkcomboConcursos->setFocus();
        return;
    }
    std::vector<TContestEntry> entries;
    for (int i = 0; i < cxchkcomboConcursos->EntryCount(); ++i)
        entries.push_back(
            {cxchkcomboConcursos->Caption(i), cxchkcomboConcursos->ShortDescription(i), cxchkcomboConcursos->State(i)});
    RunControlsEnable(false);
    const std::vector<TBetGroup> groups = CheckedGroups();
    pbBarResult->setRange(0, int(entries.size()));
    pbBarResult->setValue(0);
    // The contests' dates and prizes: a file that cannot be read whole leaves the prizes it lacks
    // unknown, and the check goes on.
    TProblem<TFactsFault> factsProblem;
    const TContestFactsMap facts = ContestFactsRead(ContestFactsFileName(DataFolder), &factsProblem);
    if (factsProblem)
        LogErrorMessage(factsProblem.Text);
    PrizeSummaryShow({});
    FEngine.Start(entries, groups, SummaryLevels(), FResults->Rows(), FSummary ? &FSummary->Rows() : nullptr, &facts);
    FRunEnding = false;
    FRunning = true;
    // The bet groups screen closing ends the run before it lets its groups go.
    const QMetaObject::Connection betsClosing =
        frmCadAposta ? connect(frmCadAposta, &TfrmBasic::Closing, this, &TfrmConferencia::RunStop)
                     : QMetaObject::Connection();
    const QPointer<TfrmConferencia> self(this);
    int done = 0;
    FLastPump = -1; // the run's controls show after the first contest
    while (FEngine.HasNext()) {
        if (FEngine.State() == stpPaused) {
            PauseWait();
            if (!self)
                return;
        } else if (FEngine.State() == stpStoped) {
            break;
        }
        if (FRunEnding)
            break;
        FEngine.Step();
        ++done;
        if (Now() - FLastPump >= PumpInterval) {
            pbBarResult->setValue(done);
            if (!PumpWhenDue())
                return;
            FEngine.SummaryLevelsSet(SummaryLevels());
        }
    }
    // The rows of the last steps reach the views as the others did, the window answering
    // meanwhile (the run still holds its controls); a stopped run, or one ended by a close or a
    // logout, leaves that to the ending.
    if (!FRunEnding && FEngine.State() != stpStoped) {
        FLastPump = -1;
        if (!PumpWhenDue())
            return;
    }
    FEngine.Finish();
    disconnect(betsClosing);
    GridsSync();
    PrizeSummaryShow(FEngine.PrizeSummaries(PricesInForce()));
    lblPausado->hide();
    lblPausado->setText(QStringLiteral("P a r a d o"));
    btnPlay->setText(QStringLiteral("||"));
    pbBarResult->setValue(0);
    RunControlsEnable(true);
    FRunEnding = false;
    FRunning = false;
    Q_EMIT RunEnded();
    if (self && FClearPending)
        Empty();
}

void TfrmConferencia::PauseWait()
{
    GridsSync();
    lblPausado->setText(QStringLiteral(" P a u s a d o "));
    lblPausado->show();
    lblResLimpaGrade->setEnabled(true);
    pnlBusca->setEnabled(true);
    const QPointer<TfrmConferencia> self(this);
    while (self && FEngine.State() == stpPaused)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!self)
        return;
    lblPausado->hide();
    lblResLimpaGrade->setEnabled(false);
    pnlBusca->setEnabled(false);
    FEngine.SummaryLevelsSet(SummaryLevels());
    FLastPump = Now();
}

void TfrmConferencia::btnPlayClick()
{
    if (FEngine.State() == stpPlaying) {
        lblPausado->setText(QStringLiteral("Pausando..."));
        lblPausado->show();
        FEngine.PlayToggle();
        btnPlay->setText(QStringLiteral(">"));
    } else if (FEngine.State() == stpPaused) {
        lblPausado->hide();
        lblPausado->clear();
        FEngine.PlayToggle();
        btnPlay->setText(QStringLiteral("||"));
    }
}

void TfrmConferencia::btnStopClick()
{
    if (FEngine.State() != stpPlaying && FEngine.State() != stpPaused)
        return;
    lblPausado->setText(QStringLiteral("Parando..."));
    lblPausado->show();
    FEngine.Stop();
    lblResLimpaGrade->setEnabled(true);
    btnPlay->setText(QStringLiteral("||"));
}

void TfrmConferencia::RunStop()
{
    if (FEngine.State() == stpStoped)
        return;
    // Called between two contests (events are handled only there): the run ends at once.
    FRunEnding = true;
    FEngine.Stop();
}

void TfrmConferencia::FormClose()
{
    RunStop();
}

void TfrmConferencia::Clear()
{
    RunStop();
    if (FRunning || FBusy) {
        FClearPending = true;
        return;
    }
    Empty();
}

void TfrmConferencia::Empty()
{
    FClearPending = false;
    ProcessingDialogClose(FdlgProgress);
    cxchkcomboConcursos->hidePopup();
    cxchkcomboConcursos->EntriesClear();
    FResults->Change([](TResultsModel& aRows) { aRows.Clear(); });
    if (FSummary)
        FSummary->Change([](TResultsModel& aRows) { aRows.Clear(); });
    PrizeSummaryShow({});
    edtResultFileName->setText(QStringLiteral("Resultado concurso xxxx"));
    cbbBuscarPor->setCurrentText(QStringLiteral("Sena"));
    FLinha = 0;
    pgcResultadosControle->setCurrentIndex(0);
    lblPausado->hide();
    // The next opening builds the list again from the next user's groups.
    FShow = false;
}

void TfrmConferencia::pgcResultadosControleChange(int aIndex)
{
    if (aIndex != 0 && (FEngine.State() == stpPlaying || FEngine.State() == stpPaused))
        pgcResultadosControle->setCurrentIndex(0);
}

void TfrmConferencia::chkDirectionClick()
{
    FDirection = chkDirection->isChecked();
}

void TfrmConferencia::btn1Click()
{
    GridsSync();
    const TResultsModel& rows = FResults->Rows();
    const QString wanted = cbbBuscarPor->currentText();
    // FLinha counts grid rows: the heading is row 0, the data rows start at 1.
    const int found = FDirection ? rows.LevelFind(wanted, FLinha, true) : rows.LevelFind(wanted, FLinha - 2, false);
    if (found < 0) {
        Dialogs::Message(this, QStringLiteral("Não encontrado"));
        FLinha = FDirection ? 0 : rows.RowCount();
        return;
    }
    FLinha = found + 1;
    stgResResultados->scrollTo(FResults->index(found, 0), QAbstractItemView::PositionAtTop);
}

void TfrmConferencia::Desmarcartudo1Click()
{
    for (int i = 0; i < cxchkcomboConcursos->EntryCount(); ++i)
        if (cxchkcomboConcursos->State(i) == Qt::Checked)
            cxchkcomboConcursos->StateSet(i, Qt::Unchecked);
}

void TfrmConferencia::Marcartudo1Click()
{
    for (int i = 0; i < cxchkcomboConcursos->EntryCount(); ++i)
        if (cxchkcomboConcursos->State(i) == Qt::Unchecked)
            cxchkcomboConcursos->StateSet(i, Qt::Checked);
}

void TfrmConferencia::Invertermarcas1Click()
{
    for (int i = 0; i < cxchkcomboConcursos->EntryCount(); ++i)
        cxchkcomboConcursos->StateSet(i, cxchkcomboConcursos->State(i) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TfrmConferencia::lblResLimpaGradeClick()
{
    if (!Logado || FBusy)
        return;
    FResults->Change([](TResultsModel& aRows) { aRows.Clear(); });
    PrizeSummaryShow({});
}

void TfrmConferencia::btn2Click()
{
    if (!Logado || FBusy)
        return;
    const QString name = edtResultFileName->text();
    if (const QString problem = ResultFileNameProblem(name); !problem.isEmpty()) {
        Dialogs::Message(this, problem);
        edtResultFileName->setFocus();
        return;
    }
    const QString fileName = TrailingChar(UserFolder, u'/', true) + name + QStringLiteral(".Result");
    GridsSync();
    try {
        FResults->Rows().ResultsFileSave(fileName);
    } catch (const EInOutError& e) {
        LogErrorMessage(e.Message());
        Dialogs::Message(this, e.Message());
        return;
    }
    Dialogs::Message(this, QStringLiteral("Resultados salvos em %1").arg(QDir::toNativeSeparators(fileName)));
}

void TfrmConferencia::btnAbrirResultSalvoClick()
{
    if (!Logado || FBusy || FEngine.State() != stpStoped)
        return;
    const QString fileName =
        Dialogs::OpenFile(this, QStringLiteral("Arquivos de Resultado"),
                          QStringLiteral("Arquivos de Resultado (*.Result)"), QStringLiteral("Result"), UserFolder);
    if (fileName.isEmpty())
        return;
    // Read beside the grid, which changes only once the whole file is in: a file that cannot be
    // read leaves the results on screen as they were. The grid is emptied there, before the
    // file's rows are made, so that the old rows and the new ones (each some 75 MB after a check
    // of the whole history) are not held at once.
    FBusy = true;
    ClientArea()->setEnabled(false);
    const QPointer<TfrmConferencia> self(this);
    TResultsModel read;
    QString error;
    try {
        FLastPump = Now();
        read.ResultsFileLoad(
            fileName,
            [this, &self] {
                if (self && Now() - FLastPump >= PumpInterval)
                    PumpWhenDue();
            },
            [this, &self] {
                if (self)
                    FResults->Change([](TResultsModel& aRows) { aRows.Clear(); });
            });
    } catch (const EInOutError& e) {
        error = e.Message();
    }
    if (!self)
        return;
    ClientArea()->setEnabled(true);
    FBusy = false;
    if (FClearPending) {
        // The user who asked for the file has logged out meanwhile: it is not shown to the next.
        Empty();
        return;
    }
    if (!error.isEmpty()) {
        LogErrorMessage(error);
        Dialogs::Message(this, error);
        return;
    }
    FResults->Replace(std::move(read));
    // The file keeps no prizes: the grid's rows read from it show none, and no summary is left
    // from an earlier run.
    PrizeSummaryShow({});
}
