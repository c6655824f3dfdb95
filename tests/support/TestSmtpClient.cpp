// The SMTP client against a real SMTP server on loopback: envelope, headers, body, dot-stuffing,
// UTF-8, header injection, and the failures (refused recipient, closed port, silent server, bad
// addresses); against servers that never let a send finish, the one deadline of the whole
// exchange, the thread's event loop that keeps turning meanwhile, and the cancel.

#include "support/TSmtpClient.h"
#include "tests/support/SmtpSink.h"
#include "tests/support/StallingSmtpServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Tests for TSmtpClient. One TSmtpSink is started in initTestCase and shared by every test, so
// each send test counts the sink's messages first and then reads only the newest one.
class TestSmtpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sendsOneMimeMessage();
    void headerValuesCannotAddLines();
    void failuresSendNothing_data();
    void failuresSendNothing();
    void silentServerTimesOut();
    void deadlineCoversTheWholeExchange_data();
    void deadlineCoversTheWholeExchange();
    void abortEndsTheSendAtOnce();
    void plainAddresses_data();
    void plainAddresses();

private:
    // Holds every message received in earlier tests as a JSON object, with envelope, headers, body
    // and raw text. That is why each test counts "before" instead of expecting a fixed count.
    TSmtpSink FSink;
};

namespace {
// Gives a message with one To, two CC, one BCC and high priority, but no body. FromName holds an
// address and parentheses, which sendsOneMimeMessage expects inside the quoted display name
// exactly as written.
TMailMessage Sample()
{
    TMailMessage message;
    message.FromAddress = QStringLiteral("jose@loja.example");
    message.FromName = QStringLiteral("jose@loja.example(José1)");
    message.To = {QStringLiteral("erros@norvadel.example")};
    message.CC = {QStringLiteral("copia@loja.example"), QStringLiteral("outra@loja.example")};
    message.BCC = {QStringLiteral("oculta@loja.example")};
    message.Subject = QStringLiteral("Feed From: Lotérica São João");
    message.Priority = mpHigh;
    return message;
}

// Drops a single trailing newline before splitting. For example, "a\nb\n" gives {"a", "b"} rather
// than a third empty entry. An empty body gives one empty string.
QStringList BodyLines(const QJsonObject& aMessage)
{
    QString body = aMessage.value(QStringLiteral("body")).toString();
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    return body.split(QLatin1Char('\n'));
}
} // namespace

// If the sink cannot listen, the test case stops here, because every send test needs its port.
void TestSmtpClient::initTestCase()
{
    QVERIFY(FSink.Start());
}

void TestSmtpClient::sendsOneMimeMessage()
{
    TMailMessage message = Sample();
    // "Ação " is 5 characters, so 30 repeats plus "fim" make 153 characters. That is twice the 76
    // allowed per wire line, yet the line must still come back whole.
    const QString longLine = QStringLiteral("Ação ").repeated(30) + QStringLiteral("fim");
    // Covers the lone dot that SMTP reads as end of data, a line starting with a dot, an empty
    // line, trailing blanks and non-ASCII text.
    message.Body = {QStringLiteral("Norvadel"),
                    QStringLiteral("/----------------------------------------/"),
                    QStringLiteral("."),
                    QStringLiteral(".começa com ponto"),
                    QString(),
                    QStringLiteral("a = b  "),
                    longLine,
                    QStringLiteral("Última linha")};
    const qsizetype before = FSink.Messages().size();
    TSmtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = FSink.Port;
    client.Timeout = 5000;
    QString error;
    QVERIFY2(client.Send(message, &error), qPrintable(error));
    // Polls while the event loop runs, because the sink may record the message only after Send has
    // returned.
    QTRY_COMPARE(FSink.Messages().size(), before + 1);
    const QJsonObject received = FSink.Messages().last();

    QVERIFY(received.value(QStringLiteral("greeting")).toString().startsWith(QStringLiteral("HELO ")));
    QCOMPARE(received.value(QStringLiteral("mail_from")).toString(), "jose@loja.example");
    QCOMPARE(
        received.value(QStringLiteral("rcpt_tos")).toArray().toVariantList(),
        QVariantList({"erros@norvadel.example", "copia@loja.example", "outra@loja.example", "oculta@loja.example"}));
    const QJsonObject headers = received.value(QStringLiteral("headers")).toObject();
    QCOMPARE(headers.value(QStringLiteral("subject")).toString(), "Feed From: Lotérica São João");
    QCOMPARE(headers.value(QStringLiteral("from")).toString(), "\"jose@loja.example(José1)\" <jose@loja.example>");
    QCOMPARE(headers.value(QStringLiteral("to")).toString(), "erros@norvadel.example");
    QCOMPARE(headers.value(QStringLiteral("cc")).toString(), "copia@loja.example, outra@loja.example");
    QVERIFY(!headers.contains(QStringLiteral("bcc")));
    // mpHigh shows up in two headers: X-Priority as "1 (Highest)" and Importance as "High".
    QCOMPARE(headers.value(QStringLiteral("x-priority")).toString(), "1 (Highest)");
    QCOMPARE(headers.value(QStringLiteral("importance")).toString(), "High");
    QCOMPARE(headers.value(QStringLiteral("mime-version")).toString(), "1.0");
    QCOMPARE(received.value(QStringLiteral("charset")).toString(), "utf-8");
    // The Message-ID is expected as 36 hex-and-dash characters at the domain of FromAddress.
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^<[0-9a-f-]{36}@loja\.example>$)"))
                 .match(headers.value(QStringLiteral("message-id")).toString())
                 .hasMatch(),
             qPrintable(headers.value(QStringLiteral("message-id")).toString()));
    // Reads the sink's parsed "date" field as ISO. It must be within two minutes of the test's
    // clock; on failure the raw Date header is printed.
    const QDateTime date = QDateTime::fromString(received.value(QStringLiteral("date")).toString(), Qt::ISODate);
    QVERIFY2(date.isValid() && qAbs(date.secsTo(QDateTime::currentDateTime())) < 120,
             qPrintable(headers.value(QStringLiteral("date")).toString()));
    // Every line arrives as it was, the lone dot and the leading dots included; none is longer
    // than 76 characters on the wire.
    QCOMPARE(BodyLines(received), message.Body);
    // Splits the raw text on CRLF, so header lines are held to the 76-character limit as well as
    // body lines.
    for (const QString& line : received.value(QStringLiteral("raw")).toString().split(QStringLiteral("\r\n")))
        QVERIFY2(line.size() <= 76, qPrintable(line));
}

// Puts CR LF inside the display name and the subject to check that a header value can never start
// a new header line.
void TestSmtpClient::headerValuesCannotAddLines()
{
    TMailMessage message = Sample();
    message.FromName = QStringLiteral("Zé\r\nBcc: vitima@alheio.example");
    message.Subject = QStringLiteral("Feed From: Loja\r\nX-Injetado: sim");
    message.Body = {QStringLiteral("corpo")};
    const qsizetype before = FSink.Messages().size();
    TSmtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = FSink.Port;
    QString error;
    // Send still succeeds: the line breaks are removed from the values, and the message is not
    // refused.
    QVERIFY2(client.Send(message, &error), qPrintable(error));
    QTRY_COMPARE(FSink.Messages().size(), before + 1);
    const QJsonObject received = FSink.Messages().last();
    const QJsonObject headers = received.value(QStringLiteral("headers")).toObject();
    QVERIFY(!headers.contains(QStringLiteral("bcc")));
    QVERIFY(!headers.contains(QStringLiteral("x-injetado")));
    // The subject arrives with the break taken out and both parts joined, so "X-Injetado" never
    // starts its own line.
    QCOMPARE(headers.value(QStringLiteral("subject")).toString(), "Feed From: LojaX-Injetado: sim");
    // The address from the injected Bcc line must not reach the envelope either.
    QVERIFY(!received.value(QStringLiteral("rcpt_tos")).toArray().contains(QStringLiteral("vitima@alheio.example")));
}

void TestSmtpClient::failuresSendNothing_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("reason"); // a part of the error text
    QTest::newRow("refused recipient") << "recusado@norvadel.example"
                                       << "jose@loja.example" << false << "550";
    QTest::newRow("closed port") << "erros@norvadel.example"
                                 << "jose@loja.example" << true << "sem conexão";
    // A named address ("Name <addr>") in To is refused before anything is sent.
    QTest::newRow("recipient not plain") << "Erros <erros@norvadel.example>"
                                         << "jose@loja.example" << false << "inválido";
    QTest::newRow("sender with a line break") << "erros@norvadel.example"
                                              << "jose@loja.example\r\nRCPT TO:<x@y.example>" << false << "inválido";
    // With CC and BCC cleared, an empty To text must end in an error that names the missing
    // recipient.
    QTest::newRow("no recipient") << ""
                                  << "jose@loja.example" << false << "destinatário";
}

void TestSmtpClient::failuresSendNothing()
{
    QFETCH(QString, to);
    QFETCH(QString, from);
    QFETCH(bool, closedPort);
    QFETCH(QString, reason);
    TMailMessage message = Sample();
    // Only the row's recipient and sender matter. CC and BCC are emptied so that Sample's valid
    // addresses cannot carry the send.
    message.To = MailAddressList(to);
    message.CC.clear();
    message.BCC.clear();
    message.FromAddress = from;
    message.Body = {QStringLiteral("corpo")};
    const qsizetype before = FSink.Messages().size();
    TSmtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    // For the closed-port row, FreePort gives a port with no listener. The other rows reach the
    // sink, so a refusal there comes from the server or from the client's own checks.
    client.Port = closedPort ? TSmtpSink::FreePort() : FSink.Port;
    client.Timeout = 3000;
    QString error;
    QVERIFY(!client.Send(message, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The server is free for the next client: nothing half-sent is pending.
    QTest::qWait(0);
    // The count is unchanged even in the refused-recipient row, where the server accepted the
    // connection.
    QCOMPARE(FSink.Messages().size(), before);
}

void TestSmtpClient::silentServerTimesOut()
{
    // Listens but never writes a greeting, so the client connects and then waits.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    TMailMessage message = Sample();
    message.Body = {QStringLiteral("corpo")};
    TSmtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = silent.serverPort();
    client.Timeout = 300;
    QElapsedTimer timer;
    timer.start();
    QString error;
    QVERIFY(!client.Send(message, &error));
    // Allows ten times the 300 ms timeout before counting the send as hung.
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(error.contains(QStringLiteral("não respondeu")), qPrintable(error));
}

void TestSmtpClient::deadlineCoversTheWholeExchange_data()
{
    QTest::addColumn<int>("server");     // a TStallingSmtpServer::TMode, or -1 for a port that never connects
    QTest::addColumn<QString>("reason"); // a part of the error text
    QTest::newRow("silent server") << int(TStallingSmtpServer::Silent) << "não respondeu";
    QTest::newRow("endless greeting") << int(TStallingSmtpServer::EndlessGreeting) << "não respondeu";
    // Uses -1 because it cannot be a TStallingSmtpServer::TMode; that row builds a TBlackHole
    // instead.
    QTest::newRow("never connects") << -1 << "sem conexão";
}

void TestSmtpClient::deadlineCoversTheWholeExchange()
{
    QFETCH(int, server);
    QFETCH(QString, reason);
    // Only one of the two is created for each row. Each unique_ptr keeps its server alive until
    // the test returns.
    std::unique_ptr<TStallingSmtpServer> stalling;
    std::unique_ptr<TBlackHole> hole;
    quint16 port = 0;
    if (server < 0) {
        hole = std::make_unique<TBlackHole>();
        // Full must be set for the black hole to give a port where a connect stays pending.
        QVERIFY(hole->Full);
        port = hole->Port;
    } else {
        stalling = std::make_unique<TStallingSmtpServer>(TStallingSmtpServer::TMode(server));
        QVERIFY(stalling->Port != 0);
        port = stalling->Port;
    }
    TMailMessage message = Sample();
    message.Body = {QStringLiteral("corpo")};
    TSmtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = port;
    // The 600 ms deadline has to cover connecting, the greeting and every later step.
    client.Timeout = 600;
    // The thread's event loop turns all through the send: a window would keep painting.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // At 20 ms per tick, a send lasting at least 550 ms gives about 27 ticks if the loop keeps
    // running. Requiring 10 leaves room for a busy machine.
    ticker.start(20);
    QElapsedTimer timer;
    timer.start();
    QString error;
    QVERIFY(!client.Send(message, &error));
    const qint64 elapsed = timer.elapsed();
    // The lower bound shows the client waited for the deadline instead of giving up early. The
    // upper bound shows the deadline was not restarted while the server kept the exchange going.
    QVERIFY2(elapsed >= 550 && elapsed < 2500, qPrintable(QString::number(elapsed)));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
}

void TestSmtpClient::abortEndsTheSendAtOnce()
{
    TStallingSmtpServer silent(TStallingSmtpServer::Silent);
    TMailMessage message = Sample();
    message.Body = {QStringLiteral("corpo")};
    TSmtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = silent.Port;
    // Finished carries (bool success, QString message), as read at the end of this test.
    QSignalSpy finished(&client, &TSmtpClient::Finished);
    // Start returns at once and the send goes on in the event loop, unlike Send, which returns
    // only with the result.
    client.Start(message);
    QVERIFY(client.Running());
    QVERIFY(!finished.wait(200)); // the server says nothing, the deadline is far
    client.Abort();
    // Read right after Abort with no wait, so Abort must emit Finished before it returns.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toBool(), false);
    QVERIFY2(finished[0][1].toString().contains(QStringLiteral("cancelado")), qPrintable(finished[0][1].toString()));
    QVERIFY(!client.Running());
    client.Abort(); // nothing runs: nothing more is said
    // Waits 100 ms so that a queued second Finished would still be caught.
    QVERIFY(!finished.wait(100));
    QCOMPARE(finished.size(), 1);
}

// Only a plain ASCII local@domain passes. Blanks, brackets, commas, line breaks, a second "@", an
// empty label, a leading dot and an empty string are all refused.
void TestSmtpClient::plainAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "suporte@norvadel.example" << true;
    QTest::newRow("plus and dots") << "jose.silva+loteria@mail.loja.example" << true;
    QTest::newRow("no at") << "suporte.norvadel.example" << false;
    QTest::newRow("two ats") << "a@b@norvadel.example" << false;
    QTest::newRow("blank") << "jose silva@loja.example" << false;
    QTest::newRow("angle brackets") << "<jose@loja.example>" << false;
    QTest::newRow("line feed") << "jose@loja.example\nBcc: x@y.example" << false;
    QTest::newRow("comma") << "a@b.example,c@d.example" << false;
    QTest::newRow("empty domain label") << "jose@loja..example" << false;
    QTest::newRow("leading dot") << ".jose@loja.example" << false;
    QTest::newRow("not ascii") << "josé@loja.example" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSmtpClient::plainAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    // MailAddressValid is checked on its own here, with no server involved.
    QCOMPARE(MailAddressValid(address), valid);
}

// Runs with a QCoreApplication, whose event loop drives the sockets and timers the tests use.
QTEST_GUILESS_MAIN(TestSmtpClient)
#include "TestSmtpClient.moc"
