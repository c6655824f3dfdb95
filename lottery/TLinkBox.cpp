#include "lottery/TLinkBox.h"

#include "util/TextCodec.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>

namespace {

// The lines as the box shows them: text as it is, web addresses as links.
QString LinkHtml(const QStringList& aLines)
{
    static const QRegularExpression address(QStringLiteral(R"((https?://|www\.)[^\s<>"]+)"));
    QStringList html;
    for (const QString& line : aLines) {
        QString out;
        qsizetype at = 0;
        for (auto it = address.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            out += line.mid(at, match.capturedStart() - at).toHtmlEscaped();
            QString target = match.captured();
            if (target.startsWith(QStringLiteral("www.")))
                target.prepend(QStringLiteral("http://"));
            out +=
                QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), match.captured().toHtmlEscaped());
            at = match.capturedEnd();
        }
        out += line.mid(at).toHtmlEscaped();
        html.append(out);
    }
    return QStringLiteral("<div style=\"white-space: pre\">") + html.join(QStringLiteral("<br>")) +
           QStringLiteral("</div>");
}

} // namespace

TLinkBox::TLinkBox(QWidget* aParent) : QTextBrowser(aParent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void TLinkBox::setLines(const QStringList& aLines)
{
    FLines = aLines;
    setHtml(LinkHtml(aLines));
}

void TLinkBox::dragEnterEvent(QDragEnterEvent* aEvent)
{
    if (aEvent->mimeData()->hasText() || aEvent->mimeData()->hasUrls())
        aEvent->acceptProposedAction();
}

void TLinkBox::dragMoveEvent(QDragMoveEvent* aEvent)
{
    if (aEvent->mimeData()->hasText() || aEvent->mimeData()->hasUrls())
        aEvent->acceptProposedAction();
}

void TLinkBox::dropEvent(QDropEvent* aEvent)
{
    const QMimeData* mime = aEvent->mimeData();
    QStringList dropped;
    if (mime->hasUrls()) {
        for (const QUrl& url : mime->urls())
            dropped.append(url.toString());
    } else {
        dropped = SplitLines(mime->text());
    }
    if (dropped.isEmpty())
        return;
    Q_EMIT QueryAcceptData();
    setLines(FLines + dropped);
    aEvent->acceptProposedAction();
}
