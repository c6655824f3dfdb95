#pragma once

// TfrmLancaRes: the contest results screen. Contests are typed in one at a time (marked "Novo"
// for the rest of the run), imported from a tab-separated file or the operator's spreadsheet, or
// downloaded from the operator ("Baixar resultados"); they are listed newest first in stgResults
// and kept in Concursos.inx of the data folder, shared by every user. The grid is the working
// copy: it is filled from the file at creation, and the file is rewritten from it after every
// addition, import and edit save and when the screen closes, under the file's lock; the contests
// another window or norvadel-cli stored meanwhile come into the grid before it is written. The
// draw dates and prizes of the operator's spreadsheet, imported from a file or downloaded, go into
// Concursos-premios.tsv beside it under the same lock (ContestFactsAdd); the grid shows the dates.
// The screen also keeps the link box of Link.txt.
//
// The checking engine reads the contests through iGrid and iNovos.

#include "app/TfrmBasic.h"
#include "lottery/ContestFacts.h"
#include "lottery/ContestRules.h"
#include "lottery/TContestGrid.h"
#include "lottery/TContestTableModel.h"
#include "lottery/TLinkBox.h"
#include "store/InxDamage.h"
#include "ui_TfrmLancaRes.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <vector>

class QTimer;
class TContestDownload;
class TControlBlinker;
class TManager;
class TfrmDlgProgress;

class TfrmLancaRes : public TfrmBasic, private Ui::TfrmLancaRes
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmLancaRes::btnBaixarResultados;
    using Ui::TfrmLancaRes::btnLoadFromFile;
    using Ui::TfrmLancaRes::btnResAdd;
    using Ui::TfrmLancaRes::cxgrpbx1;
    using Ui::TfrmLancaRes::cxtxtdt1;
    using Ui::TfrmLancaRes::cxtxtdt2;
    using Ui::TfrmLancaRes::cxtxtdt3;
    using Ui::TfrmLancaRes::cxtxtdt4;
    using Ui::TfrmLancaRes::cxtxtdt5;
    using Ui::TfrmLancaRes::cxtxtdt6;
    using Ui::TfrmLancaRes::edtResVPago;
    using Ui::TfrmLancaRes::jvGradPBar1;
    using Ui::TfrmLancaRes::jvRichEdtImport;
    using Ui::TfrmLancaRes::jvRichEdtLinkMega;
    using Ui::TfrmLancaRes::lbl1;
    using Ui::TfrmLancaRes::lbl2;
    using Ui::TfrmLancaRes::lbl3;
    using Ui::TfrmLancaRes::lbl4;
    using Ui::TfrmLancaRes::lbl5;
    using Ui::TfrmLancaRes::lblProgress;
    using Ui::TfrmLancaRes::seResConcurso;
    using Ui::TfrmLancaRes::seResGanhadores;
    using Ui::TfrmLancaRes::stgResults;

    explicit TfrmLancaRes(QWidget* aParent = nullptr);
    ~TfrmLancaRes() override;

    // What the checking engine reads: the contests top first, and how many are marked "Novo".
    const TContestGrid& iGrid() const { return FGrid; }
    std::vector<TContestRow> iGridRows() const { return FGrid.Rows(); }
    int iNovos() const { return FGrid.iNovos(); }
    TContestTableModel* Model() const { return FModel; }
    // Where Link.txt is read and written.
    QString LinkFileName() const { return FLinkFileName; }

    // Writes every contest of the grid into Concursos.inx as it is now (see above), and the facts
    // of the imports not yet kept into Concursos-premios.tsv; a failure, or the file held by
    // another writer longer than TDataFileLock waits, is shown and logged, and what was not
    // written stays to be written by the next save.
    void ContestsSave();
    // Takes into the grid the contests that another writer (a restored backup among them) added to
    // Concursos.inx, without writing the file; nothing while a save or an import runs (its save
    // takes them in).
    void ContestsTakeIn();
    // The contests' facts as the screen last read or wrote them.
    const TContestFactsMap& Facts() const { return FFacts; }

    QTimer* tmrResultPiscar;

    // The file-open dialog of the import (shown through Dialogs).
    struct TOpenDialog
    {
        QString Title;
        QString Filter;
        QString DefaultExt;
    } dlgOpen1;

    // The handlers.
    void btnResAddClick();
    // Imports the contest file the user chooses; an import that read the whole file says how
    // many contests were new and how many were already listed.
    void btnLoadFromFileClick();
    // Downloads the spreadsheet from the address of Resultados.ini and imports it as
    // btnLoadFromFileClick does; the message then says how many contests were new.
    void btnBaixarResultadosClick();
    // The same download and import for "Um botão faz tudo", which tells the player itself: no
    // message box at the end (a failure is still logged), and the contests it added are marked
    // "Novo" for the rest of the run, as contests typed in are, so that "Usar somente novos
    // concursos" offers them. DownloadEnded follows. False, starting nothing, while a save, an
    // import or a download is under way.
    bool DownloadStart(bool aQuiet);
    void edtResVPagoExit();
    void cxgrpbx1DblClick();
    void jvRichEdtLinkMegaQueryAcceptData();
    void jvRichEdtLinkMegaURLClick(const QUrl& aUrl);
    void tmrResultPiscarTimer();

Q_SIGNALS:
    // A download started by "Baixar resultados" or DownloadStart has ended, its contests in the
    // grid and stored: how many were new, or why it stopped (Error; Cancelled when the user
    // cancelled it).
    void DownloadEnded(const TContestImport& aImport);

protected:
    void FormClose() override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void StoreOpen();
    void StoreProgress(int aProgress, int aMax, const QString& aID);
    // Under the lock before a save, and when asked to (ContestsTakeIn): when another writer changed
    // Concursos.inx, reads it again and adds to the grid the contests it lacks. What a damaged file
    // lost is returned, to tell.
    TDamageNotice StoreTakeIn();
    // Reads aFileName, or the lines of a file already read, into the grid under the progress
    // dialog, which can cancel it.
    TContestImport ImportRun(const QString& aFileName);
    // aFacts, those the lines were read with, are kept at the next save.
    TContestImport ImportRun(const QStringList& aLines, const TContestFactsMap& aFacts);
    // What every import does at its end, however it went: the next number, the dialog closed,
    // the buttons back, the error shown (unless aQuiet) and logged (aLogged, the log's line), the
    // grid saved.
    void ImportEnd(const TContestImport& aImport, const QString& aLogged, bool aQuiet = false);
    void DownloadProgress(qint64 aReceived, qint64 aTotal);
    void DownloadFinished();
    // The grid now holds what Concursos.inx does not (a contest added or imported, a cell edited).
    void GridChanged();
    void ProgressVisible(bool aVisible);
    // ContestsSave; with aContests false, only the facts still to be kept.
    void StoreSave(bool aContests);
    // Under the lock: lays the facts still to be kept over Concursos-premios.tsv. What went wrong
    // is added to aTell (for the user) and aLog.
    void FactsSave(QStringList& aTell, QStringList& aLog);
    // What a load of Concursos-premios.tsv met, told once for each damaged file's copy.
    void FactsProblemTell(const TFactsFile& aFile, QStringList& aTell, QStringList& aLog);
    void Refuse(const QString& aMessage, QWidget* aFocus);
    QStringList Boxes() const;

    QString FSection;
    QString FConcursosFileName;
    std::unique_ptr<TManager> FConcursos;
    QPointer<TfrmDlgProgress> FdlgProgress;
    TControlBlinker* FResultPiscar;
    TContestDownload* FDownload;
    TContestGrid FGrid;
    TContestTableModel* FModel;
    QString FLinkFileName;
    QString FFactsFileName;
    TContestFactsMap FFacts;        // what Concursos-premios.tsv holds, as last read or written
    TContestFactsMap FFactsPending; // read by an import, not yet in Concursos-premios.tsv
    QString FFactsDamageTold;       // the copy of the damaged facts file the user was told of
    bool FModified = false;         // the grid holds what Concursos.inx does not
    quint64 FChanges = 0;           // changes of the grid so far: a save knows whether one came while it wrote
    bool FBusy = false;             // a save or an import runs: the buttons that start one wait
    bool FQuiet = false;            // the running download was started by DownloadStart(true)
    int FShownPercent = -1;
    QElapsedTimer FProgressClock; // since the bar and label last changed
};

extern QPointer<TfrmLancaRes> frmLancaRes;
