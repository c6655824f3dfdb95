#pragma once

// A check combo box: a drop-down list whose entries carry a check mark (checked, unchecked or
// grayed) and whose closed box shows the captions of the checked entries. A click (press and
// release) on an entry in the open list changes its mark and leaves the list open; opening and
// closing the list changes no mark. Each entry has a caption and a short
// description (shown as the entry's tip).

#include <QComboBox>
#include <QPersistentModelIndex>

class QStandardItemModel;

class TCheckCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TCheckCombo(QWidget* aParent = nullptr);

    void EntriesClear();
    void EntryAdd(const QString& aCaption, const QString& aShortDescription, Qt::CheckState aState = Qt::Checked);
    int EntryCount() const;
    QString Caption(int aIndex) const;
    QString ShortDescription(int aIndex) const;
    Qt::CheckState State(int aIndex) const;
    void StateSet(int aIndex, Qt::CheckState aState);
    // The captions of the checked entries, in list order, as the closed box shows them.
    QString CheckedText() const;

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void MarksChanged();

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void TextRefresh();

    QStandardItemModel* FEntries;
    QPersistentModelIndex FPressed; // the entry a press in the open list went down on
    QString FText;
};
