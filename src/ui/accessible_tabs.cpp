/*
 * Gives marked tab bars their own accessible tree: one interface for the bar and one small
 * interface per tab. NameTabsByPage sets a property on the bar and installs a factory; when Qt
 * later asks for the bar's interface, the factory checks that property and builds the bar's
 * object. That object makes the tab objects on demand and keeps their ids. A tab object stores
 * only the bar and an index, so each answer is read from the bar's present state.
 */
#include "ui/accessible_tabs.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace {

const char* const kIconTabs = "iconTabs";

// The first name that is not empty wins: the tab's text without its mnemonic mark ("&Notes" gives
// "Notes"), then the page's accessible name, then the hint. A bar that stands outside a QTabWidget
// has no page to ask and goes straight to the hint.
QString TabName(const QTabBar* bar, int index) {
    QString name = bar->tabText(index);
    name.remove(u'&');
    if (!name.isEmpty())
        return name;
    if (const auto* tabs = qobject_cast<const QTabWidget*>(bar->parentWidget()))
        if (const QWidget* page = tabs->widget(index); page && !page->accessibleName().isEmpty())
            return page->accessibleName();
    return bar->tabToolTip(index);
}

// A tab is not a QObject, so object() is null and the tab is known by bar and index alone. It
// describes whatever tab stands at that index now, not a particular page.
class TTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TTabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QObject* object() const override { return nullptr; }
    // Qt may still hold this object after the bar is destroyed or has lost tabs; the QPointer and
    // the count check cover both, and the other methods rely on this test before they use the bar.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QWindow* window() const override {
        QAccessibleInterface* up = parent();
        return up ? up->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QRect rect() const override {
        if (!isValid())
            return {};
        // tabRect is relative to the bar, while screen readers need screen coordinates: a tab at
        // (40, 0) in a bar at (100, 200) is reported at (140, 200).
        return bar_->tabRect(index_).translated(bar_->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.selected = bar_->currentIndex() == index_;
        state.focusable = bar_->focusPolicy() != Qt::NoFocus;
        // Keyboard focus belongs to the bar as a whole, so the chosen tab reports it.
        state.focused = state.selected && bar_->hasFocus();
        state.disabled = !bar_->isTabEnabled(index_);
        state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        return state;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return TabName(bar_, index_);
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        case QAccessible::Help:
            return bar_->tabWhatsThis(index_);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (isValid() && name == pressAction())
            bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

class TTabBarAccessible : public QAccessibleWidget {
public:
    explicit TTabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The tab interfaces were registered with Qt, which holds them by id; they are released
    // through it, not with delete. Slots that are 0 were never filled.
    ~TTabBarAccessible() override {
        for (QAccessible::Id id : tabs_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    QTabBar* Bar() const { return static_cast<QTabBar*>(object()); }

    int childCount() const override { return Bar()->count(); }
    // Makes the interface of a tab at the first request and returns the same one afterwards. Slot
    // i belongs to tab i and 0 means not made yet: child(2) on an empty cache grows it to three
    // slots and fills only the last.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Bar()->count())
            return nullptr;
        if (tabs_.size() <= static_cast<size_t>(index))
            tabs_.resize(static_cast<size_t>(index) + 1, 0);
        QAccessible::Id& id = tabs_[static_cast<size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new TTabAccessible(Bar(), index));
        return QAccessible::accessibleInterface(id);
    }
    // Compares only with interfaces already made, as a child that was never handed out cannot be
    // asked about.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < tabs_.size(); ++i)
            if (tabs_[i] && QAccessible::accessibleInterface(tabs_[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = Bar()->mapFromGlobal(QPoint(x, y));
        const int index = Bar()->tabAt(point);
        return index >= 0 ? child(index) : nullptr;
    }
    // A bar without an accessible name of its own is announced by its chosen tab.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Bar()->accessibleName().isEmpty() &&
            Bar()->currentIndex() >= 0)
            return TabName(Bar(), Bar()->currentIndex());
        return QAccessibleWidget::text(t);
    }

private:
    // Mutable because the const child() fills it.
    mutable std::vector<QAccessible::Id> tabs_;
};

// Returning null lets Qt go on to its other factories, so unmarked bars keep their usual
// interface.
QAccessibleInterface* IconTabsFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QTabBar") || !object->property(kIconTabs).toBool())
        return nullptr;
    auto* bar = qobject_cast<QTabBar*>(object);
    return bar ? new TTabBarAccessible(bar) : nullptr;
}

} // namespace

// Call this before the bar's interface is first requested, because Qt keeps the one it has made.
// The static makes later calls only set the property.
void NameTabsByPage(QTabBar* bar) {
    static const bool installed = [] {
        QAccessible::installFactory(IconTabsFactory);
        return true;
    }();
    (void)installed;
    bar->setProperty(kIconTabs, true);
}
