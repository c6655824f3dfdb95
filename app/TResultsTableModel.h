#pragma once

// The table model of a results grid ("Concurso", "Resultado", "Aposta", "Acertos", "Sorte") over
// the compact rows of TResultsModel: the checking screen's results grid and the welcome screen's
// summary grid. The checking screen's has a sixth column, "Prêmio", made like the others when a
// cell is shown; the results file never holds it.
//
// A check run adds rows on top of Rows() directly; the views learn of them at Sync, all at once,
// so that a run of three million rows costs one announcement per repaint and no copy. Until then
// the views keep showing the rows they know (the newest of which are below the ones added).

#include "lottery/TResultsModel.h"

#include <QAbstractTableModel>

#include <functional>

class TResultsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TResultsTableModel(QObject* aParent = nullptr, bool aPrizes = false);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

    const TResultsModel& Rows() const { return FRows; }
    // For a run to add rows on top; the views follow at Sync.
    TResultsModel& Rows() { return FRows; }
    // Announces the rows added on top since the last call.
    void Sync();
    // Runs aChange on the rows; the views are told once it returns.
    void Change(const std::function<void(TResultsModel&)>& aChange);
    // The grid holds aRows instead (a results file read back).
    void Replace(TResultsModel&& aRows);
    // Empties every cell, the heading included, and keeps the number of rows.
    void CellsClear();
    // Writes the heading row ("Concurso", "Resultado", "Aposta", "Acertos", "Sorte").
    void HeadingWrite();
    QString Heading(int aColumn) const;

private:
    TResultsModel FRows;
    int FShown = 1;     // rows of FRows the views know: the bottom FShown
    int FBlankRows = 0; // empty rows below the data left by CellsClear
    bool FHeading = false;
    bool FPrizes = false; // the "Prêmio" column
};
