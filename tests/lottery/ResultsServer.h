#pragma once

// tests/lottery/results_server.py run by a test: a real HTTP server on 127.0.0.1 that serves the
// spreadsheets of tests/data/xlsx and the answers of a server gone wrong (see the script). It
// stops when the test ends (its input closes).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

class TResultsServer
{
public:
    ~TResultsServer()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.closeWriteChannel();
            if (!FProcess.waitForFinished(3000))
                FProcess.kill();
            FProcess.waitForFinished(3000);
        }
    }

    // Starts the server, over HTTPS with aTls (the certificate of tests/data/tls, self-signed for
    // 127.0.0.1); a failure fails the calling test.
    void Start(bool aTls = false)
    {
        FTls = aTls;
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral(NORVADEL_TEST_SOURCE "/lottery/results_server.py"),
                              QStringLiteral(NORVADEL_TEST_DATA "/xlsx")};
        if (aTls)
            arguments << QStringLiteral("--tls") << Certificate()
                      << QStringLiteral(NORVADEL_TEST_DATA "/tls/server.key");
        // Debian's own python3: the one first on the PATH may lack its modules.
        FProcess.start(QStringLiteral("/usr/bin/python3"), arguments);
        QVERIFY2(FProcess.waitForStarted(10000), qPrintable(FProcess.errorString()));
        while (!FProcess.canReadLine())
            QVERIFY2(FProcess.waitForReadyRead(10000), "the results server did not start");
        const QByteArray line = FProcess.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        FPort = line.mid(5).toInt();
        QVERIFY(FPort > 0);
    }

    // The address of aPath ("/xlsx/operator.xlsx") on this server.
    QString Url(const QString& aPath) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(QLatin1StringView(FTls ? "https" : "http"))
            .arg(FPort)
            .arg(aPath);
    }
    int Port() const { return FPort; }
    // Whether a request for aPath ("/silent?test=cancel") has reached the server; never waits. The
    // server reports each request on its output, which arrives through the event loop: wait with
    // QTRY_VERIFY, and give each test a path of its own.
    bool Received(const QString& aPath)
    {
        while (FProcess.canReadLine())
            FRequests.append(QString::fromUtf8(FProcess.readLine().trimmed()));
        return FRequests.contains(QStringLiteral("GET ") + aPath);
    }
    static QString Certificate() { return QStringLiteral(NORVADEL_TEST_DATA "/tls/server.crt"); }

private:
    QProcess FProcess;
    QStringList FRequests; // as the server reported them
    int FPort = 0;
    bool FTls = false;
};
