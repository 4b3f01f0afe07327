/*
 * Translates between the toolbars placed in a Qt main window and a list of named layouts, in both
 * directions. Reading walks the window's layout and derives each toolbar's row and place from the
 * order met and the breaks between rows. Applying uses that same reading as the default for
 * toolbars without a saved layout, sorts the result by side, row and place, then takes the
 * toolbars out and adds them again in that order.
 */
#include "app/toolbar_layout.h"

#include <QLayout>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>
#include <iterator>
#include <map>

namespace {

struct TArea {
    Qt::ToolBarArea area;
    const char* name;
};

// Also the order in which the sides are filled.
constexpr TArea kAreas[] = {{Qt::TopToolBarArea, "TopDock"},
                            {Qt::BottomToolBarArea, "BottomDock"},
                            {Qt::LeftToolBarArea, "LeftDock"},
                            {Qt::RightToolBarArea, "RightDock"}};

// A side not in the table, such as Qt::NoToolBarArea, gets rank 0 and so counts as the top.
int AreaRank(Qt::ToolBarArea area) {
    for (int i = 0; i < static_cast<int>(std::size(kAreas)); ++i)
        if (kAreas[i].area == area)
            return i;
    return 0;
}

const char* AreaName(Qt::ToolBarArea area) {
    return kAreas[AreaRank(area)].name;
}

Qt::ToolBarArea AreaNamed(const std::string& name) {
    for (const TArea& area : kAreas)
        if (name == area.name)
            return area.area;
    return Qt::TopToolBarArea;
}

// An empty dockedTo alone is not enough: with lastDock empty too, the toolbar counts as docked,
// and AreaNamed puts it on top.
bool IsFloating(const TToolbarLayout& layout) {
    return layout.dockedTo.empty() && !layout.lastDock.empty();
}

} // namespace

// The window's layout lists its toolbar items side by side, row by row and in
// row order, floating toolbars included (they keep their place in the row).
std::vector<QToolBar*> WindowToolbars(const QMainWindow& window) {
    std::vector<QToolBar*> toolbars;
    QLayout* layout = window.layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // The layout can also hold other items, such as the central widget or the status bar; the
        // cast drops them.
        if (auto* toolbar = qobject_cast<QToolBar*>(item ? item->widget() : nullptr))
            toolbars.push_back(toolbar);
    }
    return toolbars;
}

std::vector<TToolbarLayout> ToolbarLayoutsOf(const QMainWindow& window,
                                             const std::vector<TToolbarLayout>& previous) {
    std::vector<TToolbarLayout> layouts;
    std::map<Qt::ToolBarArea, std::pair<int, int>> places; // the last row and place of a side
    for (QToolBar* toolbar : WindowToolbars(window)) {
        const Qt::ToolBarArea area = window.toolBarArea(toolbar);
        auto [place, first] = places.try_emplace(area, 0, 0);
        auto& [row, position] = place->second;
        // The first toolbar of a side stays at (0, 0) even with a break before it. Three on top
        // with a break before the third give (0, 0), (0, 1) and (1, 0).
        if (!first) {
            if (window.toolBarBreak(toolbar)) {
                ++row;
                position = 0;
            } else {
                ++position;
            }
        }
        TToolbarLayout layout;
        layout.name = toolbar->objectName().toStdString();
        // isVisible would also be false while the window itself is not shown, and the toolbar
        // would then be recorded as hidden.
        layout.visible = !toolbar->isHidden();
        layout.lastDock = AreaName(area);
        layout.dockedTo = toolbar->isFloating() ? std::string() : layout.lastDock;
        layout.dockRow = row;
        layout.dockPos = position;
        if (toolbar->isFloating()) {
            layout.floatLeft = toolbar->x();
            layout.floatTop = toolbar->y();
        } else {
            const auto before =
                std::find_if(previous.begin(), previous.end(),
                             [&layout](const TToolbarLayout& p) { return p.name == layout.name; });
            if (before != previous.end()) {
                layout.floatLeft = before->floatLeft;
                layout.floatTop = before->floatTop;
            }
        }
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

void ApplyToolbarLayouts(QMainWindow& window, const std::vector<TToolbarLayout>& layouts) {
    struct TPlacement {
        QToolBar* toolbar;
        TToolbarLayout layout;
        Qt::ToolBarArea area;
    };
    const std::vector<QToolBar*> toolbars = WindowToolbars(window);
    // Walks the window in the same order as the call above, so index i means the same toolbar in
    // both lists.
    const std::vector<TToolbarLayout> current = ToolbarLayoutsOf(window, {});
    std::vector<TPlacement> placements;
    for (size_t i = 0; i < toolbars.size(); ++i) {
        const auto saved =
            std::find_if(layouts.begin(), layouts.end(), [&](const TToolbarLayout& layout) {
                return layout.name == current[i].name;
            });
        const TToolbarLayout& layout = saved != layouts.end() ? *saved : current[i];
        placements.push_back({toolbars[i], layout,
                              AreaNamed(IsFloating(layout) ? layout.lastDock : layout.dockedTo)});
    }
    // Toolbars with equal side, row and place keep their window order.
    std::stable_sort(placements.begin(), placements.end(),
                     [](const TPlacement& a, const TPlacement& b) {
                         const int areaA = AreaRank(a.area), areaB = AreaRank(b.area);
                         if (areaA != areaB)
                             return areaA < areaB;
                         if (a.layout.dockRow != b.layout.dockRow)
                             return a.layout.dockRow < b.layout.dockRow;
                         return a.layout.dockPos < b.layout.dockPos;
                     });

    // All must be out before the first is added, since addToolBar appends behind those still
    // placed.
    for (const TPlacement& placement : placements)
        window.removeToolBar(placement.toolbar);
    Qt::ToolBarArea area = Qt::NoToolBarArea;
    int row = 0;
    for (const TPlacement& placement : placements) {
        QToolBar* toolbar = placement.toolbar;
        // Only a change of row within a side needs a break. Rows 0 and 2 get a single break
        // between them, so the second is read back as row 1.
        if (placement.area == area && placement.layout.dockRow != row)
            window.addToolBarBreak(placement.area);
        area = placement.area;
        row = placement.layout.dockRow;
        window.addToolBar(area, toolbar);
        // A floating toolbar keeps its item in its side's row, as one that the
        // user pulled off the window does; it is a frameless tool window.
        if (IsFloating(placement.layout) && toolbar->isFloatable()) {
            toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            toolbar->adjustSize();
            toolbar->move(placement.layout.floatLeft, placement.layout.floatTop);
        }
        // Comes last because removeToolBar and setWindowFlags both hide the widget.
        toolbar->setVisible(placement.layout.visible);
    }
}
