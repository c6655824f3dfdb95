#pragma once

// The internet check of the connectivity monitor: one TThreadInternet makes one attempt to open a
// TCP connection to the server of an address (its port, or 80 for http and 443 for https) and
// reports whether it succeeded. The attempt runs on the thread's own event loop, so that it can be
// abandoned at any moment: an abandoned check ends at once as a failure.

#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

class TThreadInternet : public QThread
{
    Q_OBJECT
public:
    // aTimeout: milliseconds the connection may take before the check counts as failed.
    explicit TThreadInternet(const QString& aURL, int aTimeout = 10000, QObject* aParent = nullptr);

    // The outcome, valid once the thread has finished.
    bool FResult = false;
    // The thread's own copy of the address.
    const QString FURL;

    // Ends a running check as a failure; safe from any thread, also before the check has started.
    void Abandon();

Q_SIGNALS:
    // Emitted by the worker thread when the check has ended (also when abandoned).
    void Checked(bool aResult);

protected:
    void run() override;

private:
    const int FTimeout;
    std::atomic<bool> FAbandoned{false};
};

// The server to try for an address: its host and port (80 for http or no scheme, 443 for https,
// an explicit port first). False when the address names no host.
bool InternetTarget(const QString& aURL, QString& aHost, quint16& aPort);

// What the system says of the machine's network. Local stands for a network without a way to the
// internet (only the local network, or a captive portal).
enum class TNetworkState
{
    Unknown, // the system does not say
    Disconnected,
    Local,
    Online,
};

// The system's network information (QNetworkInformation), or what SetNetworkStateSource gave.
// Read on the user interface's thread.
TNetworkState NetworkState();

// Replaces the system's network information; an empty function restores it.
void SetNetworkStateSource(std::function<TNetworkState()> aSource);

// True when the machine has a network connection: NetworkState when the system knows it,
// otherwise a non-loopback interface that is up and has an address.
bool NetworkConnected();

// How one internet check of the connectivity monitor gets its answer.
struct TInternetCheck
{
    bool Probe = false;  // true: try a connection to the server of Url (a TThreadInternet)
    QString Url;         // the address probed
    bool Result = false; // the answer when no probe is needed
};

// The check for the monitor's address aUserUrl (blank: the user set none) with the system's
// network state aState. A user's own address is always probed. Otherwise the system's word is
// the answer (online: reachable; disconnected or only a local network: lost); only when the
// system does not say is the server of aDefaultUrl probed.
TInternetCheck InternetCheckPlan(const QString& aUserUrl, TNetworkState aState, const QString& aDefaultUrl);
