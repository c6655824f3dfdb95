#include "lottery/TContestTableModel.h"

#include "lottery/ContestRules.h"

#include <iterator>

namespace {

const char* const kHeadings[] = {"Concurso", "Resultado", "Valor", "Ganhadores", "Sorte", "Data"};
constexpr int kColumns = int(std::size(kHeadings));

QString CellOf(const TContestRow& aRow, int aColumn)
{
    switch (aColumn) {
    case 0:
        return aRow.Number;
    case 1:
        return aRow.Numbers;
    case 2:
        return aRow.Value;
    case 3:
        return aRow.Winners;
    case 4:
        return aRow.Sorte;
    default:
        return QString();
    }
}

void SetCellOf(TContestRow& aRow, int aColumn, const QString& aValue)
{
    QString* cells[5] = {&aRow.Number, &aRow.Numbers, &aRow.Value, &aRow.Winners, &aRow.Sorte};
    if (aColumn >= 0 && aColumn < 5)
        *cells[aColumn] = aValue;
}

} // namespace

TContestTableModel::TContestTableModel(TContestGrid& aGrid, const TContestFactsMap* aFacts, QObject* aParent)
    : QAbstractTableModel(aParent), FGrid(aGrid), FFacts(aFacts), FShown(aGrid.RowCount())
{}

int TContestTableModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FShown + 1;
}

int TContestTableModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : kColumns;
}

QString TContestTableModel::Cell(int aRow, int aColumn) const
{
    if (aRow < 0 || aRow >= FShown)
        return QString();
    if (aColumn != kDateColumn)
        return CellOf(GridRow(aRow), aColumn);
    bool ok = false;
    const int number = GridRow(aRow).Number.toInt(&ok);
    if (!ok || !FFacts)
        return QString();
    const auto facts = FFacts->find(number);
    return facts == FFacts->end() ? QString() : facts->second.Date.toString(QStringLiteral("dd/MM/yyyy"));
}

QVariant TContestTableModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || (aRole != Qt::DisplayRole && aRole != Qt::EditRole && aRole != Qt::AccessibleTextRole))
        return QVariant();
    // Prize values are shown in one money form; an edit starts from the text as stored.
    if (aIndex.column() == 2 && aRole != Qt::EditRole)
        return PrizeValueShown(Cell(aIndex.row(), aIndex.column()));
    return Cell(aIndex.row(), aIndex.column());
}

QVariant TContestTableModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    const bool text = aRole == Qt::DisplayRole || aRole == Qt::AccessibleTextRole;
    if (aOrientation != Qt::Horizontal || !text)
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    if (!FHeading || aSection < 0 || aSection >= kColumns)
        return QString();
    // A screen reader names the date column in full; the others read as they show.
    if (aRole == Qt::AccessibleTextRole && aSection == kDateColumn)
        return QStringLiteral("Data do sorteio");
    return QString::fromUtf8(kHeadings[aSection]);
}

Qt::ItemFlags TContestTableModel::flags(const QModelIndex& aIndex) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(aIndex);
    // The empty bottom row is the end of the list, not a contest to fill in; the date comes from
    // the operator.
    if (aIndex.isValid() && aIndex.row() < FShown && aIndex.column() != kDateColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TContestTableModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (aRole != Qt::EditRole || !aIndex.isValid() || aIndex.row() >= FShown || aIndex.column() == kDateColumn)
        return false;
    const int gridRow = aIndex.row() + FGrid.RowCount() - FShown;
    const QString typed = aValue.toString();
    if (typed == Cell(aIndex.row(), aIndex.column()))
        return true;
    QString value;
    const QString refused = ContestCellEdit(FGrid, gridRow, aIndex.column(), typed, value);
    if (!refused.isEmpty()) {
        Q_EMIT EditRefused(refused);
        return false;
    }
    TContestRow row = FGrid.Row(gridRow);
    SetCellOf(row, aIndex.column(), value);
    FGrid.SetRow(gridRow, row);
    Q_EMIT dataChanged(aIndex, aIndex);
    Q_EMIT Edited();
    return true;
}

void TContestTableModel::Sync()
{
    const int added = FGrid.RowCount() - FShown;
    if (added <= 0)
        return;
    beginInsertRows(QModelIndex(), 0, added - 1);
    FShown = FGrid.RowCount();
    endInsertRows();
}

void TContestTableModel::HeadingWrite()
{
    FHeading = true;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void TContestTableModel::FactsChanged()
{
    if (FShown > 0)
        Q_EMIT dataChanged(index(0, kDateColumn), index(FShown - 1, kDateColumn));
}
