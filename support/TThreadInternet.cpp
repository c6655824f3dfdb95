#include "support/TThreadInternet.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

TThreadInternet::TThreadInternet(const QString& aURL, int aTimeout, QObject* aParent)
    : QThread(aParent), FURL(aURL), FTimeout(aTimeout)
{}

void TThreadInternet::Abandon()
{
    FAbandoned = true;
    quit();
}

void TThreadInternet::run()
{
    bool result = false;
    try {
        QString host;
        quint16 port = 0;
        if (!FAbandoned && InternetTarget(FURL, host, port)) {
            QTcpSocket socket;
            QTimer timer;
            timer.setSingleShot(true);
            connect(&socket, &QAbstractSocket::connected, &socket, [&result, this] {
                result = true;
                quit();
            });
            connect(&socket, &QAbstractSocket::errorOccurred, &socket, [this] { quit(); });
            connect(&timer, &QTimer::timeout, &socket, [this] { quit(); });
            socket.connectToHost(host, port);
            timer.start(FTimeout);
            // A quit that came before the loop (an abandon, an immediate error) ends it at once.
            exec();
            socket.abort();
        }
    } catch (...) {
        // A check that fails in any way is a lost connection.
        result = false;
    }
    FResult = result && !FAbandoned;
    Q_EMIT Checked(FResult);
}

bool InternetTarget(const QString& aURL, QString& aHost, quint16& aPort)
{
    QString text = aURL.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    if (port < 1 || port > 65535)
        return false;
    aHost = url.host();
    aPort = quint16(port);
    return true;
}

namespace {
std::function<TNetworkState()>& NetworkStateSource()
{
    static std::function<TNetworkState()> source;
    return source;
}
} // namespace

TNetworkState NetworkState()
{
    if (NetworkStateSource())
        return NetworkStateSource()();
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return TNetworkState::Unknown;
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
        return TNetworkState::Unknown;
    case QNetworkInformation::Reachability::Disconnected:
        return TNetworkState::Disconnected;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return TNetworkState::Local;
    case QNetworkInformation::Reachability::Online:
        return TNetworkState::Online;
    }
    return TNetworkState::Unknown;
}

void SetNetworkStateSource(std::function<TNetworkState()> aSource)
{
    NetworkStateSource() = std::move(aSource);
}

bool NetworkConnected()
{
    const TNetworkState state = NetworkState();
    if (state != TNetworkState::Unknown)
        return state != TNetworkState::Disconnected;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& entry : interfaces) {
        const auto flags = entry.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !entry.addressEntries().isEmpty())
            return true;
    }
    return false;
}

TInternetCheck InternetCheckPlan(const QString& aUserUrl, TNetworkState aState, const QString& aDefaultUrl)
{
    TInternetCheck check;
    if (!aUserUrl.trimmed().isEmpty()) {
        check.Probe = true;
        check.Url = aUserUrl.trimmed();
        return check;
    }
    switch (aState) {
    case TNetworkState::Online:
        check.Result = true;
        return check;
    case TNetworkState::Disconnected:
    case TNetworkState::Local:
        check.Result = false;
        return check;
    case TNetworkState::Unknown:
        break;
    }
    check.Probe = true;
    check.Url = aDefaultUrl;
    return check;
}
