#include "support/TfrmiNetConnection.h"

#include "app/Dialogs.h"
#include "app/TFrameTop.h"
#include "lottery/TContestDownload.h"
#include "support/TMyException.h"
#include "support/TThreadInternet.h"
#include "util/Clock.h"
#include "util/Globals.h"
#include "util/IniFile.h"

#include <QDeadlineTimer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

#include <cmath>

QPointer<TfrmiNetConnection> frmiNetConnection;

namespace {
const QString kSection = QStringLiteral("CheckCom");
// The address earlier versions wrote when the user had set none: it names no real server, and is
// read as no address of the user's own.
const QString kFormerDefaultURL = QStringLiteral("http://www.norvadel.example/");

int Minutes(double aValue)
{
    return std::clamp(int(std::lround(aValue)), 1, 15);
}
} // namespace

TfrmiNetConnection::TfrmiNetConnection(QWidget* aParent) : TfrmBasic(aParent)
{
    setObjectName(QStringLiteral("frmiNetConnection"));
    setWindowTitle(QStringLiteral("Controle de conexão com a internet"));
    FrameTop1->Titulo->setText(QStringLiteral("Obrix System BR - Configuração de checagem de comunicação"));

    Ui::TfrmiNetConnection::setupUi(ClientArea());

    tmrNetwork = new QTimer(this);
    tmrNetwork->setObjectName(QStringLiteral("tmrNetwork"));
    tmrInternet = new QTimer(this);
    tmrInternet->setObjectName(QStringLiteral("tmrInternet"));
    tmrInternet->setInterval(60000);
    connect(tmrNetwork, &QTimer::timeout, this, &TfrmiNetConnection::tmrNetworkTimer);
    connect(tmrInternet, &QTimer::timeout, this, &TfrmiNetConnection::StartCheck);
    connect(jvclck1, &TDigitalClock::GetTime, cxclck1, &TAnalogClock::setTime);
    connect(btnInternetManual, &QPushButton::clicked, this, &TfrmiNetConnection::CheckStart);
    connect(btnBtnAceitar, &QPushButton::clicked, this, &TfrmiNetConnection::btnBtnAceitarClick);
    connect(cxchckbxInternetAuto, &QCheckBox::toggled, this, &TfrmiNetConnection::cxchckbxInternetAutoPropertiesChange);

    FIniName = ExeFolder + QStringLiteral("CheckLan.ini");
    FIni = std::make_unique<TIniFile>(FIniName);
    LoadSettings();
    tmrInternet->start();
    cxchckbxInternetAutoPropertiesChange();
    tmrNetwork->setInterval(cxspinLan->value() * 60000);
    tmrNetwork->start();
    tmrNetworkTimer();
    StartCheck();
}

TfrmiNetConnection::~TfrmiNetConnection()
{
    // The screen goes with its owner, the main window, which is half destroyed by now: nothing is
    // said to it any more, also not by the abandon of a running check.
    const QSignalBlocker silent(this);
    tmrNetwork->stop();
    tmrInternet->stop();
    ChecksAbandon(CloseWait);
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        LogErrorMessage(
            QStringLiteral("As configurações de conexão não foram gravadas: %1").arg(QString::fromUtf8(e.what())));
    }
}

void TfrmiNetConnection::LoadSettings()
{
    cxspinInternet->setValue(Minutes(FIni->ReadFloat(kSection, QStringLiteral("Internet"), 1)));
    cxspinLan->setValue(Minutes(FIni->ReadFloat(kSection, QStringLiteral("Lan"), 1)));
    cxchckbxInternetAuto->setChecked(FIni->ReadBool(kSection, QStringLiteral("Auto"), true));
    const QString url = FIni->ReadString(kSection, QStringLiteral("URL"), QString()).trimmed();
    cxtxtdtURL->setText(url.compare(kFormerDefaultURL, Qt::CaseInsensitive) == 0 ? QString() : url);
}

void TfrmiNetConnection::SaveSettings()
{
    TIniFile ini(FIniName, false);
    ini.WriteFloat(kSection, QStringLiteral("Internet"), cxspinInternet->value());
    ini.WriteFloat(kSection, QStringLiteral("Lan"), cxspinLan->value());
    ini.WriteBool(kSection, QStringLiteral("Auto"), cxchckbxInternetAuto->isChecked());
    ini.WriteString(kSection, QStringLiteral("URL"), cxtxtdtURL->text());
    ini.UpdateFile();
}

void TfrmiNetConnection::insLog(const QString& aLog)
{
    const QString line = Now().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + aLog;
    QTextCursor cursor(MemoConection->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(MemoConection->document()->isEmpty() ? line : line + QLatin1Char('\n'));
}

int TfrmiNetConnection::setTimerInternet(int aMinutos)
{
    // Changing the interval of a running timer restarts it; a stopped one stays stopped.
    tmrInternet->setInterval(aMinutos * 30000);
    return tmrInternet->interval();
}

void TfrmiNetConnection::tmrNetworkTimer()
{
    gifNetwork->setAnimated(NetworkConnected());
}

void TfrmiNetConnection::StartCheck()
{
    if (cxchckbxInternetAuto->isChecked())
        CheckStart();
}

void TfrmiNetConnection::CheckStart()
{
    jvld1->setActive(false);
    const TInternetCheck check = InternetCheckPlan(cxtxtdtURL->text(), NetworkState(), OperatorResultsUrl());
    if (!check.Probe) {
        // The system's own word: nothing goes to the network.
        AfterCheck(nullptr, check.Result);
        return;
    }
    auto* thread = new TThreadInternet(check.Url, CheckTimeout, this);
    connect(thread, &TThreadInternet::Checked, this, [this, thread](bool aResult) { AfterCheck(thread, aResult); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    FThreadInternet = thread;
    FRunning.append(thread);
    Q_EMIT CloseFlag(QStringLiteral("Wait"));
    thread->start();
}

void TfrmiNetConnection::AfterCheck(TThreadInternet* aThread, bool aResult)
{
    // aThread is only compared, never used: it may be gone already.
    FRunning.removeIf(
        [aThread](const QPointer<TThreadInternet>& aRunning) { return !aRunning || aRunning.data() == aThread; });
    if (FRunning.isEmpty())
        Q_EMIT CloseFlag(QStringLiteral("Can"));
    jvld1->setActive(true);
    if (!aResult)
        insLog(QStringLiteral("Conexão com internet perdida."));
    gifInternet->setAnimated(aResult);
    setTimerInternet(gifInternet->Animated() ? cxspinInternet->value() : 2 * cxspinInternet->value());
    Q_EMIT InternetChecked(aResult);
}

bool TfrmiNetConnection::CheckRunning() const
{
    for (const QPointer<TThreadInternet>& thread : FRunning)
        if (thread && !thread->isFinished())
            return true;
    return false;
}

void TfrmiNetConnection::ChecksAbandon(int aMilliseconds)
{
    FRunning.clear();
    // Every check thread is a child of this screen until it releases itself.
    const QList<TThreadInternet*> threads = findChildren<TThreadInternet*>(Qt::FindDirectChildrenOnly);
    for (TThreadInternet* thread : threads)
        thread->Abandon();
    QDeadlineTimer deadline(aMilliseconds);
    for (TThreadInternet* thread : threads) {
        if (thread->wait(deadline))
            continue;
        // It ends by itself later and releases itself then; nothing of this screen is touched.
        thread->disconnect(this);
        thread->setParent(nullptr);
        LogErrorMessage(QStringLiteral("Uma checagem de internet não terminou em %1 ms.").arg(aMilliseconds));
    }
    Q_EMIT CloseFlag(QStringLiteral("Can"));
}

void TfrmiNetConnection::FormShow()
{
    // Shown again after a close: the checks and clocks go on.
    if (!FStopped)
        return;
    FStopped = false;
    jvclck1->setRunning(true);
    cxclck1->setEnabled(true);
    tmrNetwork->start();
    cxchckbxInternetAutoPropertiesChange();
}

void TfrmiNetConnection::FormClose()
{
    FStopped = true;
    tmrNetwork->stop();
    tmrInternet->stop();
    jvclck1->setRunning(false);
    cxclck1->setEnabled(false);
    ChecksAbandon(CloseWait);
}

void TfrmiNetConnection::btnBtnAceitarClick()
{
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what());
        LogErrorMessage(QStringLiteral("As configurações de conexão não foram gravadas: %1").arg(reason));
        Dialogs::Message(this, QStringLiteral("Não foi possível gravar as configurações: %1").arg(reason));
        return;
    }
    tmrNetwork->setInterval(cxspinLan->value() * 60000);
    tmrInternet->setInterval(cxspinInternet->value() * 60000);
    Dialogs::Message(this, QStringLiteral("Gravado!"));
}

void TfrmiNetConnection::cxchckbxInternetAutoPropertiesChange()
{
    const bool automatic = cxchckbxInternetAuto->isChecked();
    btnInternetManual->setEnabled(!automatic);
    if (automatic)
        tmrInternet->start();
    else
        tmrInternet->stop();
}
