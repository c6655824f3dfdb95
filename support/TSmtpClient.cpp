#include "support/TSmtpClient.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <utility>

namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

bool IsAscii(const QString& aText)
{
    for (const QChar ch : aText)
        if (ch.unicode() > 126)
            return false;
    return true;
}

// A header word: plain ASCII as it is, anything else as UTF-8 encoded words of at most 75
// characters each, folded onto continuation lines.
QByteArray HeaderText(const QString& aText)
{
    if (IsAscii(aText))
        return aText.toLatin1();
    QByteArray result;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Whole characters only: an encoded word never splits one.
    for (qsizetype i = 0; i < aText.size(); ++i) {
        qsizetype length = aText[i].isHighSurrogate() && i + 1 < aText.size() ? 2 : 1;
        const QByteArray bytes = aText.mid(i, length).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += length - 1;
    }
    flush();
    return result;
}

// The display phrase before an address: quoted when ASCII, encoded words otherwise.
QByteArray DisplayName(const QString& aName)
{
    if (!IsAscii(aName))
        return HeaderText(aName);
    QString quoted = aName;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return '"' + quoted.toLatin1() + '"';
}

QByteArray QuotedPrintableLine(const QByteArray& aLine)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray result;
    qsizetype column = 0;
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        const auto byte = static_cast<unsigned char>(aLine[i]);
        const bool last = i + 1 == aLine.size();
        QByteArray piece;
        if ((byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last))
            piece = QByteArray(1, char(byte));
        else
            piece = QByteArray{"="} + kHex[byte >> 4] + kHex[byte & 15];
        // A soft break keeps every line within 76 characters, the "=" included.
        if (column + piece.size() > 75) {
            result += "=\r\n";
            column = 0;
        }
        result += piece;
        column += piece.size();
    }
    return result;
}

QByteArray PriorityHeaders(TMailPriority aPriority)
{
    switch (aPriority) {
    case mpHigh:
        return QByteArrayLiteral("X-Priority: 1 (Highest)\r\nImportance: High\r\n");
    case mpLow:
        return QByteArrayLiteral("X-Priority: 5 (Lowest)\r\nImportance: Low\r\n");
    case mpNormal:
        break;
    }
    return QByteArrayLiteral("X-Priority: 3 (Normal)\r\nImportance: Normal\r\n");
}

QByteArray DateText(const QDateTime& aNow)
{
    const QLocale c = QLocale::c();
    const int offset = aNow.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    return (c.toString(aNow, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) + (offset < 0 ? u'-' : u'+') +
            QStringLiteral("%1%2")
                .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
                .arg(magnitude % 60, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

QByteArray AddressLine(const QStringList& aAddresses)
{
    QStringList safe;
    for (const QString& address : aAddresses)
        safe.append(MailHeaderSafe(address));
    return safe.join(QStringLiteral(", ")).toLatin1();
}
} // namespace

bool MailAddressValid(const QString& aAddress)
{
    static const QRegularExpression plain(
        QStringLiteral(R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)"
                       R"((?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$)"));
    if (aAddress.size() > 254 || !plain.match(aAddress).hasMatch())
        return false;
    const QString local = aAddress.section(QLatin1Char('@'), 0, 0);
    return local.size() <= 64 && !local.startsWith(QLatin1Char('.')) && !local.endsWith(QLatin1Char('.')) &&
           !local.contains(QLatin1String(".."));
}

QStringList MailAddressList(const QString& aText)
{
    QStringList result;
    for (const QString& item : aText.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString address = MailHeaderSafe(item).trimmed();
        if (!address.isEmpty())
            result.append(address);
    }
    return result;
}

QString MailHeaderSafe(const QString& aText)
{
    QString result = aText;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

QByteArray MailMessageText(const TMailMessage& aMessage, const QDateTime& aNow)
{
    const QString from = MailHeaderSafe(aMessage.FromAddress);
    const QString domain = from.section(QLatin1Char('@'), 1);
    QByteArray text;
    text += "Date: " + DateText(aNow) + kCrLf;
    text += "From: ";
    const QString name = MailHeaderSafe(aMessage.FromName);
    if (!name.isEmpty())
        text += DisplayName(name) + ' ';
    text += '<' + from.toLatin1() + '>' + kCrLf;
    text += "To: " + AddressLine(aMessage.To) + kCrLf;
    if (!aMessage.CC.isEmpty())
        text += "Cc: " + AddressLine(aMessage.CC) + kCrLf;
    text += "Subject: " + HeaderText(MailHeaderSafe(aMessage.Subject)) + kCrLf;
    text += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
            (domain.isEmpty() ? QByteArrayLiteral("localhost") : domain.toLatin1()) + '>' + kCrLf;
    text += PriorityHeaders(aMessage.Priority);
    if (aMessage.ReadReceipt)
        text += "Disposition-Notification-To: <" + from.toLatin1() + '>' + kCrLf;
    text += "MIME-Version: 1.0\r\n";
    text += "Content-Type: text/plain; charset=UTF-8\r\n";
    text += "Content-Transfer-Encoding: quoted-printable\r\n";
    text += kCrLf;
    for (const QString& line : aMessage.Body) {
        // A line of the memo may itself hold line breaks: each becomes a line of the body.
        for (const QString& part : QString(line).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
            text += QuotedPrintableLine(part.toUtf8()) + kCrLf;
    }
    return text;
}

QByteArray MailDotStuff(const QByteArray& aText)
{
    QByteArray result;
    result.reserve(aText.size() + 16);
    bool lineStart = true;
    for (const char ch : aText) {
        if (lineStart && ch == '.')
            result += '.';
        result += ch;
        lineStart = ch == '\n';
    }
    return result;
}

TSmtpClient::TSmtpClient(QObject* aParent) : QObject(aParent), FDeadline(new QTimer(this))
{
    FDeadline->setSingleShot(true);
    // Never early: a coarse timer may fire up to 5 % before its time.
    FDeadline->setTimerType(Qt::PreciseTimer);
    connect(FDeadline, &QTimer::timeout, this, &TSmtpClient::DeadlinePassed);
}

TSmtpClient::~TSmtpClient()
{
    Close();
}

void TSmtpClient::Start(const TMailMessage& aMessage)
{
    Close();
    FRunning = true;
    FConnected = false;
    const quint64 send = ++FSendId;
    const auto refuse = [this, send](const QString& aReason) {
        // Reported from the event loop, as every other outcome: the caller is ready for it.
        QMetaObject::invokeMethod(
            this,
            [this, send, aReason] {
                if (FRunning && FSendId == send)
                    Fail(aReason);
            },
            Qt::QueuedConnection);
    };

    QStringList recipients = aMessage.To + aMessage.CC + aMessage.BCC;
    if (aMessage.To.isEmpty())
        return refuse(QStringLiteral("nenhum destinatário"));
    const QStringList addresses = recipients + QStringList{aMessage.FromAddress};
    for (const QString& address : addresses)
        if (!MailAddressValid(address))
            return refuse(QStringLiteral("endereço de e-mail inválido: '%1'").arg(MailHeaderSafe(address)));
    if (Host.trimmed().isEmpty() || Port == 0)
        return refuse(QStringLiteral("servidor SMTP não configurado"));

    recipients.removeDuplicates();
    // The greeting comes unasked; HELO gets its address once the connection has one.
    FCommands = {{QByteArray(), 220}, {QByteArray(), 250}};
    FCommands.append({"MAIL FROM:<" + aMessage.FromAddress.toLatin1() + '>', 250});
    for (const QString& address : recipients)
        FCommands.append({"RCPT TO:<" + address.toLatin1() + '>', 250});
    FCommands.append({"DATA", 354});
    // The text ends with CR LF, so the dot stands on a line of its own.
    FCommands.append({MailDotStuff(MailMessageText(aMessage, QDateTime::currentDateTime())) + '.', 250});

    FSocket = new QTcpSocket(this);
    connect(FSocket, &QAbstractSocket::connected, this, &TSmtpClient::Connected);
    connect(FSocket, &QIODevice::readyRead, this, &TSmtpClient::ReadyRead);
    connect(FSocket, &QAbstractSocket::errorOccurred, this, &TSmtpClient::SocketError);
    // One deadline for everything from here on, the name lookup included.
    FDeadline->start(Timeout);
    FSocket->connectToHost(Host.trimmed(), Port);
}

void TSmtpClient::Abort()
{
    if (FRunning)
        Fail(QStringLiteral("envio cancelado pelo usuário"));
}

bool TSmtpClient::Send(const TMailMessage& aMessage, QString* aError)
{
    QEventLoop loop;
    bool ok = false;
    QString error;
    const QMetaObject::Connection finished =
        connect(this, &TSmtpClient::Finished, &loop, [&](bool aOk, const QString& aReason) {
            ok = aOk;
            error = aReason;
            loop.quit();
        });
    Start(aMessage);
    if (FRunning)
        loop.exec();
    disconnect(finished);
    if (aError)
        *aError = error;
    return ok;
}

void TSmtpClient::Connected()
{
    const QHostAddress local = FSocket->localAddress();
    const QByteArray greeting = local.protocol() == QAbstractSocket::IPv6Protocol && local.toIPv4Address() == 0
                                    ? "[IPv6:" + local.toString().toLatin1() + ']'
                                    : '[' + QHostAddress(local.toIPv4Address()).toString().toLatin1() + ']';
    FCommands[1].Line = "HELO " + greeting;
    FConnected = true;
}

void TSmtpClient::ReadyRead()
{
    // A reply is one line "250 text" or several "250-text" lines ending with "250 text".
    while (FSocket && FSocket->canReadLine()) {
        const QByteArray line = FSocket->readLine().trimmed();
        if (line.size() < 3)
            return Fail(QStringLiteral("resposta inválida do servidor: %1").arg(QString::fromUtf8(line)));
        if (line.size() > 3 && line[3] == '-')
            continue;
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (FCommands.isEmpty() || !ok || code / 100 != FCommands.first().Expected / 100)
            return Fail(QStringLiteral("o servidor recusou: %1").arg(QString::fromUtf8(line)));
        FCommands.removeFirst();
        if (FCommands.isEmpty())
            return Succeed();
        FSocket->write(FCommands.first().Line + kCrLf);
    }
    // No reply line is this long: a server that sends one without end is not an SMTP server.
    if (FSocket && FSocket->bytesAvailable() > 64 * 1024)
        Fail(QStringLiteral("resposta inválida do servidor: linha longa demais"));
}

void TSmtpClient::SocketError()
{
    if (FConnected)
        return Fail(FSocket->errorString());
    Fail(QStringLiteral("sem conexão com %1:%2: %3").arg(Host).arg(Port).arg(FSocket->errorString()));
}

void TSmtpClient::DeadlinePassed()
{
    if (!FRunning || !FSocket)
        return;
    switch (FSocket->state()) {
    case QAbstractSocket::HostLookupState:
        return Fail(QStringLiteral("o nome %1 não foi encontrado em %2 ms").arg(Host).arg(Timeout));
    case QAbstractSocket::ConnectingState:
        return Fail(QStringLiteral("sem conexão com %1:%2 em %3 ms").arg(Host).arg(Port).arg(Timeout));
    default:
        return Fail(QStringLiteral("o servidor não respondeu em %1 ms").arg(Timeout));
    }
}

void TSmtpClient::Succeed()
{
    // The mail is accepted: QUIT goes out as the socket closes, and no answer to it is awaited.
    FDeadline->stop();
    FRunning = false;
    FCommands.clear();
    QTcpSocket* socket = std::exchange(FSocket, nullptr);
    socket->disconnect(this);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->write("QUIT\r\n");
    socket->disconnectFromHost();
    Q_EMIT Finished(true, QString());
}

void TSmtpClient::Fail(const QString& aReason)
{
    Close();
    Q_EMIT Finished(false, aReason);
}

void TSmtpClient::Close()
{
    FDeadline->stop();
    FRunning = false;
    FCommands.clear();
    if (!FSocket)
        return;
    // Called from the socket's own signals too: it goes once they have returned.
    QTcpSocket* socket = std::exchange(FSocket, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
