#include "platform/tray_icon.h"

#include "platform/system_hot_key.h"

#include <QEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

TTrayIcon::TTrayIcon(QSystemTrayIcon* icon, QWidget* window)
    : QObject(window), icon_(icon), window_(window) {
    icon_->hide();
    if (icon_->icon().isNull())
        icon_->setIcon(window_->windowIcon());
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
                    emit Clicked();
            });
    window_->installEventFilter(this);
}

bool TTrayIcon::Available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

const char* TTrayIcon::UnavailableReason() {
    return DesktopGrabsNoKeys() ? "NoStatusNotifierHint" : "NoTrayHint";
}

bool TTrayIcon::HiddenInTray() const {
    return !window_->isVisible() && icon_->isVisible();
}

void TTrayIcon::SetHint(const QString& text) {
    icon_->setToolTip(text.left(255));
}

void TTrayIcon::ShowWindow() {
    // The minimised state goes first: a window shown while still minimised
    // would be mapped as an icon and hidden again into the tray.
    Qt::WindowStates state = window_->windowState();
    if (state & Qt::WindowMinimized)
        state = (state & ~Qt::WindowMinimized) | restoredState_;
    restoredState_ = {};
    window_->setWindowState(state | Qt::WindowActive);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TTrayIcon::Minimise() {
    // Straight into the tray, without a round trip through the window
    // manager: some managers undo the minimising of a maximised window when
    // Qt takes the maximised state off in the same request.
    if (minimizeToTray_ && Available()) {
        HideInTray();
        return;
    }
    // A maximised window is minimised alone: asked for both at once, a window
    // manager may take the maximising as a request to show it again. It comes
    // back maximised.
    const Qt::WindowStates state = window_->windowState();
    if (state & Qt::WindowMinimized)
        return;
    restoredState_ = state & (Qt::WindowMaximized | Qt::WindowFullScreen);
    window_->setWindowState(Qt::WindowMinimized);
}

void TTrayIcon::HideInTray() {
    icon_->show();
    window_->hide();
}

void TTrayIcon::HideWindow() {
    window_->hide();
}

void TTrayIcon::SetIconVisible(bool visible) {
    icon_->setVisible(visible);
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowStateChange && restoredState_ &&
        !(window_->windowState() & Qt::WindowMinimized) &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized)) {
        // Shown again by the window manager (a click in its task list): as it
        // was before it was minimised.
        const Qt::WindowStates state = restoredState_;
        restoredState_ = {};
        QTimer::singleShot(0, window_, [this, state] {
            if (!(window_->windowState() & Qt::WindowMinimized))
                window_->setWindowState(window_->windowState() | state);
        });
    }
    if (watched == window_ && event->type() == QEvent::WindowStateChange &&
        (window_->windowState() & Qt::WindowMinimized) && minimizeToTray_ && Available()) {
        // Hidden once the state change is over, so that the window manager
        // does not keep an icon of it.
        QTimer::singleShot(0, this, [this] {
            if (window_->windowState() & Qt::WindowMinimized)
                HideInTray();
        });
    }
    return QObject::eventFilter(watched, event);
}
