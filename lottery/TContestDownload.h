#pragma once

// TContestDownload: fetches the operator's results spreadsheet over HTTP or HTTPS for the
// results screen's "Baixar resultados". Redirects are followed (never from HTTPS down to HTTP);
// the download gives up when the server stays silent longer than the timeout, when the body
// grows past what a results sheet can be, on an HTTP error status and on a body that is not a
// spreadsheet (an HTML page, an empty answer). Every failure gives one message in Portuguese
// that names the address and the HTTP status or the network's reason.
//
// Nothing is fetched until Start: the program makes no network access of its own.

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QTimer;

// Where "Baixar resultados" fetches from: Resultados.ini of the program folder, section
// [Download], keys URL (the address) and TempoLimite (the longest silence, in seconds).
struct TDownloadSettings
{
    QString Url;
    int TimeoutSeconds = 30;
};

// The operator's public address of the Mega-Sena results spreadsheet.
QString OperatorResultsUrl();
// The settings of aProgramFolder's Resultados.ini (ending with a separator); the operator's address
// and 30 seconds for what is missing, empty or not a positive whole number of seconds. The timeout
// is at most an hour.
TDownloadSettings DownloadSettingsRead(const QString& aProgramFolder);

// What "Baixar resultados" tells once the downloaded contests are in: how many were new, or that
// the list already had every one (aSkipped, the contests of the sheet already listed).
QString DownloadReport(int aAdded, int aSkipped);

class TContestDownload : public QObject
{
    Q_OBJECT
public:
    // The largest body taken: a results sheet of the whole history is well under 1 MB.
    static constexpr qint64 kLargestBody = qint64(64) << 20;

    explicit TContestDownload(QObject* aParent = nullptr);
    ~TContestDownload() override;

    // The longest time without a byte from the server, in milliseconds (30 s unless set). A slow
    // download that keeps receiving is not cut.
    void setTimeout(int aMilliseconds) { FTimeout = aMilliseconds; }
    int Timeout() const { return FTimeout; }

    // Fetches aUrl (a running download is cancelled first). Finished follows once, always from
    // the event loop, also for an address that is not http or https.
    void Start(const QString& aUrl);
    // Stops the running download: Finished follows with Cancelled.
    void Cancel();
    bool Running() const { return FReply != nullptr; }

    // After Finished: the spreadsheet's bytes when Error is empty and the download was not
    // cancelled; else Error says why (empty for a cancel).
    const QByteArray& Body() const { return FBody; }
    const QString& Error() const { return FError; }
    bool Cancelled() const { return FCancelled; }
    const QString& Url() const { return FUrl; }

Q_SIGNALS:
    // Bytes received so far and the size the server announced (-1 when it did not).
    void Progress(qint64 aReceived, qint64 aTotal);
    void Finished();

private:
    enum class TStop
    {
        None,
        Cancel,
        Timeout,
        TooLarge
    };
    void Stop(TStop aWhy);
    void ReplyFinished();
    void Fail(const QString& aReason);
    QString BodyProblem(int aStatus, const QString& aType) const;

    std::unique_ptr<QNetworkAccessManager> FNetwork; // made at the first Start
    QPointer<QNetworkReply> FReply;
    QTimer* FSilence;
    int FTimeout = 30000;
    QString FUrl;
    QByteArray FBody;
    QString FError;
    bool FCancelled = false;
    TStop FStop = TStop::None;
};
