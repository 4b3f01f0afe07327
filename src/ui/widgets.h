#pragma once

// Small widget kinds the forms need beyond Qt's own: a label that reacts to a
// click, a group of radio buttons driven by an item list, and a list box whose
// rows carry check boxes. The item lists are the `items` property, so that a
// language file can replace them like the items of a combo box.

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class TClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClickableLabel(QWidget* parent = nullptr);

signals:
    // A left-button click: pressed and released over the label.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A titled group of radio buttons, one per item; at most one is chosen.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    TRadioGroup(const QString& title, QWidget* parent = nullptr);

    QStringList items() const { return items_; }
    // Replaces the buttons. The chosen index stays when the new list still has
    // it, else it becomes the last item (-1 for an empty list).
    void setItems(const QStringList& items);
    void setItem(int index, const QString& text);
    int count() const { return static_cast<int>(items_.size()); }

    // The buttons stand in this many columns, filled top to bottom.
    int columns() const { return columns_; }
    void setColumns(int columns);

    // -1 when no item is chosen.
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);

signals:
    // The chosen item changed, by the user or by setItemIndex/setItems.
    void itemIndexChanged(int index);

private:
    void rebuild();
    void buttonToggled(int id, bool checked);

    QStringList items_;
    int itemIndex_ = -1;
    int columns_ = 1;
    QButtonGroup* buttons_ = nullptr;
    QGridLayout* layout_ = nullptr;
};

// A list box whose rows have check boxes.
class TCheckListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)

public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    QStringList items() const;
    // Replaces the rows; every new row is unticked.
    void setItems(const QStringList& items);
    void addItem(const QString& text, bool checked = false);

    bool checked(int row) const;
    void setChecked(int row, bool checked);

signals:
    // The tick of a row changed, by the user or by setChecked.
    void checkChanged(int row);

private:
    void itemChanged(QListWidgetItem* item);
};
