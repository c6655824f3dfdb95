/*
 * Reads the download settings and runs one HTTP(S) GET at a time for the results spreadsheet.
 * Start validates the address, sends the request and arms a single-shot silence timer that every
 * header, redirect and progress signal restarts. Timeout, size limit and cancel all go through
 * Stop, which records the first reason and aborts. ReplyFinished then turns that reason, the HTTP
 * status, the network error or a body check into either a body or one error text, and always emits
 * Finished through the event loop.
 */
#include "lottery/TContestDownload.h"

#include "lottery/ContestRules.h"
#include "util/IniFile.h"
#include "util/VersionInfo.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {

const char* const kSection = "Download";

// A Brazilian Portuguese locale writes a decimal comma: 1500 ms becomes "1,5".
QString Seconds(int aMilliseconds)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(aMilliseconds / 1000.0);
}

} // namespace

QString OperatorResultsUrl()
{
    return QStringLiteral(
        "https://servicebus2.caixa.gov.br/portaldeloterias/api/resultados/download?modalidade=Mega-Sena");
}

TDownloadSettings DownloadSettingsRead(const QString& aProgramFolder)
{
    const TIniFile ini(aProgramFolder + QStringLiteral("Resultados.ini"));
    const QString section = QString::fromLatin1(kSection);
    TDownloadSettings settings;
    // A blank URL key falls back to the operator's address.
    settings.Url = ini.ReadString(section, QStringLiteral("URL"), QString()).trimmed();
    if (settings.Url.isEmpty())
        settings.Url = OperatorResultsUrl();
    // Zero or negative values keep the 30-second default; anything above an hour is capped at
    // 3600.
    const int seconds = ini.ReadInteger(section, QStringLiteral("TempoLimite"), settings.TimeoutSeconds);
    if (seconds > 0)
        settings.TimeoutSeconds = std::min(seconds, 3600);
    return settings;
}

QString DownloadReport(int aAdded, int aSkipped)
{
    // The operator's sheet holds the whole history, so the contests already listed are worth
    // telling only when none was new.
    return ContestsAddedReport(QStringLiteral("Resultados baixados"), QStringLiteral("da planilha"), aAdded,
                               aAdded == 0 ? aSkipped : 0);
}

TContestDownload::TContestDownload(QObject* aParent) : QObject(aParent), FSilence(new QTimer(this))
{
    FSilence->setSingleShot(true);
    // Single-shot: it fires only after a full FTimeout with no sign of life.
    connect(FSilence, &QTimer::timeout, this, [this] { Stop(TStop::Timeout); });
}

TContestDownload::~TContestDownload()
{
    if (FReply) {
        // The reply is disconnected first, so the finished signal from abort does not reach
        // ReplyFinished on an object being destroyed.
        FReply->disconnect(this);
        FReply->abort();
    }
}

void TContestDownload::Start(const QString& aUrl)
{
    if (FReply) {
        // Disconnecting before abort keeps the old reply from reaching ReplyFinished, so only the
        // new download emits Finished.
        FReply->disconnect(this);
        FReply->abort();
        FReply->deleteLater();
        FReply = nullptr;
    }
    FUrl = aUrl;
    FBody.clear();
    FError.clear();
    FCancelled = false;
    FStop = TStop::None;
    // StrictMode rejects loosely formed addresses; a rejected address still ends through Fail's
    // queued Finished.
    const QUrl url(aUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        Fail(QStringLiteral("não é um endereço http ou https válido"));
        return;
    }
    if (!FNetwork)
        FNetwork = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // Redirects are followed, but never from HTTPS to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Norvadel/%1").arg(GetVersionValue(QStringLiteral("FileVersion"), VersionInfo)));
    request.setRawHeader("Accept", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, */*");
    FReply = FNetwork->get(request);
    QNetworkReply* reply = FReply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        FSilence->start(FTimeout);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit stops the download before the body arrives.
        if (length.isValid() && length.toLongLong() > kLargestBody)
            Stop(TStop::TooLarge);
    });
    connect(reply, &QNetworkReply::redirected, this, [this] { FSilence->start(FTimeout); });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 aReceived, qint64 aTotal) {
        FSilence->start(FTimeout);
        // Received bytes are checked too, as a server need not declare a length.
        if (aReceived > kLargestBody) {
            Stop(TStop::TooLarge);
            return;
        }
        Q_EMIT Progress(aReceived, aTotal);
    });
    connect(reply, &QNetworkReply::finished, this, &TContestDownload::ReplyFinished);
    FSilence->start(FTimeout);
}

void TContestDownload::Cancel()
{
    Stop(TStop::Cancel);
}

void TContestDownload::Stop(TStop aWhy)
{
    // Only the first reason is kept; a timeout after a cancel is ignored.
    if (!FReply || FStop != TStop::None)
        return;
    FStop = aWhy;
    // Finished follows through ReplyFinished, at once or from the event loop.
    FReply->abort();
}

void TContestDownload::ReplyFinished()
{
    FSilence->stop();
    QNetworkReply* reply = FReply;
    if (!reply)
        return;
    // FReply is cleared first so Running turns false and a repeated call returns at the null
    // check.
    FReply = nullptr;
    // deleteLater keeps the reply readable for the rest of this method.
    reply->deleteLater();
    reply->disconnect(this);

    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.isValid() ? statusValue.toInt() : 0;
    // A recorded stop reason comes before status and error, since the abort itself leaves the
    // reply with an error.
    switch (FStop) {
    case TStop::Cancel:
        FCancelled = true;
        // Queued, so Finished is emitted from the event loop in every case.
        QMetaObject::invokeMethod(this, &TContestDownload::Finished, Qt::QueuedConnection);
        return;
    case TStop::Timeout:
        Fail(QStringLiteral("o servidor ficou %1 s sem responder").arg(Seconds(FTimeout)));
        return;
    case TStop::TooLarge:
        Fail(QStringLiteral("a resposta passa de %1 MB e não pode ser uma planilha de resultados")
                 .arg(kLargestBody >> 20));
        return;
    case TStop::None:
        break;
    }
    // An error status names itself; a redirect that could not be followed, a refused connection or
    // a failed TLS handshake is told by the network's reason.
    if (status >= 400 || (status != 0 && status != 200 && reply->error() == QNetworkReply::NoError)) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        Fail(phrase.isEmpty() ? QStringLiteral("o servidor respondeu HTTP %1").arg(status)
                              : QStringLiteral("o servidor respondeu HTTP %1 (%2)").arg(status).arg(phrase));
        return;
    }
    // This error comes from the NoLessSafeRedirectPolicy set in Start.
    if (reply->error() == QNetworkReply::InsecureRedirectError) {
        Fail(QStringLiteral("o servidor mandou buscar a planilha num endereço sem criptografia (http), o que não é "
                            "aceito"));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        Fail(reply->errorString());
        return;
    }
    // The body is read only after every status and network check has passed.
    FBody = reply->readAll();
    const QString problem = BodyProblem(status, reply->header(QNetworkRequest::ContentTypeHeader).toString());
    if (!problem.isEmpty()) {
        FBody.clear();
        Fail(problem);
        return;
    }
    QMetaObject::invokeMethod(this, &TContestDownload::Finished, Qt::QueuedConnection);
}

QString TContestDownload::BodyProblem(int aStatus, const QString& aType) const
{
    // Every .xlsx is a zip file, which begins with a local file header.
    if (FBody.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return QString();
    const QString answer = aType.isEmpty() ? QStringLiteral("HTTP %1").arg(aStatus)
                                           : QStringLiteral("HTTP %1, %2").arg(aStatus).arg(aType);
    if (FBody.trimmed().isEmpty())
        return QStringLiteral("a resposta veio vazia (%1)").arg(answer);
    // Only the first 512 bytes, trimmed and lowercased, are checked for an HTML page.
    const QByteArray start = FBody.left(512).trimmed().toLower();
    if (aType.contains(QStringLiteral("html"), Qt::CaseInsensitive) || start.startsWith("<!doctype html") ||
        start.startsWith("<html"))
        return QStringLiteral("a resposta é uma página da web, não uma planilha de resultados (%1)").arg(answer);
    return QStringLiteral("a resposta não é uma planilha do Excel (.xlsx) (%1)").arg(answer);
}

void TContestDownload::Fail(const QString& aReason)
{
    // The body is cleared so Body is always empty whenever Error is set.
    FBody.clear();
    FError = QStringLiteral("Não foi possível baixar os resultados de \"%1\": %2.").arg(FUrl, aReason);
    QMetaObject::invokeMethod(this, &TContestDownload::Finished, Qt::QueuedConnection);
}
