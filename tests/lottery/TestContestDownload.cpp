// "Baixar resultados" without the screen: the operator's spreadsheet fetched from a real HTTP
// server on loopback, and every way the server can fail it, each a message that names the address
// and the HTTP status or the reason, with nothing kept.

#include "lottery/ContestSheet.h"
#include "lottery/TContestDownload.h"
#include "tests/TestFiles.h"
#include "tests/lottery/ResultsServer.h"

#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class TestContestDownload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void download_data();
    void download();
    void cancelStopsTheDownload();
    void httpsTrustsOnlyKnownCertificates();
    void settings_data();
    void settings();

private:
    TResultsServer FServer;
};

namespace {

const QString kOperator = QStringLiteral(NORVADEL_TEST_DATA "/xlsx/operator.xlsx");

// Runs aDownload to its end: Finished exactly once.
void Finish(TContestDownload& aDownload, QSignalSpy& aFinished)
{
    QVERIFY(aFinished.wait(15000));
    // Finished comes from the event loop: a second one would be among the events queued by now,
    // or among those they queue in turn. The reply is deleted later: once it is, nothing of this
    // download is left to send one.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(aFinished.count(), 1);
    QVERIFY(!aDownload.Running());
}

// A port of 127.0.0.1 where nothing listens.
int ClosedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 9;
}

} // namespace

void TestContestDownload::initTestCase()
{
    FServer.Start();
}

void TestContestDownload::download_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("timeout"); // ms
    // What the message says after "…de "<url>": "; empty: the spreadsheet arrives.
    QTest::addColumn<QString>("reason");

    const auto row = [](const char* aName, const QString& aUrl, int aTimeout, const QString& aReason) {
        QTest::newRow(aName) << aUrl << aTimeout << aReason;
    };
    row("served", FServer.Url(QStringLiteral("/xlsx/operator.xlsx")), 10000, QString());
    row("redirected", FServer.Url(QStringLiteral("/redirect?to=/xlsx/operator.xlsx")), 10000, QString());
    // Eight pieces 250 ms apart: two seconds in all, never a second of silence.
    row("slow but steady", FServer.Url(QStringLiteral("/slow/operator.xlsx?pause=250")), 1000, QString());
    row("not found", FServer.Url(QStringLiteral("/xlsx/nada.xlsx")), 10000,
        QStringLiteral("o servidor respondeu HTTP 404 (File not found)"));
    row("never answers", FServer.Url(QStringLiteral("/silent")), 300,
        QStringLiteral("o servidor ficou 0,3 s sem responder"));
    row("stops answering", FServer.Url(QStringLiteral("/huge")), 300,
        QStringLiteral("a resposta passa de 64 MB e não pode ser uma planilha de resultados"));
    row("web page", FServer.Url(QStringLiteral("/page")), 10000,
        QStringLiteral("a resposta é uma página da web, não uma planilha de resultados (HTTP 200, text/html; "
                       "charset=utf-8)"));
    row("text file", FServer.Url(QStringLiteral("/xlsx/operator.tsv")), 10000,
        QStringLiteral("a resposta não é uma planilha do Excel (.xlsx) (HTTP 200, "
                       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet)"));
    row("nothing listens", QStringLiteral("http://127.0.0.1:%1/xlsx/operator.xlsx").arg(ClosedPort()), 10000,
        QStringLiteral("Connection refused"));
    row("not a web address", QStringLiteral("ftp://127.0.0.1/operator.xlsx"), 10000,
        QStringLiteral("não é um endereço http ou https válido"));
}

void TestContestDownload::download()
{
    QFETCH(QString, url);
    QFETCH(int, timeout);
    QFETCH(QString, reason);
    TContestDownload download;
    download.setTimeout(timeout);
    QSignalSpy finished(&download, &TContestDownload::Finished);
    QSignalSpy progress(&download, &TContestDownload::Progress);
    download.Start(url);
    Finish(download, finished);
    QVERIFY(!download.Cancelled());
    if (!reason.isEmpty()) {
        QCOMPARE(download.Error(),
                 QStringLiteral("Não foi possível baixar os resultados de \"%1\": %2.").arg(url, reason));
        QVERIFY(download.Body().isEmpty());
        return;
    }
    QCOMPARE(download.Error(), QString());
    QCOMPARE(download.Body(), ReadAll(kOperator));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toLongLong(), download.Body().size());
    // What arrived imports as the file on disk does.
    QCOMPARE(ContestSheetRead(download.Body(), url), ContestSheetRead(kOperator));
}

void TestContestDownload::cancelStopsTheDownload()
{
    TContestDownload download;
    QSignalSpy finished(&download, &TContestDownload::Finished);
    // A path of this test's own, so that only its own request counts.
    const QString silent = QStringLiteral("/silent?test=cancel");
    download.Start(FServer.Url(silent));
    QVERIFY(download.Running());
    QTRY_VERIFY_WITH_TIMEOUT(FServer.Received(silent), 10000); // the request is on its way
    download.Cancel();
    Finish(download, finished);
    QVERIFY(download.Cancelled());
    QCOMPARE(download.Error(), QString());
    QVERIFY(download.Body().isEmpty());

    // The same object downloads again afterwards.
    download.Start(FServer.Url(QStringLiteral("/xlsx/operator.xlsx")));
    finished.clear();
    Finish(download, finished);
    QVERIFY(!download.Cancelled());
    QCOMPARE(download.Body(), ReadAll(kOperator));
}

void TestContestDownload::httpsTrustsOnlyKnownCertificates()
{
    TResultsServer server;
    server.Start(true);
    if (QTest::currentTestFailed())
        return;
    const QString url = server.Url(QStringLiteral("/xlsx/operator.xlsx"));
    {
        // A certificate nobody vouches for: refused, with the reason.
        TContestDownload download;
        QSignalSpy finished(&download, &TContestDownload::Finished);
        download.Start(url);
        Finish(download, finished);
        const QString prefix =
            QStringLiteral("Não foi possível baixar os resultados de \"%1\": SSL handshake failed").arg(url);
        QVERIFY2(download.Error().startsWith(prefix), qPrintable(download.Error()));
        QVERIFY(download.Body().isEmpty());
    }
    // The same server once its certificate is trusted, as a real host's is through the system's
    // authorities.
    struct TRestore // the system's authorities again when the test ends, however it ends
    {
        QSslConfiguration Saved = QSslConfiguration::defaultConfiguration();
        ~TRestore() { QSslConfiguration::setDefaultConfiguration(Saved); }
    } restore;
    QSslConfiguration trusting = restore.Saved;
    const QList<QSslCertificate> certificate = QSslCertificate::fromPath(TResultsServer::Certificate());
    QCOMPARE(certificate.size(), 1);
    trusting.addCaCertificates(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    TContestDownload download;
    QSignalSpy finished(&download, &TContestDownload::Finished);
    download.Start(url);
    Finish(download, finished);
    QCOMPARE(download.Error(), QString());
    QCOMPARE(download.Body(), ReadAll(kOperator));

    // Never sent on from HTTPS to plain HTTP.
    const QString down =
        server.Url(QStringLiteral("/redirect?to=") + FServer.Url(QStringLiteral("/xlsx/operator.xlsx")));
    download.Start(down);
    finished.clear();
    Finish(download, finished);
    QCOMPARE(download.Error(), QStringLiteral("Não foi possível baixar os resultados de \"%1\": o servidor mandou "
                                              "buscar a planilha num endereço sem criptografia (http), o que não é "
                                              "aceito.")
                                   .arg(down));
}

void TestContestDownload::settings_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no Resultados.ini
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("seconds");

    const QString operatorUrl = OperatorResultsUrl();
    QTest::newRow("no file") << QByteArray() << operatorUrl << 30;
    QTest::newRow("both set") << QByteArray("[Download]\r\nURL = http://127.0.0.1:8080/mega.xlsx \r\nTempoLimite=5\r\n")
                              << "http://127.0.0.1:8080/mega.xlsx" << 5;
    QTest::newRow("empty or wrong") << QByteArray("[download]\r\nurl=\r\nTempoLimite=0\r\n") << operatorUrl << 30;
    QTest::newRow("a day") << QByteArray("[Download]\r\nTempoLimite=86400\r\n") << operatorUrl << 3600;
}

void TestContestDownload::settings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, url);
    QFETCH(int, seconds);
    QTemporaryDir program;
    if (!ini.isEmpty())
        WriteAll(program.filePath(QStringLiteral("Resultados.ini")), ini);
    const TDownloadSettings settings = DownloadSettingsRead(program.path() + u'/');
    QCOMPARE(settings.Url, url);
    QCOMPARE(settings.TimeoutSeconds, seconds);
}

QTEST_GUILESS_MAIN(TestContestDownload)
#include "TestContestDownload.moc"
