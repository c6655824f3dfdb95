#include "lottery/TfrmLancaRes.h"

#include "app/Dialogs.h"
#include "app/ProcessingDialog.h"
#include "app/TControlBlinker.h"
#include "app/TFrameTop.h"
#include "app/TfrmDlgProgress.h"
#include "lottery/ContestRules.h"
#include "lottery/ContestSheet.h"
#include "lottery/TContestDownload.h"
#include "lottery/TContestStore.h"
#include "store/DataFileLock.h"
#include "store/TManager.h"
#include "support/TMyException.h"
#include "util/EventPump.h"
#include "util/Exceptions.h"
#include "util/Globals.h"
#include "util/TextUtils.h"

#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <algorithm>

QPointer<TfrmLancaRes> frmLancaRes;

TfrmLancaRes::TfrmLancaRes(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmLancaRes"));
    setWindowTitle(QStringLiteral("Lançamento de resultados"));
    setAccessibleName(windowTitle());
    // Every kind of contest file at once first; the operator's own results spreadsheet is offered
    // beside the text file, and any other file is read as text.
    dlgOpen1 = {QStringLiteral("Arquivo separado por tabulação"),
                QStringLiteral("Arquivos de concursos (*.txt *.tsv *.xlsx);;Texto por tabulação (*.txt);;Planilha de "
                               "resultados (*.xlsx);;Todos os arquivos (*)"),
                QStringLiteral("txt")};

    Ui::TfrmLancaRes::setupUi(ClientArea());
    cxgrpbx1->installEventFilter(this);
    seResGanhadores->installEventFilter(this);
    connect(edtResVPago, &QLineEdit::editingFinished, this, &TfrmLancaRes::edtResVPagoExit);
    connect(btnResAdd, &QPushButton::clicked, this, &TfrmLancaRes::btnResAddClick);
    connect(btnLoadFromFile, &QPushButton::clicked, this, &TfrmLancaRes::btnLoadFromFileClick);
    connect(btnBaixarResultados, &QPushButton::clicked, this, &TfrmLancaRes::btnBaixarResultadosClick);
    // Nothing goes to the network until the button is pressed.
    FDownload = new TContestDownload(this);
    connect(FDownload, &TContestDownload::Progress, this, &TfrmLancaRes::DownloadProgress);
    connect(FDownload, &TContestDownload::Finished, this, &TfrmLancaRes::DownloadFinished);

    FModel = new TContestTableModel(FGrid, &FFacts, this);
    connect(FModel, &TContestTableModel::EditRefused, this,
            [this](const QString& aReason) { Dialogs::Message(this, aReason); });
    connect(FModel, &TContestTableModel::Edited, this, &TfrmLancaRes::GridChanged);
    stgResults->setModel(FModel);
    // The drawn numbers and the prize values are read whole.
    const QFontMetrics metrics(stgResults->font());
    const int padding = 2 * stgResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    stgResults->setColumnWidth(0, 80);
    stgResults->setColumnWidth(1,
                               std::max(160, metrics.horizontalAdvance(QStringLiteral("00;00;00;00;00;00")) + padding));
    stgResults->setColumnWidth(
        2, std::max(140, metrics.horizontalAdvance(PrizeValueShown(QStringLiteral("999999999,99"))) + padding));
    stgResults->setColumnWidth(3, 90);
    // "Sorte" holds "Novo" at most: narrow, so that the draw date beside it is seen in a small window.
    stgResults->setColumnWidth(4, std::max(metrics.horizontalAdvance(QStringLiteral("Sorte")),
                                           metrics.horizontalAdvance(QStringLiteral("Novo"))) +
                                      2 * padding);
    stgResults->setColumnWidth(TContestTableModel::kDateColumn,
                               std::max(90, metrics.horizontalAdvance(QStringLiteral("00/00/0000")) + padding));

    connect(jvRichEdtLinkMega, &TLinkBox::anchorClicked, this, &TfrmLancaRes::jvRichEdtLinkMegaURLClick);
    connect(jvRichEdtLinkMega, &TLinkBox::QueryAcceptData, this, &TfrmLancaRes::jvRichEdtLinkMegaQueryAcceptData);

    // The first box blinks as long as the screen is there, back to the screen's own background.
    FResultPiscar = new TControlBlinker(
        cxtxtdt1, TControlBlinker::kOwnTime, 0, [this] { return palette().color(QPalette::Base); }, this);
    tmrResultPiscar = FResultPiscar->Timer();
    tmrResultPiscar->setObjectName(QStringLiteral("tmrResultPiscar"));

    // The contests of Concursos.inx, under the progress dialog.
    ProgressVisible(false);
    ProcessingDialogOpen(FdlgProgress, this);
    FdlgProgress->set_iMin(0);
    FdlgProgress->set_iMax(100);
    FdlgProgress->set_iPosicao(0);
    // Showing the dialog empties its lines: the first one goes in afterwards, or nobody sees it.
    FdlgProgress->MostraForm();
    FdlgProgress->insLog(QStringLiteral("Inicializando..."));
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Lançamento de resultados"));
    FdlgProgress->set_iPosicao(15);
    FSection = QStringLiteral("Concursos");
    FConcursosFileName = ContestsFileName(DataFolder);
    StoreOpen();
    FdlgProgress->set_iPosicao(50);
    FdlgProgress->insLog(QStringLiteral("Arquivo de concursos lido..."));
    FdlgProgress->set_iPosicao(80);
    FdlgProgress->insLog(QStringLiteral("Atualização efetuada..."));
    FdlgProgress->insLog(QStringLiteral("Carregando Concursos..."));
    int incomplete = 0;
    const int next = ::ContestsLoad(*FConcursos, FGrid, &incomplete);
    const TDamageNotice damage = ContestsLoadProblem(*FConcursos, incomplete, FGrid.RowCount());
    FFactsFileName = ContestFactsFileName(DataFolder);
    const TFactsFile facts = ContestFactsLoad(FFactsFileName);
    FFacts = facts.Facts;
    FModel->Sync();
    seResConcurso->setValue(std::clamp(next, 1, 99999));
    FdlgProgress->set_iPosicao(90);
    FModel->HeadingWrite();
    FdlgProgress->set_iPosicao(100);
    FdlgProgress->insLog(QStringLiteral("Finalizado."));
    ProcessingDialogClose(FdlgProgress);
    if (!damage.Message.isEmpty()) {
        LogErrorMessage(damage.Log);
        Dialogs::Message(this, damage.Message);
    }
    QStringList factsTell;
    QStringList factsLog;
    FactsProblemTell(facts, factsTell, factsLog);
    for (const QString& line : std::as_const(factsLog))
        LogErrorMessage(line);
    for (const QString& message : std::as_const(factsTell))
        Dialogs::Message(this, message);

    // Link.txt: in the program folder when it can be written there, else in the user's
    // configuration folder (read from the program folder until a first save there).
    bool fallback = false;
    FLinkFileName =
        ::LinkFileName(ExeFolder, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation), fallback);
    if (fallback) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            LogErrorMessage(QStringLiteral("A pasta do programa \"%1\" não permite gravar; o arquivo Link.txt fica "
                                           "em \"%2\".")
                                .arg(ExeFolder, FLinkFileName));
        }
    }
    const QString linkRead =
        fallback && !QFile::exists(FLinkFileName) ? ExeFolder + QStringLiteral("Link.txt") : FLinkFileName;
    jvRichEdtLinkMega->setLines(LinkLoad(linkRead));

    FResultPiscar->Start();
}

TfrmLancaRes::~TfrmLancaRes()
{
    // A contest typed in, or facts imported, after the last save are not lost when the screen goes
    // without closing.
    if ((FModified || !FFactsPending.empty()) && FConcursos) {
        try {
            const TDataFileLock lock(FConcursosFileName);
            if (!lock.Locked()) {
                LogErrorMessage(lock.Problem());
                return;
            }
            if (FModified) {
                FConcursos->OnProgress = nullptr; // the screen is going
                if (FConcursos->FileChanged()) {
                    FConcursos->Load(QStringLiteral("Self"));
                    ::ContestsLoad(*FConcursos, FGrid);
                }
                ::ContestsSave(*FConcursos, FGrid);
                FConcursos->Save(FConcursosFileName);
            }
            if (!FFactsPending.empty()) {
                const TFactsFile facts = ContestFactsAdd(FFactsFileName, FFactsPending);
                if (!facts.Damage.Log.isEmpty())
                    LogErrorMessage(facts.Damage.Log);
                if (facts.Problem)
                    LogErrorMessage(facts.Problem.Text);
            }
        } catch (...) {
            LogErrorMessage(QStringLiteral("Não foi possível gravar os concursos em \"%1\".").arg(FConcursosFileName));
        }
    }
}

void TfrmLancaRes::StoreOpen()
{
    FConcursos = std::make_unique<TManager>(FConcursosFileName, true);
    // The screen saves when it means to: after every change and at its close.
    FConcursos->setiSaveOnFree(false);
    FConcursos->OnProgress = [this](int aProgress, int aMax, const QString& aID) {
        StoreProgress(aProgress, aMax, aID);
    };
    if (FConcursos->Status().HasStatus(stFileLoadFail)) {
        const QString message = QStringLiteral("Não foi possível ler os concursos de \"%1\": %2. Nada será gravado "
                                               "neste arquivo até que ele possa ser lido.")
                                    .arg(FConcursosFileName, FConcursos->ErrorString());
        LogErrorMessage(message);
        Dialogs::Message(this, message);
    }
}

void TfrmLancaRes::StoreProgress(int aProgress, int aMax, const QString& aID)
{
    // The store reports every line and every contest: the bar and the label follow at most every
    // 40 ms (the window repaints no more often) and at the end, so that a large file is not
    // slowed down by its own progress.
    const int percent = aMax > 0 ? int(qint64(aProgress) * 100 / aMax) : 100;
    if (percent == FShownPercent || (FProgressClock.isValid() && FProgressClock.elapsed() < 40 && aProgress < aMax))
        return;
    FProgressClock.start();
    FShownPercent = percent;
    jvGradPBar1->setMaximum(100);
    jvGradPBar1->setValue(std::clamp(percent, 0, 100));
    lblProgress->setText(aID);
}

void TfrmLancaRes::ProgressVisible(bool aVisible)
{
    FShownPercent = -1;
    FProgressClock.invalidate();
    lblProgress->setVisible(aVisible);
    jvGradPBar1->setVisible(aVisible);
}

QStringList TfrmLancaRes::Boxes() const
{
    return {cxtxtdt1->text(), cxtxtdt2->text(), cxtxtdt3->text(), cxtxtdt4->text(), cxtxtdt5->text(), cxtxtdt6->text()};
}

void TfrmLancaRes::Refuse(const QString& aMessage, QWidget* aFocus)
{
    Dialogs::Message(this, aMessage);
    if (aFocus)
        aFocus->setFocus();
}

void TfrmLancaRes::btnResAddClick()
{
    if (FBusy)
        return;
    const QStringList boxes = Boxes();
    if (const auto problem = ContestBoxesProblem(boxes)) {
        // The box at fault takes the focus.
        QLineEdit* numbers[] = {cxtxtdt1, cxtxtdt2, cxtxtdt3, cxtxtdt4, cxtxtdt5, cxtxtdt6};
        Refuse(problem.Text, problem.Where >= 0 ? numbers[problem.Where] : cxtxtdt1);
        return;
    }
    QString value = edtResVPago->text();
    if (!value.trimmed().isEmpty()) {
        try {
            value = FormatPrizeValue(value);
        } catch (const EConvertError& e) {
            Refuse(QStringLiteral("Valor pago: %1.").arg(e.Message()), edtResVPago);
            return;
        }
    }
    ProgressVisible(true);
    const TContestRow row{PadLike(seResConcurso->value(), 99999), NumbersFromBoxes(boxes), value,
                          QString::number(seResGanhadores->value()), QStringLiteral("Novo")};
    if (FGrid.ContestRowInsert(row)) {
        FModel->Sync();
        GridChanged();
    }
    seResConcurso->setValue(seResConcurso->value() + 1);
    edtResVPago->clear();
    seResGanhadores->setValue(0);
    ContestsSave();
    for (QLineEdit* box : {cxtxtdt1, cxtxtdt2, cxtxtdt3, cxtxtdt4, cxtxtdt5, cxtxtdt6})
        box->clear();
    cxtxtdt1->setFocus();
    ProgressVisible(false);
}

void TfrmLancaRes::btnLoadFromFileClick()
{
    if (FBusy)
        return;
    FBusy = true;
    cxgrpbx1->setEnabled(false);
    ProcessingDialogOpen(FdlgProgress, this);
    FdlgProgress->set_iPosicao(1);
    FdlgProgress->set_iMin(1);
    FdlgProgress->MostraForm();
    const QString fileName = Dialogs::OpenFile(this, dlgOpen1.Title, dlgOpen1.Filter, dlgOpen1.DefaultExt);
    TContestImport import;
    if (!fileName.isEmpty())
        import = ImportRun(fileName);
    ImportEnd(import, QStringLiteral("Importação de concursos de \"%1\": %2").arg(fileName, import.Error));
    if (!fileName.isEmpty() && import.Error.isEmpty() && !import.Cancelled)
        Dialogs::Message(this, ImportReport(import.Added, import.Skipped));
}

void TfrmLancaRes::ImportEnd(const TContestImport& aImport, const QString& aLogged, bool aQuiet)
{
    // Whatever happened, the next number follows the highest contest listed.
    seResConcurso->setValue(std::clamp(FGrid.NextNumber(), 1, 99999));
    ProcessingDialogClose(FdlgProgress);
    cxgrpbx1->setEnabled(true);
    FBusy = false;
    if (!aImport.Error.isEmpty()) {
        LogErrorMessage(aLogged);
        if (!aQuiet)
            Dialogs::Message(this, aImport.Error);
    }
    // A file that added nothing leaves Concursos.inx as it was; its facts may still be new.
    if (aImport.Added > 0)
        ContestsSave();
    else if (!FFactsPending.empty())
        StoreSave(false);
}

TContestImport TfrmLancaRes::ImportRun(const QString& aFileName)
{
    QStringList lines;
    TContestFactsMap facts;
    try {
        lines = ContestImportFileRead(aFileName, &facts);
    } catch (const EInOutError& e) {
        TContestImport import;
        import.Error = e.Message();
        return import;
    }
    return ImportRun(lines, facts);
}

TContestImport TfrmLancaRes::ImportRun(const QStringList& aLines, const TContestFactsMap& aFacts)
{
    // The facts are the operator's, right whatever becomes of the import: kept even when it stops.
    ContestFactsMerge(FFactsPending, aFacts);
    jvRichEdtImport->setPlainText(aLines.join(u'\n'));
    FdlgProgress->set_iMax(std::max(1, int(aLines.size()) - 1));
    int nextShown = 0;
    // The grid and the dialog follow in batches; events are pumped at most every 30 ms.
    const auto progress = [&](int aLine, int) {
        if (aLine >= nextShown) {
            nextShown = aLine + 256;
            FModel->Sync();
            if (FdlgProgress)
                FdlgProgress->set_iPosicao(aLine);
        }
        PumpEvents();
        return FdlgProgress && FdlgProgress->_iResultado() != prCancel;
    };
    TContestImport import = ContestImportRun(aLines, FGrid, progress);
    FModel->Sync();
    if (import.Added > 0)
        GridChanged();
    if (FdlgProgress && !import.Log.isEmpty())
        FdlgProgress->insLog(import.Log.last());
    return import;
}

void TfrmLancaRes::btnBaixarResultadosClick()
{
    DownloadStart(false);
}

bool TfrmLancaRes::DownloadStart(bool aQuiet)
{
    if (FBusy)
        return false;
    FQuiet = aQuiet;
    // Read at every press, so that an address changed in the file needs no restart.
    const TDownloadSettings settings = DownloadSettingsRead(ExeFolder);
    FBusy = true;
    cxgrpbx1->setEnabled(false);
    ProcessingDialogOpen(FdlgProgress, this);
    FdlgProgress->set_iInfo(QStringLiteral("Baixando resultados..."));
    FdlgProgress->set_iMin(0);
    FdlgProgress->set_iMax(100);
    FdlgProgress->set_iPosicao(0);
    FdlgProgress->MostraForm();
    FdlgProgress->insLog(QStringLiteral("Baixando %1").arg(settings.Url));
    connect(FdlgProgress->btCancelar, &QPushButton::clicked, FDownload, &TContestDownload::Cancel);
    ProgressVisible(true);
    jvGradPBar1->setRange(0, 0); // busy until the size is known
    lblProgress->setText(QStringLiteral("Baixando resultados..."));
    FDownload->setTimeout(settings.TimeoutSeconds * 1000);
    FDownload->Start(settings.Url);
    return true;
}

void TfrmLancaRes::DownloadProgress(qint64 aReceived, qint64 aTotal)
{
    const auto kb = [](qint64 aBytes) { return QString::number((aBytes + 1023) / 1024); };
    if (aTotal > 0) {
        const int percent = int(std::clamp<qint64>(aReceived * 100 / aTotal, 0, 100));
        jvGradPBar1->setRange(0, 100);
        jvGradPBar1->setValue(percent);
        if (FdlgProgress)
            FdlgProgress->set_iPosicao(percent);
        lblProgress->setText(QStringLiteral("Baixando resultados: %1 de %2 KB").arg(kb(aReceived), kb(aTotal)));
    } else {
        lblProgress->setText(QStringLiteral("Baixando resultados: %1 KB").arg(kb(aReceived)));
    }
}

void TfrmLancaRes::DownloadFinished()
{
    ProgressVisible(false);
    const QString url = FDownload->Url();
    TContestImport import;
    if (FDownload->Cancelled()) {
        import.Cancelled = true;
    } else if (!FDownload->Error().isEmpty()) {
        import.Error = FDownload->Error();
    } else {
        QStringList lines;
        TContestFactsMap facts;
        try {
            lines = ContestSheetRead(FDownload->Body(), url, &facts);
        } catch (const EInOutError& e) {
            import.Error = e.Message();
        }
        if (import.Error.isEmpty() && !FdlgProgress) {
            import.Cancelled = true;
        } else if (import.Error.isEmpty()) {
            FdlgProgress->insLog(QStringLiteral("Importando concursos..."));
            FdlgProgress->set_iMin(1);
            FdlgProgress->set_iPosicao(1);
            import = ImportRun(lines, facts);
            // The import puts the contests it added on top.
            if (FQuiet) {
                for (int row = 0; row < import.Added && row < FGrid.RowCount(); ++row) {
                    TContestRow marked = FGrid.Row(row);
                    marked.Sorte = QStringLiteral("Novo");
                    FGrid.SetRow(row, marked);
                }
                stgResults->viewport()->update();
            }
        }
    }
    const bool quiet = FQuiet;
    FQuiet = false;
    ImportEnd(import, import.Error, quiet);
    if (import.Error.isEmpty() && !import.Cancelled && !quiet)
        Dialogs::Message(this, DownloadReport(import.Added, import.Skipped));
    Q_EMIT DownloadEnded(import);
}

void TfrmLancaRes::ContestsSave()
{
    StoreSave(true);
}

void TfrmLancaRes::StoreSave(bool aContests)
{
    if (FBusy || !FConcursos)
        return;
    FBusy = true;
    cxgrpbx1->setEnabled(false);
    ProgressVisible(true);
    jvGradPBar1->setRange(0, 100);
    // Writing the file pumps events, and the grid stays editable meanwhile: a change made after
    // the grid was copied into the store is written by another pass, not marked saved unwritten.
    // Under the file's lock, and into the file as it is now: the contests another window or
    // norvadel-cli stored since the grid was filled come into the grid first, so that the grid,
    // written whole, keeps them.
    bool failed = false;
    QString problem;
    TDamageNotice damage;
    QStringList factsTell;
    QStringList factsLog;
    {
        const TDataFileLock lock(FConcursosFileName);
        if (!lock.Locked()) {
            failed = true;
            problem = lock.Problem();
        } else if (aContests) {
            damage = StoreTakeIn();
            quint64 written = 0;
            do {
                written = FChanges;
                ::ContestsSave(*FConcursos, FGrid);
                FConcursos->Save(FConcursosFileName);
                failed = FConcursos->Status().HasStatus(stFileSaveFail);
            } while (!failed && written != FChanges);
            if (failed)
                problem = QStringLiteral("Não foi possível gravar os concursos em \"%1\": %2")
                              .arg(FConcursosFileName, FConcursos->ErrorString());
        }
        if (lock.Locked())
            FactsSave(factsTell, factsLog);
    }
    jvGradPBar1->setValue(0);
    if (aContests && !failed)
        FModified = false;
    ProgressVisible(false);
    cxgrpbx1->setEnabled(true);
    FBusy = false;
    if (!damage.Message.isEmpty()) {
        LogErrorMessage(damage.Log);
        Dialogs::Message(this, damage.Message);
    }
    if (failed) {
        LogErrorMessage(problem);
        Dialogs::Message(this, problem);
    }
    for (const QString& line : std::as_const(factsLog))
        LogErrorMessage(line);
    for (const QString& message : std::as_const(factsTell))
        Dialogs::Message(this, message);
}

void TfrmLancaRes::FactsSave(QStringList& aTell, QStringList& aLog)
{
    if (FFactsPending.empty())
        return;
    TFactsFile file = ContestFactsAdd(FFactsFileName, FFactsPending);
    if (file.Problem) {
        // Kept for the next save: nothing the import read is lost.
        file.Problem.Text += QStringLiteral(" As datas e os prêmios importados serão gravados na próxima vez que os "
                                            "concursos forem salvos.");
    } else {
        FFacts = file.Facts;
        FFactsPending.clear();
        FModel->FactsChanged();
    }
    FactsProblemTell(file, aTell, aLog);
}

void TfrmLancaRes::FactsProblemTell(const TFactsFile& aFile, QStringList& aTell, QStringList& aLog)
{
    // The same damaged bytes keep the same copy: the user hears of it once.
    if (!aFile.Damage.Message.isEmpty() && aFile.Damage.Copy != FFactsDamageTold) {
        FFactsDamageTold = aFile.Damage.Copy;
        aTell.append(aFile.Damage.Message);
        aLog.append(aFile.Damage.Log);
    }
    if (aFile.Problem) {
        aTell.append(aFile.Problem.Text);
        aLog.append(aFile.Problem.Text);
    }
}

void TfrmLancaRes::ContestsTakeIn()
{
    if (FBusy || !FConcursos)
        return;
    const TDamageNotice damage = StoreTakeIn();
    if (!damage.Message.isEmpty()) {
        LogErrorMessage(damage.Log);
        Dialogs::Message(this, damage.Message);
    }
}

TDamageNotice TfrmLancaRes::StoreTakeIn()
{
    if (!FConcursos->FileChanged())
        return TDamageNotice();
    // A file that cannot be read now is not written either: the save says why.
    FConcursos->Load(QStringLiteral("Self"));
    const int before = FGrid.RowCount();
    int incomplete = 0;
    const int next = ::ContestsLoad(*FConcursos, FGrid, &incomplete);
    if (FGrid.RowCount() != before) {
        FModel->Sync();
        if (next > seResConcurso->value())
            seResConcurso->setValue(std::clamp(next, 1, 99999));
    }
    return ContestsLoadProblem(*FConcursos, incomplete, int(FConcursos->GetHeaders(FSection).size()));
}

void TfrmLancaRes::GridChanged()
{
    FModified = true;
    ++FChanges;
}

void TfrmLancaRes::edtResVPagoExit()
{
    const QString text = edtResVPago->text();
    if (text.trimmed().isEmpty())
        return;
    try {
        edtResVPago->setText(FormatPrizeValue(text));
    } catch (const EConvertError&) {
        // Kept as typed: "Adicionar" says what is wrong with it.
    }
}

void TfrmLancaRes::cxgrpbx1DblClick()
{
    ContestsSave();
}

void TfrmLancaRes::jvRichEdtLinkMegaQueryAcceptData()
{
    jvRichEdtLinkMega->setLines(LinkDefault().mid(0, 2));
}

void TfrmLancaRes::jvRichEdtLinkMegaURLClick(const QUrl& aUrl)
{
    if (!QDesktopServices::openUrl(aUrl))
        LogErrorMessage(QStringLiteral("Não foi possível abrir o endereço \"%1\".").arg(aUrl.toString()));
}

void TfrmLancaRes::tmrResultPiscarTimer()
{
    FResultPiscar->Tick();
}

void TfrmLancaRes::FormClose()
{
    if (FModified || !FFactsPending.empty())
        StoreSave(FModified);
    try {
        LinkSave(FLinkFileName, jvRichEdtLinkMega->Lines());
    } catch (const EInOutError& e) {
        LogErrorMessage(e.Message());
    }
}

bool TfrmLancaRes::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == cxgrpbx1 && aEvent->type() == QEvent::MouseButtonDblClick) {
        cxgrpbx1DblClick();
        return true;
    }
    if (aWatched == seResGanhadores && aEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnResAdd->setFocus();
            return true;
        }
    }
    return TfrmBasic::eventFilter(aWatched, aEvent);
}
