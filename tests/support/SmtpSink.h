#pragma once

// A real SMTP server on loopback for the mail tests: aiosmtpd with the handler of smtp_sink.py,
// which keeps every accepted message as a JSON file (envelope, raw text, parsed headers and body).

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

class TSmtpSink
{
public:
    ~TSmtpSink() { Stop(); }

    // Starts the server on a free loopback port and waits until it accepts connections.
    bool Start()
    {
        Port = FreePort();
        FServer.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(NORVADEL_TEST_DATA "/../support"));
        FServer.setProcessEnvironment(environment);
        FServer.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"), QStringLiteral("-l"),
                       QStringLiteral("127.0.0.1:%1").arg(Port), QStringLiteral("-c"), QStringLiteral("smtp_sink.Sink"),
                       FFolder.path()});
        if (!FServer.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (FServer.state() != QProcess::Running) {
                qWarning("aiosmtpd ended: %s", FServer.readAll().constData());
                return false;
            }
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), Port);
            if (probe.waitForConnected(500))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    void Stop()
    {
        if (FServer.state() == QProcess::NotRunning)
            return;
        FServer.terminate();
        if (!FServer.waitForFinished(5000)) {
            FServer.kill();
            FServer.waitForFinished(5000);
        }
    }

    // The messages received so far, oldest first.
    QList<QJsonObject> Messages() const
    {
        QList<QJsonObject> result;
        const QStringList names = QDir(FFolder.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            QFile file(FFolder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                result.append(QJsonDocument::fromJson(file.readAll()).object());
        }
        return result;
    }

    // A loopback port that nothing listens on (at the time of the call).
    static quint16 FreePort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        return server.serverPort();
    }

    quint16 Port = 0;

private:
    QTemporaryDir FFolder;
    QProcess FServer;
};
