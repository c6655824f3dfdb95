/*
 * Shows statistics of the stored contests: how often each number was drawn, its current and
 * longest delay, the commonest pairs, the even/odd and sum spreads, and how a typed bet would have
 * fared. Showing the screen reads the contest file read-only (ContestsReload), sets up the range
 * boxes, and then runs Recalc. Recalc selects the contests in the chosen range, computes their
 * statistics and the most and least drawn numbers, then fills the table, the four charts and the
 * texts, always in that order. FFilling holds back recalculations while ContestsReload sets the
 * boxes, so exactly one Recalc follows a reload. The export writes the statistics of the current
 * range as CSV.
 */
#include "lottery/TfrmEstatisticas.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "lottery/TContestStore.h"
#include "store/TManager.h"
#include "support/TMyException.h"
#include "util/Globals.h"
#include "util/SafeFile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFileInfo>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QValueAxis>

#include <algorithm>

QPointer<TfrmEstatisticas> frmEstatisticas;

namespace {

// The bars and rows that stand out: the bet typed, the numbers drawn most and least often.
const QColor kBarPlain(0x5b, 0x7f, 0xa6);
const QColor kBarMost(0x1e, 0x84, 0x49);
const QColor kBarLeast(0xc0, 0x39, 0x2b);
const QColor kBarBet(0xe6, 0xa7, 0x00);
const QColor kRowMost(0xc8, 0xec, 0xd3);
const QColor kRowLeast(0xf5, 0xc6, 0xc0);
const QColor kRowBet(0xff, 0xe9, 0xa8);

// Count of pairs asked of NumberStatsOf, listed in lstPares.
constexpr int kTopPairs = 15;
// The table sorts on integers kept under this role, not on the display text, so 9 comes before 10
// and "04" before "15".
constexpr int kSortRole = Qt::UserRole;

QString Two(int aNumber)
{
    // Zero-padded to two digits: 4 gives "04".
    return QStringLiteral("%1").arg(aNumber, 2, 10, QChar(u'0'));
}

QString Times(int aTimes)
{
    // Singular only for exactly one; 0 gives "0 vezes".
    return aTimes == 1 ? QStringLiteral("1 vez") : QStringLiteral("%1 vezes").arg(aTimes);
}

QString Contests(int aCount)
{
    return aCount == 1 ? QStringLiteral("1 concurso") : QStringLiteral("%1 concursos").arg(aCount);
}

// "04 (290 vezes), 15 e 23 (301 vezes)": numbers of one count share it.
QString NumbersTimes(const std::vector<int>& aNumbers, const TNumberStats& aStats)
{
    QStringList numbers;
    for (const int number : aNumbers)
        numbers.append(Two(number));
    // {4, 15, 23} gives "04, 15 e 23"; a single number stands alone.
    const QString listed = numbers.size() > 1 ? numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", ")) +
                                                    QStringLiteral(" e ") + numbers.last()
                                              : numbers.value(0);
    // The count is taken from the first number, which is correct only because the callers pass
    // numbers sharing one count. aNumbers must not be empty, since front() is read.
    return QStringLiteral("%1 (%2)").arg(listed, Times(aStats.Of(aNumbers.front()).Times));
}

// Empties aChart of its series and axes; the chart itself stays with its view.
void ChartClear(QChart* aChart)
{
    // removeAllSeries deletes the series. removeAxis hands each axis back to the caller, so it is
    // deleted here; otherwise every Recalc would leak axes.
    aChart->removeAllSeries();
    for (QAbstractAxis* axis : aChart->axes()) {
        aChart->removeAxis(axis);
        delete axis;
    }
}

void AxesAttach(QChart* aChart, QAbstractSeries* aSeries, const QStringList& aCategories, const QString& aTitle,
                int aHighest, bool aNumbers)
{
    QAbstractAxis* bottom = nullptr;
    if (aNumbers) {
        // Sixty bars side by side leave no room for sixty labels: every fifth number is named,
        // under its bar (bar i stands at i).
        auto* numbers = new QCategoryAxis;
        numbers->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // Bar i sits at position i, so the range from -0.5 to size-0.5 centres the bars. With 60
        // categories the loop labels positions 4, 9, …, 59, which are the numbers 05, 10, …, 60.
        numbers->setRange(-0.5, aCategories.size() - 0.5);
        for (int i = 4; i < aCategories.size(); i += 5)
            numbers->append(aCategories[i], i);
        numbers->setGridLineVisible(false);
        bottom = numbers;
    } else {
        auto* categories = new QBarCategoryAxis;
        categories->append(aCategories);
        bottom = categories;
    }
    aChart->addAxis(bottom, Qt::AlignBottom);
    aSeries->attachAxis(bottom);
    auto* values = new QValueAxis;
    // The floor of 1 keeps a usable axis when every value is 0 (for example, an empty range);
    // applyNiceNumbers may then widen the top to a round tick.
    values->setRange(0, std::max(1, aHighest));
    values->setLabelFormat(QStringLiteral("%d"));
    values->setTitleText(aTitle);
    values->applyNiceNumbers();
    aChart->addAxis(values, Qt::AlignLeft);
    aSeries->attachAxis(values);
}

QBarSet* BarSet(const QString& aLabel, const QColor& aColor)
{
    auto* set = new QBarSet(aLabel);
    set->setColor(aColor);
    // The border takes the fill colour, so the stacked segments show no outline between them. A
    // set belongs to no one until a series appends it.
    set->setBorderColor(aColor);
    return set;
}

} // namespace

TfrmEstatisticas::TfrmEstatisticas(QWidget* aParent) : TfrmBasic(aParent)
{
    Ui::TfrmEstatisticas::setupUi(ClientArea());
    setObjectName(QStringLiteral("frmEstatisticas"));
    setWindowTitle(QStringLiteral("Estatísticas"));
    setAccessibleName(windowTitle());
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Estatísticas"));

    // One fixed row per number, with row = number − 1. TableFill rewrites these items in place;
    // rows are never added or removed.
    FModel = new QStandardItemModel(0, 4, this);
    FModel->setHorizontalHeaderLabels(
        {QStringLiteral("Número"), QStringLiteral("Vezes"), QStringLiteral("Atraso"), QStringLiteral("Maior atraso")});
    for (int number = 1; number <= kStatsNumbers; ++number) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 4; ++column)
            row.append(new QStandardItem);
        FModel->appendRow(row);
    }
    FSorted = new QSortFilterProxyModel(this);
    FSorted->setSourceModel(FModel);
    FSorted->setSortRole(kSortRole);
    // Dynamic sorting re-sorts the view whenever TableFill changes the sort values.
    FSorted->setDynamicSortFilter(true);
    tblNumeros->setModel(FSorted);
    tblNumeros->sortByColumn(0, Qt::AscendingOrder);
    tblNumeros->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    for (QChartView* view : {chvFrequencia, chvAtraso, chvParesImpares, chvSoma}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->chart()->setMargins(QMargins(4, 4, 4, 4));
        view->chart()->legend()->setAlignment(Qt::AlignTop);
    }

    for (QRadioButton* radio : {rbTodos, rbUltimos, rbNumeros, rbDatas})
        connect(radio, &QRadioButton::toggled, this, [this](bool aChecked) {
            if (aChecked)
                RangeChanged();
        });
    // Changing a range's value chooses that range.
    const auto choose = [this](QRadioButton* aRadio) {
        // Editing a box of a range that is not chosen checks its radio, whose toggled handler does
        // the Recalc. If the range is already chosen, Recalc runs directly. During ContestsReload
        // the programmatic value changes are ignored.
        return [this, aRadio] {
            if (FFilling)
                return;
            if (aRadio->isChecked())
                RangeChanged();
            else
                aRadio->setChecked(true);
        };
    };
    connect(seUltimos, &QSpinBox::valueChanged, this, choose(rbUltimos));
    connect(seDe, &QSpinBox::valueChanged, this, choose(rbNumeros));
    connect(seAte, &QSpinBox::valueChanged, this, choose(rbNumeros));
    connect(dtDe, &QDateEdit::dateChanged, this, choose(rbDatas));
    connect(dtAte, &QDateEdit::dateChanged, this, choose(rbDatas));
    connect(edtAposta, &QLineEdit::textChanged, this, &TfrmEstatisticas::edtApostaChanged);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmEstatisticas::btnExportarClick);
    // The contests are read when the screen shows (FormShow), not twice at its first opening.
}

void TfrmEstatisticas::FormShow()
{
    ContestsReload();
}

void TfrmEstatisticas::ContestsReload()
{
    // True at the first opening, and also after a reload that found no contests; the boxes are
    // then reset to the full span at the next reload that finds some.
    const bool first = FContests.empty();
    FContests.clear();
    QString problem;
    const QString fileName = ContestsFileName(DataFolder);
    // With no data folder or no contest file, FContests stays empty and no problem is set, so the
    // screen reports that no contests are stored.
    if (!DataFolder.isEmpty() && QFileInfo::exists(fileName)) {
        // Read only: the contest screen keeps the file, and tells of damage when it reads it.
        TManager store(fileName, true);
        // The store is not written back when it is destroyed here.
        store.setiSaveOnFree(false);
        if (store.Status().HasStatus(stFileLoadFail)) {
            problem = QStringLiteral("Não foi possível ler os concursos de %1: %2").arg(fileName, store.ErrorString());
            LogErrorMessage(problem);
        } else {
            TContestGrid grid;
            ContestsLoad(store, grid);
            TProblem<TFactsFault> factsProblem;
            // A faulty facts file is only logged; the contests are still used, with whatever facts
            // were read.
            const TContestFactsMap facts = ContestFactsRead(ContestFactsFileName(DataFolder), &factsProblem);
            if (factsProblem)
                LogErrorMessage(factsProblem.Text);
            FContests = StatsContestsFrom(grid.Rows(), facts);
        }
    }

    FFilling = true;
    if (!FContests.empty()) {
        // The front and back entries are taken as the lowest and highest contest numbers. setRange
        // may clamp the current values; the valueChanged signals this causes are ignored because
        // FFilling is set.
        const int lowest = FContests.front().Number;
        const int highest = FContests.back().Number;
        seDe->setRange(lowest, highest);
        seAte->setRange(lowest, highest);
        seUltimos->setRange(1, int(FContests.size()));
        // Values are set only the first time, so on later reloads the player's choices stay,
        // clamped to the new span.
        if (first) {
            seDe->setValue(lowest);
            seAte->setValue(highest);
        }
    }
    QDate earliest;
    QDate latest;
    // Only valid dates count, so contests without a date do not narrow the date span.
    for (const TStatsContest& contest : FContests) {
        if (!contest.Date.isValid())
            continue;
        if (!earliest.isValid() || contest.Date < earliest)
            earliest = contest.Date;
        if (!latest.isValid() || contest.Date > latest)
            latest = contest.Date;
    }
    const bool dates = earliest.isValid();
    // Without dates the boxes give way to the note that says why: the row stays as narrow as the
    // window's first size.
    rbDatas->setEnabled(dates);
    for (QWidget* control : std::initializer_list<QWidget*>{dtDe, lblDatasAte, dtAte})
        control->setVisible(dates);
    lblSemDatas->setVisible(!dates);
    if (dates) {
        dtDe->setDateRange(earliest, latest);
        dtAte->setDateRange(earliest, latest);
        if (first) {
            dtDe->setDate(earliest);
            dtAte->setDate(latest);
        }
    } else if (rbDatas->isChecked()) {
        rbTodos->setChecked(true);
    }
    FFilling = false;

    Recalc();
    // Set after Recalc, because TextsFill would otherwise overwrite the read failure with its own
    // text.
    if (!problem.isEmpty())
        lblConcursos->setText(problem);
}

void TfrmEstatisticas::Clear()
{
    // The textChanged connection recalculates without the bet.
    edtAposta->clear();
}

TStatsRange TfrmEstatisticas::RangeOfControls() const
{
    // With rbTodos checked, none of the branches runs and the default-constructed range is
    // returned.
    TStatsRange range;
    if (rbUltimos->isChecked()) {
        range.Kind = TStatsRangeKind::Last;
        range.Last = seUltimos->value();
    } else if (rbNumeros->isChecked()) {
        range.Kind = TStatsRangeKind::Numbers;
        range.From = seDe->value();
        range.To = seAte->value();
    } else if (rbDatas->isChecked()) {
        range.Kind = TStatsRangeKind::Dates;
        range.DateFrom = dtDe->date();
        range.DateTo = dtAte->date();
    }
    return range;
}

void TfrmEstatisticas::RangeChanged()
{
    if (!FFilling)
        Recalc();
}

void TfrmEstatisticas::edtApostaChanged()
{
    Recalc();
}

void TfrmEstatisticas::Recalc()
{
    FRange = StatsRangeSelect(FContests, RangeOfControls());
    FStats = NumberStatsOf(FRange, kTopPairs);
    FMost = FStats.Extremes(true);
    FLeast = FStats.Extremes(false);
    // When every number came equally often, none stands out.
    if (FMost == FLeast) {
        FMost.clear();
        FLeast.clear();
    }
    // FBet is reset before reading; a faulty bet text is reported by TextsFill, which reads the
    // text again.
    FBet = 0;
    StatsBetRead(edtAposta->text(), FBet);
    // FBet, FMost and FLeast are all set before the fills below, because MarkOf reads them.
    FOverlay = BetOverlayOf(FBet, FRange);
    TableFill();
    ChartsFill();
    TextsFill();
}

TfrmEstatisticas::TMark TfrmEstatisticas::MarkOf(int aNumber) const
{
    // Bit n stands for number n, so bit 0 is unused. The bet takes precedence, so a bet number
    // that is also among the most drawn shows as the bet.
    if (FBet & (std::uint64_t(1) << aNumber))
        return TMark::Bet;
    if (std::find(FMost.begin(), FMost.end(), aNumber) != FMost.end())
        return TMark::Most;
    if (std::find(FLeast.begin(), FLeast.end(), aNumber) != FLeast.end())
        return TMark::Least;
    return TMark::None;
}

void TfrmEstatisticas::TableFill()
{
    for (const TNumberStat& stat : FStats.Numbers) {
        // The source row comes from the number itself, so the sorting of the proxy does not
        // matter.
        const int row = stat.Number - 1;
        const int values[4] = {stat.Number, stat.Times, stat.Delay, stat.LongestDelay};
        QBrush background;
        switch (MarkOf(stat.Number)) {
        case TMark::Bet:
            background = kRowBet;
            break;
        case TMark::Most:
            background = kRowMost;
            break;
        case TMark::Least:
            background = kRowLeast;
            break;
        case TMark::None:
            break;
        }
        for (int column = 0; column < 4; ++column) {
            QStandardItem* item = FModel->item(row, column);
            item->setData(column == 0 ? Two(values[column]) : QString::number(values[column]), Qt::DisplayRole);
            item->setData(values[column], kSortRole);
            item->setData(column == 0 ? Qt::AlignCenter : int(Qt::AlignRight | Qt::AlignVCenter),
                          Qt::TextAlignmentRole);
            // An unmarked number gets the default brush, which clears a mark left by the previous
            // Recalc.
            item->setData(background, Qt::BackgroundRole);
        }
    }
    // Rebuilt on each Recalc from the pairs of the current range.
    lstPares->clear();
    for (const TPairStat& pair : FStats.Pairs)
        lstPares->addItem(QStringLiteral("%1 e %2: %3").arg(Two(pair.First), Two(pair.Second), Times(pair.Times)));
}

void TfrmEstatisticas::ChartsFill()
{
    // Frequency and delay: one bar per number, in the colour of its mark (stacked sets, one per
    // mark, so that the legend names the colours).
    QStringList numbers;
    for (int number = 1; number <= kStatsNumbers; ++number)
        numbers.append(Two(number));
    // Each number puts its value in exactly one of the four stacked sets and 0 in the others, so
    // the bar's height is the value and its colour is the mark. The member pointer chooses Times
    // or Delay.
    const auto perNumber = [&](QChartView* aView, int TNumberStat::*aValue, const QString& aTitle) {
        QChart* chart = aView->chart();
        ChartClear(chart);
        QBarSet* plain = BarSet(QStringLiteral("Demais números"), kBarPlain);
        QBarSet* most = BarSet(QStringLiteral("Mais sorteados"), kBarMost);
        QBarSet* least = BarSet(QStringLiteral("Menos sorteados"), kBarLeast);
        QBarSet* bet = BarSet(QStringLiteral("Sua aposta"), kBarBet);
        int highest = 0;
        for (const TNumberStat& stat : FStats.Numbers) {
            const TMark mark = MarkOf(stat.Number);
            const int value = stat.*aValue;
            highest = std::max(highest, value);
            plain->append(mark == TMark::None ? value : 0);
            most->append(mark == TMark::Most ? value : 0);
            least->append(mark == TMark::Least ? value : 0);
            bet->append(mark == TMark::Bet ? value : 0);
        }
        auto* series = new QStackedBarSeries;
        series->setBarWidth(0.8);
        series->append(plain);
        // A colour is in the legend only when something takes it.
        for (QBarSet* set : {most, least, bet}) {
            // The most and least sets depend on FMost alone, since Recalc clears FMost and FLeast
            // together. Sets that are not appended have no owner and are deleted here.
            if (set == bet ? FBet != 0 : !FMost.empty())
                series->append(set);
            else
                delete set;
        }
        chart->addSeries(series);
        AxesAttach(chart, series, numbers, aTitle, highest, true);
    };
    perNumber(chvFrequencia, &TNumberStat::Times, QStringLiteral("vezes"));
    perNumber(chvAtraso, &TNumberStat::Delay, QStringLiteral("concursos"));

    const auto spread = [](QChartView* aView, const QStringList& aCategories, const auto& aCounts,
                           const QString& aAxis) {
        QChart* chart = aView->chart();
        ChartClear(chart);
        QBarSet* set = BarSet(QStringLiteral("Concursos"), kBarPlain);
        int highest = 0;
        for (const int count : aCounts) {
            set->append(count);
            highest = std::max(highest, count);
        }
        auto* series = new QBarSeries;
        series->append(set);
        chart->addSeries(series);
        // A single set needs no legend.
        chart->legend()->hide();
        AxesAttach(chart, series, aCategories, aAxis, highest, false);
    };
    QStringList evens;
    // Seven categories, from 0 even and 6 odd up to 6 even and 0 odd, one per possible count among
    // six drawn numbers.
    for (int count = 0; count <= 6; ++count)
        evens.append(QStringLiteral("%1 pares, %2 ímpares").arg(count).arg(6 - count));
    spread(chvParesImpares, evens, FStats.Evens, QStringLiteral("concursos"));
    QStringList sums;
    for (int bin = 0; bin < kSumBins; ++bin)
        sums.append(SumBinLabel(bin));
    spread(chvSoma, sums, FStats.Sums, QStringLiteral("concursos"));
}

void TfrmEstatisticas::TextsFill()
{
    // An empty store is told before an empty range, and a range's numbers come from its first and
    // last contest.
    if (FContests.empty())
        lblConcursos->setText(
            QStringLiteral("Nenhum concurso guardado: lance ou importe os concursos em \"Lançar concursos\"."));
    else if (FRange.empty())
        lblConcursos->setText(QStringLiteral("Nenhum concurso no intervalo escolhido."));
    else
        lblConcursos->setText(QStringLiteral("%1, do %2 ao %3")
                                  .arg(Contests(int(FRange.size())))
                                  .arg(FRange.front().Number)
                                  .arg(FRange.back().Number));

    QStringList marks;
    // The most and least drawn lines are shown or left out together.
    if (!FMost.empty()) {
        marks.append(QStringLiteral("Mais sorteados (verde): %1.").arg(NumbersTimes(FMost, FStats)));
        marks.append(QStringLiteral("Menos sorteados (vermelho): %1.").arg(NumbersTimes(FLeast, FStats)));
    }
    if (FBet != 0)
        marks.append(QStringLiteral("Sua aposta em amarelo."));
    lblDestaques->setText(marks.join(u' '));
    lblDestaques->setAccessibleName(lblDestaques->text());

    // An empty bet clears the result, so only a typed bet produces the overlay text.
    if (edtAposta->text().trimmed().isEmpty()) {
        lblApostaResultado->clear();
        return;
    }
    std::uint64_t bet = 0;
    if (const auto problem = StatsBetRead(edtAposta->text(), bet)) {
        lblApostaResultado->setText(problem.Text);
        return;
    }
    QStringList each;
    // Lists how often each number of the bet was drawn in the range, in number order.
    for (int number = 1; number <= kStatsNumbers; ++number)
        if (bet & (std::uint64_t(1) << number))
            each.append(QStringLiteral("%1: %2").arg(Two(number), Times(FStats.Of(number).Times)));
    lblApostaResultado->setText(
        QStringLiteral("Em %1, a aposta chegaria à Quadra em %2, à Quina em %3 e à Sena em %4. Vezes: %5.")
            .arg(Contests(int(FRange.size())), Contests(FOverlay.Quadras), Contests(FOverlay.Quinas),
                 Contests(FOverlay.Senas), each.join(QStringLiteral("; "))));
}

void TfrmEstatisticas::btnExportarClick()
{
    // Uses the player's folder when someone is logged in, otherwise the data folder.
    const QString folder = !UserFolder.isEmpty() ? UserFolder : DataFolder;
    const QString fileName = Dialogs::SaveFile(this, QStringLiteral("Exportar estatísticas"),
                                               QStringLiteral("Arquivos CSV (*.csv)"), QStringLiteral("csv"), folder);
    if (fileName.isEmpty())
        return;
    QString error;
    // Exports the statistics of the range on screen. A failure is logged and shown, and nothing
    // else happens.
    if (!WriteFileAtomic(fileName, NumberStatsCsv(FStats), &error)) {
        const QString message = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, error);
        LogErrorMessage(message);
        Dialogs::Message(this, message);
        return;
    }
    Dialogs::Message(this, QStringLiteral("Estatísticas gravadas em %1").arg(fileName));
}
