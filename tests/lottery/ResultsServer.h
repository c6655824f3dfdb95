#pragma once

// tests/lottery/results_server.py run by a test: a real HTTP server on 127.0.0.1 that serves the
// spreadsheets of tests/data/xlsx and the answers of a server gone wrong (see the script). It
// stops when the test ends (its input closes).

#include <QProcess>
#include <QString>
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

    // Starts the server; a failure fails the calling test.
    void Start()
    {
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's own python3: the one first on the PATH may lack its modules.
        FProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(NORVADEL_TEST_SOURCE "/lottery/results_server.py"),
                        QStringLiteral(NORVADEL_TEST_DATA "/xlsx")});
        QVERIFY2(FProcess.waitForStarted(10000), qPrintable(FProcess.errorString()));
        while (!FProcess.canReadLine())
            QVERIFY2(FProcess.waitForReadyRead(10000), "the results server did not start");
        const QByteArray line = FProcess.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        FPort = line.mid(5).toInt();
        QVERIFY(FPort > 0);
    }

    // The address of aPath ("/xlsx/operator.xlsx") on this server.
    QString Url(const QString& aPath) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(aPath); }
    int Port() const { return FPort; }

private:
    QProcess FProcess;
    int FPort = 0;
};
