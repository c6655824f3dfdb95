#include "app/TfrmPrincipal.h"

#include "app/Dialogs.h"
#include "app/TDockPanel.h"
#include "app/TPictureBox.h"
#include "app/TSessionTabBar.h"
#include "app/TStackLayout.h"
#include "app/TNorvadelApplication.h"
#include "app/TWinSessionManager.h"
#include "app/TfrmBasic.h"
#include "app/TfrmLeftBar.h"
#include "app/TfrmSplash.h"
#include "app/TfrmStyle.h"
#include "support/TDesktopAlert.h"
#include "support/TMyException.h"
#include "support/TfrmAlertas.h"
#include "support/TfrmCrashConfig.h"
#include "support/TfrmCrashSystem.h"
#include "support/TfrmiNetConnection.h"
#include "util/Globals.h"
#include "util/IniFile.h"
#include "util/LogFile.h"
#include "util/SafeFile.h"
#include "util/TextUtils.h"
#include "util/VersionInfo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
const QString kCrashSection = QStringLiteral("Crash");
// What a close requested by the desktop could not show, one message a line, for the next start.
const QString kUnshownFile = QStringLiteral("Encerramento.txt");

// Enter moves the focus like Tab, except where Enter has a meaning of its own.
bool EnterMovesFocus(QWidget* aWidget)
{
    return !qobject_cast<QAbstractButton*>(aWidget) && !qobject_cast<QPlainTextEdit*>(aWidget) &&
           !qobject_cast<QTextEdit*>(aWidget) && !qobject_cast<QAbstractItemView*>(aWidget);
}
} // namespace

TfrmPrincipal::TfrmPrincipal(const TStartConfig& aConfig, QWidget* aParent) : QMainWindow(aParent), FConfig(aConfig)
{
    Ui::TfrmPrincipal::setupUi(this);
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Norvadel"));
    // The screens of the work area lie stacked over the background picture.
    auto* works = new TStackLayout(DockPanelWorks);
    works->addWidget(IMGBasicBacgroud);
    IMGBasicBacgroud->setPicture(QPixmap(QStringLiteral(":/norvadel/background.svg")));
    popupHidenSessions = new QMenu(this);
    popupHidenSessions->setObjectName(QStringLiteral("popupHidenSessions"));
    popupOpenedWindows = new QMenu(this);
    popupOpenedWindows->setObjectName(QStringLiteral("popupOpenedWindows"));
    cxButton2->setMenu(popupHidenSessions);
    cxButton1->setMenu(popupOpenedWindows);
    // The panels of the dock site, over the work area and placed by PanelsPlace.
    DockPanelMenu = new TDockPanel(QStringLiteral("DockPanelMenu"), QString(), dxDockSite1);
    DockPanelMenu->setAccessibleName(QStringLiteral("Menu"));
    // The menu panel holds nothing: revealed, it must neither hide nor catch the clicks meant for
    // the title bars of the screens below it.
    DockPanelMenu->setAttribute(Qt::WA_TransparentForMouseEvents);
    DockPanelMenu->setFrameShape(QFrame::NoFrame);
    DockPanelMenu->setAutoFillBackground(false);
    DockPanelMenu->setAutoHide(true);
    connect(DockPanelMenu, &TDockPanel::Activated, this, &TfrmPrincipal::DockPanelMenuActivate);
    DockPanelUtils = new TDockPanel(QStringLiteral("DockPanelUtils"), QStringLiteral("Utilidades"), dxDockSite1);
    DockPanelUtils->hide();
    PanelsPlace();
    Logado = false;
    qApp->installEventFilter(this);

    try {
        MyException = std::make_unique<TMyException>();
        FCanClose = QStringLiteral("Can");
        ExeFolder = TrailingChar(QDir::fromNativeSeparators(FConfig.ProgramFolder), QLatin1Char('/'), true);
        ResourceFolders = FConfig.ResourceFolders.isEmpty() ? QStringList{ExeFolder} : FConfig.ResourceFolders;
        AppName = QApplication::applicationName();
        ReadVersionInfo(QCoreApplication::applicationFilePath(), VersionInfo);

        FSplash = std::make_unique<TfrmSplash>(this);
        FSplash->show();
        FSplash->set_iProject(QApplication::applicationName());
        FSplash->set_iVersion(QStringLiteral("Versão: ") + GetVersionValue(QStringLiteral("FileVersion"), VersionInfo));
        FSplash->set_iTitle(QStringLiteral("Inicialização do aplicativo"));
        FSplash->repaint();

        FSessionManager =
            std::make_unique<TWinSessionManager>(SessionBar, ButtonBar, popupHidenSessions, popupOpenedWindows);

        FStyle = std::make_unique<TfrmStyle>(this);
        frmStyle = FStyle.get();
        frmStyle->hide();
        frmAlertas = new TfrmAlertas(this);
        frmAlertas->hide();
        // The log is named before the crash settings purge its old days.
        LogFileName = StateFolder() + QStringLiteral("Log.log");
        frmCrashConfig = new TfrmCrashConfig(this);
        frmCrashConfig->hide();
        frmiNetConnection = new TfrmiNetConnection(this);
        frmiNetConnection->hide();
        connect(frmiNetConnection, &TfrmiNetConnection::CloseFlag, this,
                [this](const QString& aFlag) { FCanClose = aFlag; });
        FSplash->repaint();

        LogDetails.clear();
        CrashLogLines.clear();
        LogContext = QStringLiteral("Inicialização de aplicativo");
        AddLogDetail(QStringLiteral("Inicialização do procedimento"));
        AddLogDetail(QStringLiteral("Tratamento de Crash"));

        CrashMarkerCheck();
        SetCrash(true);

        TDesktopAlert* alert = frmAlertas->CreateAlerta(talBasic);
        alert->setMessageText(QStringLiteral("Inicialização básica finalizada!"));
        alert->ShowOver(this);
        UnshownMessagesTell();
    } catch (...) {
        try {
            WriteLogEntry(LogContext, LogDetails, LogFileName, QStringLiteral("Exception"));
        } catch (...) {
            // No log can be written (no folder yet, or a read-only one): start-up goes on.
        }
    }
    try {
        WriteLogEntry(LogContext, LogDetails, LogFileName, QStringLiteral("OK"));
    } catch (...) {
        // As above: the program starts without its log.
    }
    FSplash.reset();
}

TfrmPrincipal* MainWindowOf(const QWidget* aScreen)
{
    for (QObject* ancestor = aScreen ? aScreen->parent() : nullptr; ancestor; ancestor = ancestor->parent())
        if (auto* principal = qobject_cast<TfrmPrincipal*>(ancestor))
            return principal;
    return nullptr;
}

void TfrmPrincipal::BlockingWait(int aMilliseconds)
{
    QDeadlineTimer deadline(aMilliseconds);
    while (!deadline.hasExpired()) {
        // The desktop is ending the program: the wait is over, and from now on nothing waits for
        // an answer.
        if (TNorvadelApplication::EndRequested()) {
            Dialogs::SetUnattended(true);
            return;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers,
                                        int(std::min<qint64>(deadline.remainingTime(), 50)));
    }
}

TfrmPrincipal::~TfrmPrincipal()
{
    qApp->removeEventFilter(this);
}

void TfrmPrincipal::PanelsPlace()
{
    DockPanelMenu->setGeometry(0, 0, dxDockSite1->width(), 57);
    DockPanelUtils->setGeometry(0, 0, 220, std::max(DockPanelWorks->height(), 100));
}

void TfrmPrincipal::resizeEvent(QResizeEvent* aEvent)
{
    QMainWindow::resizeEvent(aEvent);
    PanelsPlace();
}

QString TfrmPrincipal::StateFolder() const
{
    return FConfig.StateFolder.isEmpty()
               ? ExeFolder
               : TrailingChar(QDir::fromNativeSeparators(FConfig.StateFolder), QLatin1Char('/'), true);
}

void TfrmPrincipal::CrashMarkerCheck()
{
    const QString fileName = StateFolder() + QStringLiteral("Crash.ini");
    if (!QFileInfo::exists(fileName)) {
        FIniCrash = std::make_unique<TIniFile>(fileName);
        FIniCrash->WriteBool(kCrashSection, QStringLiteral("First"), true);
        return;
    }
    FIniCrash = std::make_unique<TIniFile>(fileName);
    FIniCrash->WriteBool(kCrashSection, QStringLiteral("First"), false);
    const bool crashed = FIniCrash->ReadBool(kCrashSection, QStringLiteral("Crashed"), true);
    const bool first = FIniCrash->ReadBool(kCrashSection, QStringLiteral("First"), true);
    if (crashed && !first) {
        FCrashDetected = true;
        CrashReportShow();
    }
}

void TfrmPrincipal::CrashReportShow()
{
    // Released as soon as the user is done with it (or when reading the log throws).
    const auto report = std::make_unique<TfrmCrashSystem>(this);
    if (QFileInfo::exists(LogFileName)) {
        ReadLastLogBlock(LogFileName, CrashLogLines);
        report->MemoText->setPlainText(CrashLogLines.join(QLatin1Char('\n')));
    } else {
        report->MemoText->appendPlainText(QStringLiteral("Log inexistente."));
    }
    report->set_iProject(QApplication::applicationName());
    report->set_iVersion(GetVersionValue(QStringLiteral("FileVersion"), VersionInfo));
    report->set_iTitle(QStringLiteral("Sistema de tratamento de Crash"));
    report->show();
    report->MostraForm();
}

void TfrmPrincipal::SetCrash(bool aCrashed)
{
    if (FIniCrash)
        FIniCrash->WriteBool(kCrashSection, QStringLiteral("Crashed"), aCrashed);
}

bool TfrmPrincipal::SetBackgroundImage(const QString& aFileName)
{
    return IMGBasicBacgroud->LoadFromFile(aFileName);
}

void TfrmPrincipal::setLogado(bool aLogado)
{
    Logado = aLogado;
}

void TfrmPrincipal::AddSession(const QString& aSession, const QString& aHint, int aImageIndex)
{
    Q_UNUSED(aImageIndex); // session tabs never carry an image
    if (FSessionManager)
        FSessionManager->SessionAdd(aSession, aHint, -1);
}

void TfrmPrincipal::AddSessionButton(const QString& aSession, const QString& aCaption, const QString& aHint,
                                     QWidget* aWinControl, QMenu* aMenu, bool aCanClose, bool aMinimized)
{
    if (FSessionManager && FSessionManager->FindSessionByName(aSession) >= 0)
        FSessionManager->Session()->ButtonAdd(aCaption, aHint, aWinControl, aMenu, aCanClose, aMinimized);
}

void TfrmPrincipal::ChangeButtonCaption(const QString& aSession, const QString& aOldCaption, const QString& aNewCaption,
                                        const QString& aNewHint)
{
    if (FSessionManager && FSessionManager->FindSessionByName(aSession) >= 0)
        FSessionManager->Session()->ButtonChangeCaption(aOldCaption, aNewCaption, aNewHint);
}

void TfrmPrincipal::DockScreen(TfrmBasic* aScreen)
{
    aScreen->setWindowState(Qt::WindowNoState);
    aScreen->MostraForm(DockPanelWorks);
}

void TfrmPrincipal::OpenScreen(TfrmBasic* aScreen, const QString& aSession, const QString& aSessionHint,
                               const QString& aCaption, const QString& aHint, bool aCanClose, bool aMinimized)
{
    DockScreen(aScreen);
    AddSession(aSession, aSessionHint, -1);
    AddSessionButton(aSession, aCaption, aHint, aScreen, popupOpenedWindows, aCanClose, aMinimized);
}

void TfrmPrincipal::dockControlPanel()
{
    const QString session = QStringLiteral("Painel de Controle");
    AddSession(session, QStringLiteral("Sessão de configuração"), -1);
    if (frmAlertas) {
        DockScreen(frmAlertas);
        AddSessionButton(session, QStringLiteral("Alertas"), QStringLiteral("Configuração de alertas"), frmAlertas,
                         popupOpenedWindows, false, true);
    }
    if (frmCrashConfig) {
        DockScreen(frmCrashConfig);
        AddSessionButton(session, QStringLiteral("Crash"), QStringLiteral("Configuração de Crash"), frmCrashConfig,
                         popupOpenedWindows, false, true);
    }
    if (frmiNetConnection) {
        DockScreen(frmiNetConnection);
        AddSessionButton(session, QStringLiteral("Conexão"), QStringLiteral("Configuração Conexão"), frmiNetConnection,
                         popupOpenedWindows, false, true);
    }
}

void TfrmPrincipal::dxDockSite1MouseMove(const QPoint& aPos)
{
    if (aPos.y() < 50) {
        if (DockPanelMenu->AutoHide())
            DockPanelMenu->Reveal();
    } else if (aPos.x() < 50) {
        // Only beside the panel: at the left end of the window buttons the mouse would not be on
        // the panel it brought out, which would then slide back at once.
        const QRect utils = DockPanelUtils->geometry();
        if (DockPanelUtils->AutoHide() && aPos.y() >= utils.top() && aPos.y() <= utils.bottom())
            DockPanelUtils->Reveal();
    }
}

void TfrmPrincipal::DockPanelMenuActivate()
{
    DockPanelMenu->show();
    DockPanelMenu->raise();
}

void TfrmPrincipal::FormClose()
{
    try {
        // The monitor stops its timers and clocks and abandons a running check (waiting for it at
        // most a moment) when it closes.
        if (frmiNetConnection)
            frmiNetConnection->CloseForm();
        if (frmAlertas)
            frmAlertas->CloseForm();
        if (frmCrashConfig)
            frmCrashConfig->CloseForm();
        FSessionManager.reset();
        SetCrash(false);
        FIniCrash.reset();
        FStyle.reset();
        // The monitor says "Wait" while a check runs: such a check is abandoned, never waited for long.
        if (FCanClose == QStringLiteral("Wait") && frmiNetConnection)
            frmiNetConnection->ChecksAbandon(TfrmiNetConnection::CloseWait);
        WriteLogEntry(LogContext, LogDetails, LogFileName, QStringLiteral("OK"));
    } catch (...) {
        // The close sequence never raises; the steps after a failing one are skipped.
    }
}

void TfrmPrincipal::CloseSequence()
{
    FormClose();
}

void TfrmPrincipal::closeEvent(QCloseEvent* aEvent)
{
    if (!FClosed) {
        FClosed = true;
        CloseSequence();
        UnshownMessagesKeep();
    }
    aEvent->accept();
    Q_EMIT Closed();
}

void TfrmPrincipal::UnshownMessagesKeep()
{
    const QStringList messages = Dialogs::UnattendedMessages();
    if (!Dialogs::Unattended() || messages.isEmpty() || ExeFolder.isEmpty())
        return;
    QString error;
    if (!WriteFileAtomic(ExeFolder + kUnshownFile, messages.join(QLatin1Char('\n')).toUtf8() + '\n', &error))
        LogErrorMessage(QStringLiteral("Não foi possível guardar as mensagens do encerramento: %1").arg(error));
}

void TfrmPrincipal::UnshownMessagesTell()
{
    const QString fileName = ExeFolder + kUnshownFile;
    QFile file(fileName);
    if (!file.exists())
        return;
    QStringList messages;
    if (file.open(QIODevice::ReadOnly))
        messages = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Told once: the messages are in the log too.
    if (!file.remove())
        LogErrorMessage(QStringLiteral("Não foi possível remover %1: %2").arg(fileName, file.errorString()));
    if (messages.isEmpty())
        return;
    TDesktopAlert* alert = frmAlertas->CreateAlerta(talWarning);
    alert->setMessageText(QStringLiteral("Na última vez em que o sistema encerrou o programa, não foi possível "
                                         "mostrar: \r   ") +
                          messages.join(QStringLiteral("\r   ")));
    alert->ShowOver(this);
}

bool TfrmPrincipal::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    const QEvent::Type type = aEvent->type();
    if (type == QEvent::Resize && aWatched == DockPanelWorks)
        PanelsPlace();
    if (type == QEvent::Leave && aWatched == this) {
        for (TDockPanel* panel : {DockPanelUtils, DockPanelMenu})
            panel->MouseGone();
        return QMainWindow::eventFilter(aWatched, aEvent);
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::KeyPress)
        return QMainWindow::eventFilter(aWatched, aEvent);
    auto* widget = qobject_cast<QWidget*>(aWatched);
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(aWatched, aEvent);

    if (type == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(aEvent);
        const QPoint pos = dxDockSite1->mapFromGlobal(mouse->globalPosition().toPoint());
        if (dxDockSite1->rect().contains(pos))
            dxDockSite1MouseMove(pos);
        // A revealed panel slides back once the mouse is off it, also when it never came onto it.
        for (TDockPanel* panel : {DockPanelUtils, DockPanelMenu})
            panel->MouseMoved(mouse->globalPosition());
    } else if (type == QEvent::MouseButtonPress) {
        // A click elsewhere sends an auto-hidden panel back.
        for (TDockPanel* panel : {DockPanelUtils, DockPanelMenu})
            if (panel->AutoHide() && panel->isVisible() && widget != panel && !panel->isAncestorOf(widget))
                panel->hide();
    } else {
        const auto* key = static_cast<QKeyEvent*>(aEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget == QApplication::focusWidget() &&
            EnterMovesFocus(widget)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &tab);
            return true;
        }
    }
    return QMainWindow::eventFilter(aWatched, aEvent);
}
