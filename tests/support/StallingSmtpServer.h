#pragma once

// Mail servers on loopback that never let a send finish, for the tests and the benchmark of the
// mail's deadline. Each runs on a thread of its own, so that it keeps serving even while the
// thread under test is stuck in a blocking call.
//
// - TStallingSmtpServer::Silent accepts every connection and never says a word.
// - TStallingSmtpServer::EndlessGreeting answers with a "220-" continuation line every
//   aLineInterval ms and never the last line of the greeting; after aLimit ms it hangs up, so that
//   the test stays bounded even against a client that would wait forever.
//
// TBlackHole is a loopback port whose connections never complete: its listener's queue is full,
// so the kernel drops every new attempt.

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

class TStallingSmtpServer : public QThread
{
public:
    enum TMode
    {
        Silent,
        EndlessGreeting
    };

    explicit TStallingSmtpServer(TMode aMode, int aLineInterval = 100, int aLimit = 30000)
        : FMode(aMode), FLineInterval(aLineInterval), FLimit(aLimit)
    {
        start();
        FReady.acquire();
    }
    ~TStallingSmtpServer() override
    {
        quit();
        wait();
    }

    // The port it listens on, 0 when it could not listen.
    quint16 Port = 0;

protected:
    void run() override
    {
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, 0))
            Port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                if (FMode == Silent)
                    continue; // kept open by the server, which owns it
                auto* talk = new QTimer(socket);
                QObject::connect(talk, &QTimer::timeout, socket,
                                 [socket] { socket->write("220-Norvadel teste: aguarde\r\n"); });
                talk->start(FLineInterval);
                socket->write("220-Norvadel teste: aguarde\r\n");
                QTimer::singleShot(FLimit, socket, [socket] { socket->disconnectFromHost(); });
            }
        });
        FReady.release();
        exec();
    }

private:
    const TMode FMode;
    const int FLineInterval;
    const int FLimit;
    QSemaphore FReady;
};

class TBlackHole
{
public:
    TBlackHole()
    {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(FListener, 0) != 0 ||
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        Port = ntohs(address.sin_port);
        // Fill the queue until an attempt stays pending.
        for (int i = 0; i < 8; ++i) {
            auto filler = std::make_unique<QTcpSocket>();
            filler->connectToHost(QHostAddress::LocalHost, Port);
            const bool connected = filler->waitForConnected(300);
            FFillers.push_back(std::move(filler));
            if (!connected) {
                Full = true;
                return;
            }
        }
    }
    ~TBlackHole()
    {
        FFillers.clear();
        if (FListener >= 0)
            ::close(FListener);
    }
    TBlackHole(const TBlackHole&) = delete;
    TBlackHole& operator=(const TBlackHole&) = delete;

    quint16 Port = 0;
    bool Full = false;

private:
    int FListener = -1;
    std::vector<std::unique_ptr<QTcpSocket>> FFillers;
};
