#pragma once

// TfrmiNetConnection: the connectivity monitor. It watches whether the machine is on a network
// (gifNetwork, every cxspinLan minutes) and whether the internet can be reached (gifInternet): by
// the system's own network state while cxtxtdtURL is blank (the default), by a connection to the
// server of cxtxtdtURL (one TThreadInternet per check) when the user set an address, or to the
// operator's results server when the system cannot say. It keeps a log of lost connections on
// screen and its settings in CheckLan.ini. After a successful check the next one comes cxspinInternet × 30 s
// later, after a failure cxspinInternet × 60 s later.
//
// Closing the screen stops its timers and clocks and abandons a check still running, waiting for
// it at most CloseWait milliseconds: the program never waits for the network to close.

#include "app/TfrmBasic.h"
#include "ui_TfrmiNetConnection.h"

#include <QList>
#include <QPointer>

#include <memory>

class QTimer;
class TIniFile;
class TThreadInternet;

// The controls are those of TfrmiNetConnection.ui; the timers are made with the screen.
class TfrmiNetConnection : public TfrmBasic, private Ui::TfrmiNetConnection
{
    Q_OBJECT
public:
    // The controls of the form file, under their specified names.
    using Ui::TfrmiNetConnection::btnBtnAceitar;
    using Ui::TfrmiNetConnection::btnInternetManual;
    using Ui::TfrmiNetConnection::cxchckbxInternetAuto;
    using Ui::TfrmiNetConnection::cxclck1;
    using Ui::TfrmiNetConnection::cxspinInternet;
    using Ui::TfrmiNetConnection::cxspinLan;
    using Ui::TfrmiNetConnection::cxtxtdtURL;
    using Ui::TfrmiNetConnection::gifInternet;
    using Ui::TfrmiNetConnection::gifNetwork;
    using Ui::TfrmiNetConnection::grpChecagem;
    using Ui::TfrmiNetConnection::grpEstados;
    using Ui::TfrmiNetConnection::jvclck1;
    using Ui::TfrmiNetConnection::jvld1;
    using Ui::TfrmiNetConnection::lblInternet;
    using Ui::TfrmiNetConnection::lblInternetMinutos;
    using Ui::TfrmiNetConnection::lblLan;
    using Ui::TfrmiNetConnection::lblLanMinutos;
    using Ui::TfrmiNetConnection::lblTitulo;
    using Ui::TfrmiNetConnection::lblURL;
    using Ui::TfrmiNetConnection::MemoConection;

    explicit TfrmiNetConnection(QWidget* aParent = nullptr);
    ~TfrmiNetConnection() override;

    // Puts "time - aLog" on top of the connection log.
    void insLog(const QString& aLog);
    // Internet timer := aMinutos × 30 000 ms; returns that interval.
    int setTimerInternet(int aMinutos);
    // Ends the running checks, waiting for them at most aMilliseconds in all.
    void ChecksAbandon(int aMilliseconds);
    // True while an internet check runs.
    bool CheckRunning() const;

    void LoadSettings();
    // Throws EInOutError when CheckLan.ini cannot be written.
    void SaveSettings();

    QTimer* tmrNetwork;
    QTimer* tmrInternet;

    // Milliseconds a check may take to connect; the close waits for a check at most CloseWait.
    int CheckTimeout = 15000;
    static constexpr int CloseWait = 2000;

Q_SIGNALS:
    // The main window's close flag: "Wait" while a check runs, "Can" when none does.
    void CloseFlag(const QString& aFlag);
    // A check has ended and the screen shows its outcome.
    void InternetChecked(bool aResult);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void tmrNetworkTimer();
    void StartCheck();
    void CheckStart();
    void AfterCheck(TThreadInternet* aThread, bool aResult);
    void btnBtnAceitarClick();
    void cxchckbxInternetAutoPropertiesChange();

    std::unique_ptr<TIniFile> FIni;
    QString FIniName;
    QPointer<TThreadInternet> FThreadInternet;
    QList<QPointer<TThreadInternet>> FRunning;
    bool FStopped = false;
};

extern QPointer<TfrmiNetConnection> frmiNetConnection;
