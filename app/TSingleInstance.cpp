#include "app/TSingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {
const QByteArray kShow = "mostrar\n";
const QByteArray kShown = "ok\n";
} // namespace

TSingleInstance::TSingleInstance(const QString& aName, QObject* aParent) : QObject(aParent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QString base = folder + u'/' + aName;
    FSocketName = base + QStringLiteral(".socket");
    FLock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Held as long as the program runs: only a lock whose process is gone is stale.
    FLock->setStaleLockTime(std::chrono::milliseconds::zero());
    if (!FLock->tryLock(std::chrono::milliseconds::zero()) && FLock->error() == QLockFile::LockFailedError)
        return;
    Listen();
}

void TSingleInstance::Listen()
{
    FPrimary = true;
    // A socket left by a run that was killed would keep the server from listening.
    QLocalServer::removeServer(FSocketName);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    FServer->listen(FSocketName); // without it a later start is still refused, only not shown the window
}

TSingleInstance::~TSingleInstance()
{
    if (FServer)
        FServer->close();
}

QString TSingleInstance::InstanceName()
{
    const QByteArray home =
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return QStringLiteral("norvadel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(home));
}

bool TSingleInstance::HandOver()
{
    // The first start may hold the lock and not listen yet: it is given a few seconds. Between
    // two tries this start waits for the lock itself: when the first start ends meanwhile, this
    // one takes its place instead of saying that the program is open.
    QLocalSocket socket;
    const QDeadlineTimer deadline(5000);
    for (;;) {
        socket.connectToServer(FSocketName);
        if (socket.waitForConnected(500))
            break;
        if (FLock->tryLock(std::chrono::milliseconds(100))) {
            Listen();
            return false;
        }
        if (deadline.hasExpired())
            return false;
    }
    socket.write(kShow);
    if (!socket.waitForBytesWritten(2000))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1000))))
            return false;
    return socket.readLine() == kShown;
}

void TSingleInstance::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kShow) {
                Q_EMIT ShowRequested();
                socket->write(kShown);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}
