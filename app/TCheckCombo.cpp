#include "app/TCheckCombo.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace {
constexpr int kShortDescriptionRole = Qt::UserRole + 1;
}

TCheckCombo::TCheckCombo(QWidget* aParent) : QComboBox(aParent), FEntries(new QStandardItemModel(this))
{
    setModel(FEntries);
    view()->viewport()->installEventFilter(this);
    connect(FEntries, &QStandardItemModel::itemChanged, this, [this] { TextRefresh(); });
}

void TCheckCombo::EntriesClear()
{
    FEntries->clear();
    TextRefresh();
}

void TCheckCombo::EntryAdd(const QString& aCaption, const QString& aShortDescription, Qt::CheckState aState)
{
    auto* item = new QStandardItem(aCaption);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(aShortDescription, kShortDescriptionRole);
    item->setToolTip(aShortDescription);
    item->setCheckState(aState);
    // Adding a row fires no itemChanged: the text follows once, here.
    const QSignalBlocker quiet(FEntries);
    FEntries->appendRow(item);
    TextRefresh();
}

int TCheckCombo::EntryCount() const
{
    return FEntries->rowCount();
}

QString TCheckCombo::Caption(int aIndex) const
{
    const QStandardItem* item = FEntries->item(aIndex);
    return item ? item->text() : QString();
}

QString TCheckCombo::ShortDescription(int aIndex) const
{
    const QStandardItem* item = FEntries->item(aIndex);
    return item ? item->data(kShortDescriptionRole).toString() : QString();
}

Qt::CheckState TCheckCombo::State(int aIndex) const
{
    const QStandardItem* item = FEntries->item(aIndex);
    return item ? item->checkState() : Qt::Unchecked;
}

void TCheckCombo::StateSet(int aIndex, Qt::CheckState aState)
{
    if (QStandardItem* item = FEntries->item(aIndex))
        item->setCheckState(aState);
}

QString TCheckCombo::CheckedText() const
{
    return FText;
}

void TCheckCombo::TextRefresh()
{
    QStringList captions;
    for (int i = 0; i < FEntries->rowCount(); ++i)
        if (FEntries->item(i)->checkState() == Qt::Checked)
            captions.append(FEntries->item(i)->text());
    FText = captions.join(QStringLiteral("; "));
    setToolTip(FText);
    update();
    Q_EMIT MarksChanged();
}

void TCheckCombo::showPopup()
{
    if (FEntries->rowCount() > 0)
        QComboBox::showPopup();
}

void TCheckCombo::paintEvent(QPaintEvent* aEvent)
{
    Q_UNUSED(aEvent);
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(FText, Qt::ElideRight, text.width());
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool TCheckCombo::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // A click on an entry changes its mark; the list stays open for the next one. Only a press
    // made in the open list counts: the press on the closed box that opens the list is released
    // over the list (the entry under the mouse), and that release changes nothing.
    if (aWatched == view()->viewport()) {
        switch (aEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(aEvent);
            FPressed = mouse->button() == Qt::LeftButton
                           ? QPersistentModelIndex(view()->indexAt(mouse->position().toPoint()))
                           : QPersistentModelIndex();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(aEvent);
            const QModelIndex index = view()->indexAt(mouse->position().toPoint());
            const bool clicked = FPressed.isValid() && index == FPressed && mouse->button() == Qt::LeftButton;
            FPressed = QPersistentModelIndex();
            if (QStandardItem* item = clicked ? FEntries->itemFromIndex(index) : nullptr)
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
        default:
            break;
        }
    }
    return QComboBox::eventFilter(aWatched, aEvent);
}

void TCheckCombo::hidePopup()
{
    FPressed = QPersistentModelIndex();
    QComboBox::hidePopup();
}
