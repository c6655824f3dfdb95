#pragma once

// The rows of the contest results screen's grid (stgResults) over a TContestGrid: the contests
// top first, then the empty bottom row; the heading row is the view's header. Rows added to the
// grid reach the views when Sync is called, all at once, so a long import costs one announcement
// per batch and no copy.
//
// After the five columns of the contest itself comes "Data", the draw date from the contests'
// facts (dd/MM/yyyy), empty when it is not known; it is read only: the date comes from the
// operator's spreadsheet.

#include "lottery/ContestFacts.h"
#include "lottery/TContestGrid.h"

#include <QAbstractTableModel>

class TContestTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kDateColumn = 5;

    // aFacts (may be null: no dates) is read whenever a date is shown; FactsChanged after it changes.
    explicit TContestTableModel(TContestGrid& aGrid, const TContestFactsMap* aFacts = nullptr,
                                QObject* aParent = nullptr);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    // A contest cell as the user typed it: checked by the core's rules; a refused text is
    // reported through EditRefused and the cell keeps its old text.
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;

    // Announces the rows added on top of the grid since the last call.
    void Sync();
    // Writes the heading row ("Concurso", "Resultado", "Valor", "Ganhadores", "Sorte", "Data").
    void HeadingWrite();
    // The dates shown follow the facts again.
    void FactsChanged();
    QString Cell(int aRow, int aColumn) const;

Q_SIGNALS:
    void EditRefused(const QString& aReason);
    void Edited();

private:
    const TContestRow& GridRow(int aRow) const { return FGrid.Row(aRow + FGrid.RowCount() - FShown); }

    TContestGrid& FGrid;
    const TContestFactsMap* FFacts;
    int FShown = 0; // grid rows the views know of: the oldest FShown
    bool FHeading = false;
};
