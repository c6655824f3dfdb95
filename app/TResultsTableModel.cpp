#include "app/TResultsTableModel.h"

namespace {
const char* const kHeadings[6] = {"Concurso", "Resultado", "Aposta", "Acertos", "Sorte", "Prêmio"};
constexpr int kPrizeColumn = 5;
} // namespace

TResultsTableModel::TResultsTableModel(QObject* aParent, bool aPrizes) : QAbstractTableModel(aParent), FPrizes(aPrizes)
{}

int TResultsTableModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FShown + FBlankRows;
}

int TResultsTableModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : (FPrizes ? 6 : 5);
}

QVariant TResultsTableModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return QVariant();
    // Money reads down its last digits.
    if (aRole == Qt::TextAlignmentRole && aIndex.column() == kPrizeColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (aRole != Qt::DisplayRole && aRole != Qt::AccessibleTextRole)
        return QVariant();
    if (aIndex.row() >= FShown)
        return QString();
    // Rows added since the last Sync are on top of those the views know.
    const int row = aIndex.row() + FRows.RowCount() - FShown;
    return aIndex.column() == kPrizeColumn ? FRows.PrizeCell(row) : FRows.Cell(row, aIndex.column());
}

QVariant TResultsTableModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    return Heading(aSection);
}

QString TResultsTableModel::Heading(int aColumn) const
{
    return FHeading && aColumn >= 0 && aColumn < columnCount() ? QString::fromUtf8(kHeadings[aColumn]) : QString();
}

void TResultsTableModel::Sync()
{
    const int rows = FRows.RowCount();
    if (rows == FShown)
        return;
    if (rows < FShown) {
        // Emptied behind the views' back: shown again whole.
        beginResetModel();
        FShown = rows;
        endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), 0, rows - FShown - 1);
    FShown = rows;
    endInsertRows();
}

void TResultsTableModel::Change(const std::function<void(TResultsModel&)>& aChange)
{
    beginResetModel();
    try {
        aChange(FRows);
    } catch (...) {
        FShown = FRows.RowCount();
        endResetModel();
        throw;
    }
    FShown = FRows.RowCount();
    endResetModel();
}

void TResultsTableModel::Replace(TResultsModel&& aRows)
{
    beginResetModel();
    FRows = std::move(aRows);
    FShown = FRows.RowCount();
    FBlankRows = 0;
    endResetModel();
}

void TResultsTableModel::CellsClear()
{
    beginResetModel();
    FBlankRows = rowCount() - 1;
    FRows.Clear();
    FShown = FRows.RowCount();
    FHeading = false;
    endResetModel();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TResultsTableModel::HeadingWrite()
{
    FHeading = true;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}
