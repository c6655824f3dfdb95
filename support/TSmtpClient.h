#pragma once

// A small SMTP client for the feedback mail: it greets with HELO, sends no login and uses no TLS,
// and sends one MIME text/plain message in UTF-8 (quoted-printable) per connection.
//
// Header values lose their CR and LF before they are written, so no text typed by a user can add a
// header line; every address must be a plain local@domain. Sending never blocks the calling thread:
// the exchange runs on its event loop, from the name lookup to the server's acceptance of the mail,
// within one deadline for the whole of it, and can be cancelled at any moment.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpSocket;
class QTimer;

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

class TSmtpClient : public QObject
{
    Q_OBJECT
public:
    explicit TSmtpClient(QObject* aParent = nullptr);
    ~TSmtpClient() override;

    QString Host;
    quint16 Port = 25;
    // Kept for the settings; the server is never asked to authenticate.
    QString Username;
    QString Password;
    // Milliseconds the whole exchange may take: name lookup, connection and every reply together.
    // A server that keeps talking without ever finishing a reply fails at this deadline too.
    int Timeout = 30000;

    // Starts sending aMessage to every recipient (To, CC and BCC); a send still running is
    // abandoned first, without its Finished. Finished follows exactly once, always from the event
    // loop (also for an address that is not plain). The connection is closed after the send,
    // also after a failure.
    void Start(const TMailMessage& aMessage);
    // Ends a running send as a failure; its Finished is emitted before this returns. Nothing
    // happens when no send runs.
    void Abort();
    bool Running() const { return FRunning; }

    // Start, then wait for Finished in a local event loop: the thread's other events go on
    // meanwhile. False, with the reason in aError, when an address is not plain, the connection
    // fails, the server refuses a step (any recipient included), the deadline passes or the send
    // is aborted.
    bool Send(const TMailMessage& aMessage, QString* aError = nullptr);

Q_SIGNALS:
    // The outcome of the send started last; aError says why it failed (empty on success).
    void Finished(bool aOk, const QString& aError);

private:
    struct TCommand
    {
        QByteArray Line; // empty for the server's greeting, which comes unasked
        int Expected;
    };

    void Connected();
    void ReadyRead();
    void SocketError();
    void DeadlinePassed();
    void Next();
    void Succeed();
    void Fail(const QString& aReason);
    void Close();

    QTcpSocket* FSocket = nullptr;
    QTimer* FDeadline;
    QList<TCommand> FCommands; // the steps still to come, the one awaiting its reply first
    quint64 FSendId = 0;       // which send a deferred refusal belongs to
    bool FRunning = false;
    bool FConnected = false;
};
