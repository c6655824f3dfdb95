#include "app/TOneButtonRun.h"

#include "app/TResultsTableModel.h"
#include "lottery/CheckRules.h"
#include "lottery/ContestFacts.h"
#include "lottery/ContestRules.h"
#include "lottery/OneButtonRules.h"
#include "lottery/TContestDownload.h"
#include "lottery/TfrmCadAposta.h"
#include "lottery/TfrmConferencia.h"
#include "lottery/TfrmConfigEspec.h"
#include "lottery/TfrmLancaRes.h"
#include "support/TDesktopAlert.h"
#include "support/TMyException.h"
#include "support/TfrmAlertas.h"
#include "util/Globals.h"

#include <QCheckBox>
#include <QSpinBox>

#include <algorithm>
#include <vector>

namespace {

const QString kLead = QStringLiteral("Um botão faz tudo: ");

} // namespace

TOneButtonRun::TOneButtonRun(QWidget* aOwner, TLinks aLinks)
    : QObject(aOwner), FOwner(aOwner), FLinks(std::move(aLinks))
{}

void TOneButtonRun::Start()
{
    if (FRunning) {
        FLinks.News(kLead + QStringLiteral("já está em andamento; aguarde o fim."));
        return;
    }
    FRunning = true;
    Guarded([this] { Download(); });
}

void TOneButtonRun::Guarded(const std::function<void()>& aStep)
{
    // A step that fails goes to the exception handler; the run ends with it, so that the next
    // press starts a new one instead of waiting for this one for ever.
    try {
        aStep();
    } catch (...) {
        disconnect(FWaiting);
        disconnect(FGone);
        End();
        throw;
    }
}

void TOneButtonRun::Download()
{
    FLinks.News(kLead + QStringLiteral("baixando os resultados novos..."));
    // The groups come from the bet groups screen, the contests from the results screen.
    FLinks.CadApostaOpen();
    FLinks.LancaResOpen();
    if (!frmLancaRes) {
        End(kLead + QStringLiteral("a tela de lançamento de resultados não pôde ser aberta."));
        return;
    }
    FWaiting = connect(frmLancaRes, &TfrmLancaRes::DownloadEnded, this,
                       [this](const TContestImport& aImport) { Guarded([this, aImport] { Downloaded(aImport); }); });
    // A results screen that goes before its download ends will not tell it.
    FGone = connect(frmLancaRes, &QObject::destroyed, this, [this] {
        TContestImport gone;
        gone.Cancelled = true;
        Guarded([this, gone] { Downloaded(gone); });
    });
    if (!frmLancaRes->DownloadStart(true)) {
        disconnect(FWaiting);
        disconnect(FGone);
        FLinks.News(kLead + QStringLiteral("a tela de lançamento de resultados está ocupada; os resultados não "
                                           "foram baixados. Conferindo os concursos já cadastrados."));
        Check();
    }
}

void TOneButtonRun::Downloaded(const TContestImport& aImport)
{
    disconnect(FWaiting);
    disconnect(FGone);
    if (!Logado) {
        End();
        return;
    }
    // The results screen has logged a failure already.
    if (aImport.Cancelled)
        FLinks.News(kLead + QStringLiteral("download cancelado. Conferindo os concursos já cadastrados."));
    else if (!aImport.Error.isEmpty())
        FLinks.News(aImport.Error + QStringLiteral(" Conferindo os concursos já cadastrados."));
    else
        FLinks.News(DownloadReport(aImport.Added, aImport.Skipped));
    Check();
}

void TOneButtonRun::Check()
{
    if (!Logado) {
        End();
        return;
    }
    if (!frmCadAposta || !frmLancaRes) {
        End(kLead + QStringLiteral("as telas de apostas e de resultados não puderam ser abertas."));
        return;
    }
    if (!frmConfigEspec) {
        frmConfigEspec = new TfrmConfigEspec(FOwner->window());
        frmConfigEspec->hide();
    }
    const TfrmConfigEspec* settings = frmConfigEspec;
    // Told here, before the checking screen opens, so that it has no reason to refuse with a
    // message box of its own.
    if (!GroupsReady(settings->chkGruposMarcados->isChecked(), settings->chkGruposManual->isChecked(),
                     frmCadAposta->iGrupos(), frmCadAposta->iCheckeds())) {
        End(kLead + (frmCadAposta->iGrupos() == 0
                         ? QStringLiteral("não há grupos de apostas para conferir. Cadastre seus jogos em "
                                          "\"Cadastrar Apostas\".")
                         : QStringLiteral("nenhum grupo de apostas marcado para a conferência. Marque os grupos "
                                          "na tela de cadastro de apostas.")));
        return;
    }
    const bool novos = settings->chkConcursosNovos->isChecked();
    const TContestListFill offered = ContestListFill(
        frmLancaRes->iGridRows(), novos, settings->chkConcursosUltimos->isChecked(), settings->seUltimos->value());
    if (offered.Entries.empty()) {
        End(kLead + (novos ? QStringLiteral("não há concursos novos para conferir.")
                           : QStringLiteral("não há concursos cadastrados para conferir.")));
        return;
    }
    FLinks.ConferenciaOpen();
    if (!frmConferencia) {
        End(kLead + QStringLiteral("a tela de conferência não pôde ser aberta."));
        return;
    }
    if (settings->chkGruposManual->isChecked()) {
        if (frmConferencia->CheckStart(false))
            End(kLead + QStringLiteral("escolha os concursos na tela de conferência e clique em \"Processar\"."));
        else
            End(kLead + QStringLiteral("a tela de conferência está ocupada; tente de novo quando ela terminar."));
        return;
    }
    FRowsBefore = frmConferencia->Results()->Rows().RowCount();
    FWaiting = connect(frmConferencia, &TfrmConferencia::RunEnded, this, [this] { Guarded([this] { Checked(); }); });
    if (!frmConferencia->CheckStart(true)) {
        disconnect(FWaiting);
        End(kLead + QStringLiteral("a tela de conferência está ocupada; tente de novo quando ela terminar."));
    }
}

void TOneButtonRun::Checked()
{
    disconnect(FWaiting);
    if (!Logado || !frmConferencia) {
        End();
        return;
    }
    // The run put its rows on top of the grid.
    const TResultsModel& rows = frmConferencia->Results()->Rows();
    const int added = std::clamp(rows.RowCount() - FRowsBefore, 0, rows.RowCount() - 1);
    std::vector<TCheckedBet> bets;
    for (int row = 0; row < added; ++row) {
        const int hits = rows.HitCount(row);
        if (hits > 0)
            bets.push_back({rows.Cell(row, 0).toInt(), rows.Cell(row, 2), hits});
    }
    TProblem<TFactsFault> problem;
    const TContestFactsMap facts = ContestFactsRead(ContestFactsFileName(DataFolder), &problem);
    if (problem)
        LogErrorMessage(problem.Text);
    const QString best = BestResultText(BestResult(bets, facts));
    if (frmAlertas) {
        TDesktopAlert* alert = frmAlertas->CreateAlerta(talInformation);
        alert->setMessageText(best);
        alert->ShowOver(FOwner->window());
    }
    End(kLead + QStringLiteral("conferência concluída. ") + best);
}

void TOneButtonRun::End(const QString& aNews)
{
    if (!FRunning)
        return;
    if (!aNews.isEmpty() && Logado)
        FLinks.News(aNews);
    FRunning = false;
    Q_EMIT Finished();
}
