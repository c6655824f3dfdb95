#pragma once

// A small SMTP client for the feedback mail: it greets with HELO, sends no login and uses no TLS,
// and sends one MIME text/plain message in UTF-8 (quoted-printable) per connection.
//
// Header values lose their CR and LF before they are written, so no text typed by a user can add a
// header line; every address must be a plain local@domain. Sending blocks the calling thread for at
// most the timeout per step (connect, then each reply of the server).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class QTcpSocket;

// aPrioridade of the feedback mail: 0 high, 1 normal, 2 low.
enum TMailPriority
{
    mpHigh = 0,
    mpNormal = 1,
    mpLow = 2
};

struct TMailMessage
{
    QString FromAddress;
    QString FromName; // the phrase shown before the sender address; may be empty
    QStringList To;   // at least one
    QStringList CC;   // shown in the header
    QStringList BCC;  // envelope only, never in the header
    QString Subject;
    QStringList Body; // the body's lines
    TMailPriority Priority = mpNormal;
    bool ReadReceipt = false; // ask for a read receipt to the sender
};

// True for a plain address local@domain: no blanks, no control characters, no angle brackets,
// quotes, commas or semicolons, exactly one "@", a domain of dot-separated labels.
bool MailAddressValid(const QString& aAddress);

// The addresses of a comma-separated list (";" also separates), trimmed, empty items dropped.
QStringList MailAddressList(const QString& aText);

// aText with every CR and LF removed: fit for one header line.
QString MailHeaderSafe(const QString& aText);

// The message as it goes after DATA, lines ended by CR LF, before dot-stuffing. aNow gives the
// Date header; the Message-ID is unique and carries the sender's domain.
QByteArray MailMessageText(const TMailMessage& aMessage, const QDateTime& aNow);

// aText with every line that starts with "." given a second one, as DATA requires.
QByteArray MailDotStuff(const QByteArray& aText);

class TSmtpClient
{
public:
    TSmtpClient();
    ~TSmtpClient();

    QString Host;
    quint16 Port = 25;
    // Kept for the settings; the server is never asked to authenticate.
    QString Username;
    QString Password;
    // Milliseconds allowed for the connection and for each reply of the server.
    int Timeout = 15000;

    // Connects, sends aMessage to every recipient (To, CC and BCC) and disconnects, also after a
    // failure. False, with the reason in aError, when an address is not plain, the connection
    // fails, the server refuses a step (any recipient included) or does not answer in time.
    bool Send(const TMailMessage& aMessage, QString* aError = nullptr);

private:
    bool Command(const QByteArray& aLine, int aExpected, QString& aError);
    bool Reply(int aExpected, QString& aError);

    std::unique_ptr<QTcpSocket> FSocket;
};
