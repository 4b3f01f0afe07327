#include "ui/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

constexpr char kScrolledName[] = "ScreenFitScrollArea";
constexpr char kContentName[] = "ScreenFitContent";

QScreen* ScreenOf(const QWidget* window) {
    if (const QWidget* parent = window->parentWidget())
        if (QScreen* screen = parent->window()->screen())
            return screen;
    if (QScreen* screen = QGuiApplication::screenAt(window->geometry().center()))
        return screen;
    return QGuiApplication::primaryScreen();
}

// The window manager's frame: the window's own once it has one, else its
// parent's, as the window will most likely get the same.
QMargins FrameOf(const QWidget* window) {
    auto margins = [](const QWidget* widget) {
        const QRect outer = widget->frameGeometry(), inner = widget->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    };
    QMargins frame = margins(window);
    if (frame.isNull() && window->parentWidget())
        frame = margins(window->parentWidget()->window());
    return frame;
}

// Moves the content of `window` (a window, or a page of a tab widget) into a
// scroll area, so that it can be smaller than its content.
void MakeScrollable(QWidget* window) {
    if (window->findChild<QScrollArea*>(QLatin1String(kScrolledName), Qt::FindDirectChildrenOnly))
        return;
    QLayout* layout = window->layout();
    if (window->isWindow()) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (!layout)
        return;
    auto* content = new QWidget;
    content->setObjectName(QLatin1String(kContentName));
    content->setLayout(layout); // takes the layout and its widgets from the window
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(kScrolledName));
    scroll->setAccessibleName(!window->accessibleName().isEmpty() ? window->accessibleName()
                              : window->isWindow()                ? window->windowTitle()
                                                                  : window->objectName());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

// The widget is inside a page that scrolls already.
bool InScrolledPage(const QWidget* widget, const QWidget* window) {
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (up->objectName() == QLatin1String(kContentName))
            return true;
    return false;
}

class TDialogFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && qobject_cast<QDialog*>(widget)) {
                FitToScreen(widget);
                // Again once the dialog's own showing is over: a message box
                // fixes its size to its text then.
                QTimer::singleShot(0, widget, [widget] { FitToScreen(widget); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QRect FittedGeometry(const QSize& size, const QRect& current, const QMargins& frame,
                     const QRect& area, bool centre) {
    const QRect room = area.marginsRemoved(frame);
    const QSize fitted = size.boundedTo(room.size()).expandedTo(QSize(1, 1));
    QRect geometry(current.topLeft(), fitted);
    if (centre || fitted != size || !room.contains(geometry))
        geometry.moveCenter(room.center());
    // An area of odd size centres half a pixel off; keep the frame inside.
    geometry.moveLeft(std::clamp(geometry.left(), room.left(),
                                 std::max(room.left(), room.right() - geometry.width() + 1)));
    geometry.moveTop(std::clamp(geometry.top(), room.top(),
                                std::max(room.top(), room.bottom() - geometry.height() + 1)));
    return geometry;
}

void FitToScreen(QWidget* window, bool centre) {
    const QScreen* screen = window ? ScreenOf(window) : nullptr;
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    if (QLayout* layout = window->layout())
        layout->activate();
    const QSize room = area.marginsRemoved(frame).size();
    const QSize size = window->size().expandedTo(window->minimumSize());
    auto tooLarge = [&room](QSize least) {
        return least.width() > room.width() || least.height() > room.height();
    };
    if (qobject_cast<QMainWindow*>(window)) {
        // A main window keeps its frame (menu, tool bars, status bar): the
        // pages of its tab widgets scroll instead.
        if (tooLarge(window->minimumSizeHint()))
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
                if (!InScrolledPage(tabs, window))
                    for (int page = 0; page < tabs->count(); ++page)
                        MakeScrollable(tabs->widget(page));
        if (QLayout* layout = window->layout())
            layout->activate();
    } else if (tooLarge(window->minimumSize())) {
        MakeScrollable(window);
        if (QLayout* layout = window->layout())
            layout->activate();
    }
    // A window's position is that of its frame, also before it has one.
    const QPoint offset(frame.left(), frame.top());
    const QRect current(window->pos() + offset, window->size());
    const QRect geometry = FittedGeometry(size, current, frame, area, centre);
    if (geometry.size() != window->size())
        window->resize(geometry.size());
    if (geometry.topLeft() != current.topLeft())
        window->move(geometry.topLeft() - offset);
}

void FitDialogsToScreen() {
    static QPointer<TDialogFitter> fitter;
    if (fitter || !qApp)
        return;
    fitter = new TDialogFitter(qApp);
    qApp->installEventFilter(fitter);
}
