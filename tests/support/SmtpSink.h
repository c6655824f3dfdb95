#pragma once

// A real SMTP server on loopback for the mail tests: aiosmtpd with the handler of smtp_sink.py,
// which keeps every accepted message as a JSON file (envelope, raw text, parsed headers and body).
// It runs until the test ends: the end of its input stops it.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class TSmtpSink
{
public:
    ~TSmtpSink() { Stop(); }

    // Starts the server on a free loopback port; true once it accepts connections.
    bool Start()
    {
        FServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's own python3: the one first on the PATH may lack its modules.
        FServer.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(NORVADEL_TEST_DATA "/../support/smtp_sink.py"), FFolder.path()});
        if (!FServer.waitForStarted(10000))
            return false;
        // The sink names its port once it listens.
        while (!FServer.canReadLine()) {
            if (!FServer.waitForReadyRead(15000)) {
                qWarning("the mail sink did not start: %s", qPrintable(FServer.errorString()));
                return false;
            }
        }
        const QByteArray line = FServer.readLine().trimmed();
        Port = line.startsWith("PORT ") ? line.mid(5).toUShort() : 0;
        return Port != 0;
    }

    void Stop()
    {
        if (FServer.state() == QProcess::NotRunning)
            return;
        FServer.closeWriteChannel(); // the end of its input ends the sink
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
