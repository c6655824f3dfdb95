#include "support/TSmtpClient.h"

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUuid>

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

TSmtpClient::TSmtpClient() = default;
TSmtpClient::~TSmtpClient() = default;

bool TSmtpClient::Reply(int aExpected, QString& aError)
{
    // A reply is one line "250 text" or several "250-text" lines ending with "250 text".
    while (true) {
        while (!FSocket->canReadLine()) {
            if (!FSocket->waitForReadyRead(Timeout)) {
                aError = FSocket->state() == QAbstractSocket::ConnectedState
                             ? QStringLiteral("o servidor não respondeu em %1 ms").arg(Timeout)
                             : FSocket->errorString();
                return false;
            }
        }
        const QByteArray line = FSocket->readLine().trimmed();
        if (line.size() < 3) {
            aError = QStringLiteral("resposta inválida do servidor: %1").arg(QString::fromUtf8(line));
            return false;
        }
        if (line.size() > 3 && line[3] == '-')
            continue;
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok || code / 100 != aExpected / 100) {
            aError = QStringLiteral("o servidor recusou: %1").arg(QString::fromUtf8(line));
            return false;
        }
        return true;
    }
}

bool TSmtpClient::Command(const QByteArray& aLine, int aExpected, QString& aError)
{
    FSocket->write(aLine + kCrLf);
    return Reply(aExpected, aError);
}

bool TSmtpClient::Send(const TMailMessage& aMessage, QString* aError)
{
    QString error;
    const auto fail = [&](const QString& aReason) {
        if (aError)
            *aError = aReason;
        if (FSocket) {
            FSocket->abort();
            FSocket.reset();
        }
        return false;
    };

    QStringList recipients = aMessage.To + aMessage.CC + aMessage.BCC;
    if (aMessage.To.isEmpty())
        return fail(QStringLiteral("nenhum destinatário"));
    const QStringList addresses = recipients + QStringList{aMessage.FromAddress};
    for (const QString& address : addresses)
        if (!MailAddressValid(address))
            return fail(QStringLiteral("endereço de e-mail inválido: '%1'").arg(MailHeaderSafe(address)));
    if (Host.trimmed().isEmpty() || Port == 0)
        return fail(QStringLiteral("servidor SMTP não configurado"));

    FSocket = std::make_unique<QTcpSocket>();
    FSocket->connectToHost(Host.trimmed(), Port);
    if (!FSocket->waitForConnected(Timeout))
        return fail(QStringLiteral("sem conexão com %1:%2: %3").arg(Host).arg(Port).arg(FSocket->errorString()));
    if (!Reply(220, error))
        return fail(error);

    const QHostAddress local = FSocket->localAddress();
    const QByteArray greeting = local.protocol() == QAbstractSocket::IPv6Protocol && local.toIPv4Address() == 0
                                    ? "[IPv6:" + local.toString().toLatin1() + ']'
                                    : '[' + QHostAddress(local.toIPv4Address()).toString().toLatin1() + ']';
    if (!Command("HELO " + greeting, 250, error) ||
        !Command("MAIL FROM:<" + aMessage.FromAddress.toLatin1() + '>', 250, error))
        return fail(error);
    recipients.removeDuplicates();
    for (const QString& address : recipients)
        if (!Command("RCPT TO:<" + address.toLatin1() + '>', 250, error))
            return fail(error);
    if (!Command("DATA", 354, error))
        return fail(error);
    FSocket->write(MailDotStuff(MailMessageText(aMessage, QDateTime::currentDateTime())));
    if (!Command(".", 250, error))
        return fail(error);
    // The mail is accepted; a server that hangs up without answering QUIT changes nothing.
    FSocket->write("QUIT\r\n");
    if (FSocket->waitForBytesWritten(Timeout))
        FSocket->waitForReadyRead(std::min(Timeout, 2000));
    FSocket->disconnectFromHost();
    if (FSocket->state() != QAbstractSocket::UnconnectedState)
        FSocket->waitForDisconnected(std::min(Timeout, 2000));
    FSocket.reset();
    return true;
}
