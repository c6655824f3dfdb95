#pragma once

// The link box of the contest results screen: plain lines whose web addresses can be clicked; an
// address dropped on it replaces the instruction lines' address.

#include <QStringList>
#include <QTextBrowser>

class TLinkBox : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TLinkBox(QWidget* aParent = nullptr);

    void setLines(const QStringList& aLines);
    QStringList Lines() const { return FLines; }

Q_SIGNALS:
    // Data is being dropped: the owner resets the content before the dropped text goes in.
    void QueryAcceptData();

protected:
    void dragEnterEvent(QDragEnterEvent* aEvent) override;
    void dragMoveEvent(QDragMoveEvent* aEvent) override;
    void dropEvent(QDropEvent* aEvent) override;

private:
    QStringList FLines;
};
