// The internet check of the connectivity monitor: the server an address names, one check against a
// loopback server that listens and one whose port is closed, an abandoned check that cannot
// connect ending at once, and when a check takes the system's word rather than probe a server.

#include "support/TThreadInternet.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(TNetworkState)

class TestInternetCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void target_data();
    void target();
    void checkOutcome_data();
    void checkOutcome();
    void abandonedCheckEndsAtOnce();
    void checkPlan_data();
    void checkPlan();
};

void TestInternetCheck::target_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("http") << "http://www.norvadel.example/" << true << "www.norvadel.example" << 80;
    QTest::newRow("https") << "https://www.norvadel.example/noticias" << true << "www.norvadel.example" << 443;
    QTest::newRow("explicit port") << "https://127.0.0.1:8443/" << true << "127.0.0.1" << 8443;
    QTest::newRow("no scheme") << " www.norvadel.example " << true << "www.norvadel.example" << 80;
    QTest::newRow("upper-case scheme") << "HTTPS://norvadel.example" << true << "norvadel.example" << 443;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("no host") << "http:///caminho" << false << "" << 0;
    QTest::newRow("port out of range") << "http://norvadel.example:70000/" << false << "" << 0;
}

void TestInternetCheck::target()
{
    QFETCH(QString, url);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString gotHost;
    quint16 gotPort = 0;
    QCOMPARE(InternetTarget(url, gotHost, gotPort), valid);
    if (valid) {
        QCOMPARE(gotHost, host);
        QCOMPARE(int(gotPort), port);
    }
}

void TestInternetCheck::checkOutcome_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("form"); // the address, %1 the port
    QTest::newRow("server listens") << true << "http://127.0.0.1:%1/";
    QTest::newRow("port closed") << false << "http://127.0.0.1:%1/";
    QTest::newRow("no address") << true << "http://";
}

void TestInternetCheck::checkOutcome()
{
    QFETCH(bool, listening);
    QFETCH(QString, form);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    if (!listening)
        server.close();
    TThreadInternet thread(form.contains(QLatin1String("%1")) ? form.arg(port) : form, 5000);
    QSignalSpy checked(&thread, &TThreadInternet::Checked);
    thread.start();
    // Checked comes from the check's own thread and may come before a wait would begin, which
    // would then wait for a second one: the count is what tells.
    QTRY_VERIFY_WITH_TIMEOUT(!checked.isEmpty(), 10000);
    QVERIFY(thread.wait(5000));
    const bool expected = listening && form.contains(QLatin1String("%1"));
    QCOMPARE(checked.takeFirst().value(0).toBool(), expected);
    QCOMPARE(thread.FResult, expected);
}

void TestInternetCheck::abandonedCheckEndsAtOnce()
{
    // A listener whose queue is full: the kernel drops every new attempt, so it never connects.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0);
    QVERIFY(::listen(listener, 0) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    const quint16 port = ntohs(address.sin_port);
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    bool full = false;
    for (int i = 0; i < 8 && !full; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, port);
        full = !fillers.back()->waitForConnected(300);
    }
    QVERIFY(full);

    TThreadInternet thread(QStringLiteral("http://127.0.0.1:%1/").arg(port), 30000);
    QSignalSpy checked(&thread, &TThreadInternet::Checked);
    thread.start();
    QVERIFY(!thread.wait(300)); // still trying
    QElapsedTimer timer;
    timer.start();
    thread.Abandon();
    QVERIFY(thread.wait(2000));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked.takeFirst().value(0).toBool(), false);
    fillers.clear();
    ::close(listener);
}

void TestInternetCheck::checkPlan_data()
{
    QTest::addColumn<QString>("userUrl");
    QTest::addColumn<TNetworkState>("state");
    QTest::addColumn<bool>("probe");
    QTest::addColumn<QString>("url"); // the address probed
    QTest::addColumn<bool>("result"); // the answer without a probe
    const QString operatorUrl = QStringLiteral("https://resultados.example/planilha");
    QTest::newRow("online, no address of the user's") << "" << TNetworkState::Online << false << "" << true;
    QTest::newRow("disconnected") << "" << TNetworkState::Disconnected << false << "" << false;
    QTest::newRow("local network only") << "" << TNetworkState::Local << false << "" << false;
    QTest::newRow("system does not say") << "" << TNetworkState::Unknown << true << operatorUrl << false;
    QTest::newRow("blank address") << "   " << TNetworkState::Unknown << true << operatorUrl << false;
    QTest::newRow("the user's address, online")
        << " http://127.0.0.1:8080/ " << TNetworkState::Online << true << "http://127.0.0.1:8080/" << false;
    QTest::newRow("the user's address, disconnected")
        << "intranet.example" << TNetworkState::Disconnected << true << "intranet.example" << false;
}

void TestInternetCheck::checkPlan()
{
    QFETCH(QString, userUrl);
    QFETCH(TNetworkState, state);
    QFETCH(bool, probe);
    QFETCH(QString, url);
    QFETCH(bool, result);
    const TInternetCheck check =
        InternetCheckPlan(userUrl, state, QStringLiteral("https://resultados.example/planilha"));
    QCOMPARE(check.Probe, probe);
    QCOMPARE(check.Url, url);
    if (!probe)
        QCOMPARE(check.Result, result);
}

QTEST_GUILESS_MAIN(TestInternetCheck)
#include "TestInternetCheck.moc"
