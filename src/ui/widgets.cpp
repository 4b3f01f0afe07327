/*
 * Three Qt widgets that turn low-level events into one signal per real change. The label pairs a
 * press with a release. The radio group builds its buttons from the item list and uses item
 * indexes as button ids, so a toggle maps straight back to an item. The check list keeps the last
 * reported tick in each row and compares against it.
 */
#include "ui/widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalBlocker>

TClickableLabel::TClickableLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
}

void TClickableLabel::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes the matching release arrive here; an ignored press would pass to
    // the parent.
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        // Dragging off the label before letting go cancels the click.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

TRadioGroup::TRadioGroup(QWidget* parent) : TRadioGroup(QString(), parent) {}

TRadioGroup::TRadioGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    buttons_ = new QButtonGroup(this);
    buttons_->setExclusive(true);
    layout_ = new QGridLayout(this);
    layout_->setVerticalSpacing(2);
    connect(buttons_, &QButtonGroup::idToggled, this, &TRadioGroup::buttonToggled);
}

void TRadioGroup::setItems(const QStringList& items) {
    items_ = items;
    const int previous = itemIndex_;
    // The index is settled before the rebuild, which ticks the button it names: index 4 with three
    // new items becomes 2.
    if (itemIndex_ >= count())
        itemIndex_ = count() - 1;
    rebuild();
    if (itemIndex_ != previous)
        emit itemIndexChanged(itemIndex_);
}

void TRadioGroup::setItem(int index, const QString& text) {
    if (index < 0 || index >= count())
        return;
    items_[index] = text;
    if (QAbstractButton* button = buttons_->button(index))
        button->setText(text);
}

void TRadioGroup::setColumns(int columns) {
    columns = qMax(1, columns);
    if (columns == columns_)
        return;
    columns_ = columns;
    rebuild();
}

void TRadioGroup::setItemIndex(int index) {
    if (index < -1 || index >= count())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    {
        // Blocks the group's own toggle signals, leaving the emit below as the single notice.
        const QSignalBlocker blocker(buttons_);
        if (index >= 0) {
            buttons_->button(index)->setChecked(true);
        } else if (QAbstractButton* checked = buttons_->checkedButton()) {
            // An exclusive group will not let its last checked button go.
            buttons_->setExclusive(false);
            checked->setChecked(false);
            buttons_->setExclusive(true);
        }
    }
    emit itemIndexChanged(itemIndex_);
}

void TRadioGroup::rebuild() {
    const QSignalBlocker blocker(buttons_);
    // The loop runs over a returned copy of the list, so buttons can be removed on the way.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    // Rounded up: five items in two columns need three rows, items 0 to 2 in the first column and
    // 3 and 4 in the second. Without items this is 0, but the loop that divides by it does not
    // run.
    const int rows = (count() + columns_ - 1) / columns_;
    for (int i = 0; i < count(); ++i) {
        auto* button = new QRadioButton(items_[i], this);
        buttons_->addButton(button, i);
        layout_->addWidget(button, i % rows, i / rows);
        if (i == itemIndex_)
            button->setChecked(true);
    }
}

void TRadioGroup::buttonToggled(int id, bool checked) {
    // Choosing another button toggles two, the old one off and the new one on; only the latter
    // counts.
    if (!checked || id == itemIndex_)
        return;
    itemIndex_ = id;
    emit itemIndexChanged(itemIndex_);
}

// The tick last reported for a row, so that a change of its text is not taken
// for a change of its tick.
static constexpr int ReportedCheckRole = Qt::UserRole + 1;

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemChanged, this, &TCheckListBox::itemChanged);
}

QStringList TCheckListBox::items() const {
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result << item(i)->text();
    return result;
}

void TCheckListBox::setItems(const QStringList& items) {
    // Blockers nest: the one in addItem restores the blocked state set here.
    const QSignalBlocker blocker(this);
    clear();
    for (const QString& text : items)
        addItem(text, false);
}

void TCheckListBox::addItem(const QString& text, bool checked) {
    auto* row = new QListWidgetItem(text);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Stored before the row joins the list, so a later text change finds the tick already
    // reported.
    row->setData(ReportedCheckRole, static_cast<int>(row->checkState()));
    const QSignalBlocker blocker(this);
    QListWidget::addItem(row);
}

bool TCheckListBox::checked(int row) const {
    // A row outside the list has no item and counts as unticked.
    const QListWidgetItem* it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::setChecked(int row, bool checked) {
    if (QListWidgetItem* it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::itemChanged(QListWidgetItem* item) {
    const int state = item->checkState();
    if (item->data(ReportedCheckRole).toInt() == state)
        return;
    // Storing the tick fires itemChanged again; that nested call finds equal values and returns,
    // so the signal goes out once.
    item->setData(ReportedCheckRole, state);
    emit checkChanged(row(item));
}
