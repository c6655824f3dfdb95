#pragma once

// TfrmEstatisticas: the statistics screen. Over the contests the user chooses (all, the newest N,
// a range of contest numbers or of draw dates where the dates are known) it shows, for each number
// 1..60, how many times it was drawn, its delay and its longest delay, in charts and in a table
// that sorts by any column; the numbers drawn most and least often stand out in a colour of their
// own and are named in a line of text beside the charts; the even/odd and the sum spreads; the
// pairs drawn together most often. A bet typed into "Sua aposta" is laid over: its numbers stand
// out, and the screen says how often each came and in how many contests the bet would have reached
// the Quadra, the Quina and the Sena. The table is exported as CSV, as norvadel-cli stats prints it.
//
// The contests are read from Concursos.inx of the data folder (and their dates from the file
// beside it) each time the screen is shown, so that what the contest screen stored since shows.

#include "app/TfrmBasic.h"
#include "lottery/NumberStats.h"
#include "ui_TfrmEstatisticas.h"

#include <QPointer>

#include <vector>

class QChart;
class QSortFilterProxyModel;
class QStandardItemModel;

class TfrmEstatisticas : public TfrmBasic, private Ui::TfrmEstatisticas
{
    Q_OBJECT
public:
    // The controls of the form file, under their names.
    using Ui::TfrmEstatisticas::btnExportar;
    using Ui::TfrmEstatisticas::chvAtraso;
    using Ui::TfrmEstatisticas::chvFrequencia;
    using Ui::TfrmEstatisticas::chvParesImpares;
    using Ui::TfrmEstatisticas::chvSoma;
    using Ui::TfrmEstatisticas::dtAte;
    using Ui::TfrmEstatisticas::dtDe;
    using Ui::TfrmEstatisticas::edtAposta;
    using Ui::TfrmEstatisticas::grpIntervalo;
    using Ui::TfrmEstatisticas::lblAposta;
    using Ui::TfrmEstatisticas::lblApostaResultado;
    using Ui::TfrmEstatisticas::lblConcursos;
    using Ui::TfrmEstatisticas::lblDatasAte;
    using Ui::TfrmEstatisticas::lblDestaques;
    using Ui::TfrmEstatisticas::lblNumeros;
    using Ui::TfrmEstatisticas::lblNumerosAte;
    using Ui::TfrmEstatisticas::lblPares;
    using Ui::TfrmEstatisticas::lblSemDatas;
    using Ui::TfrmEstatisticas::lstPares;
    using Ui::TfrmEstatisticas::pgcGraficos;
    using Ui::TfrmEstatisticas::rbDatas;
    using Ui::TfrmEstatisticas::rbNumeros;
    using Ui::TfrmEstatisticas::rbTodos;
    using Ui::TfrmEstatisticas::rbUltimos;
    using Ui::TfrmEstatisticas::seAte;
    using Ui::TfrmEstatisticas::seDe;
    using Ui::TfrmEstatisticas::seUltimos;
    using Ui::TfrmEstatisticas::tblNumeros;
    using Ui::TfrmEstatisticas::tsAtraso;
    using Ui::TfrmEstatisticas::tsFrequencia;
    using Ui::TfrmEstatisticas::tsParesImpares;
    using Ui::TfrmEstatisticas::tsSoma;

    explicit TfrmEstatisticas(QWidget* aParent = nullptr);

    // Reads the contests again and shows the statistics of the range chosen.
    void ContestsReload();
    // After a logout: the bet typed belongs to the user who leaves.
    void Clear();

    const TNumberStats& Stats() const { return FStats; }

    // The handlers.
    void RangeChanged();
    void edtApostaChanged();
    void btnExportarClick();

protected:
    void FormShow() override;

private:
    TStatsRange RangeOfControls() const;
    // The contests of the range, the statistics and the bet, then every view of them.
    void Recalc();
    void TableFill();
    void ChartsFill();
    void TextsFill();
    // Which colour a number's bar and row take: the bet, the most or least drawn, or none.
    enum class TMark
    {
        None,
        Most,
        Least,
        Bet
    };
    TMark MarkOf(int aNumber) const;

    std::vector<TStatsContest> FContests; // every contest read, ascending by number
    std::vector<TStatsContest> FRange;    // the contests of the range chosen
    TNumberStats FStats;
    std::uint64_t FBet = 0; // the bet laid over; 0 when none
    TBetOverlay FOverlay;
    std::vector<int> FMost;
    std::vector<int> FLeast;
    QStandardItemModel* FModel;
    QSortFilterProxyModel* FSorted;
    bool FFilling = false; // the range controls are being set by the screen itself
};

extern QPointer<TfrmEstatisticas> frmEstatisticas;
