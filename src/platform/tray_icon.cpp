#include "platform/tray_icon.h"

#include <QEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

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

bool TTrayIcon::HiddenInTray() const {
    return !window_->isVisible() && icon_->isVisible();
}

void TTrayIcon::SetHint(const QString& text) {
    icon_->setToolTip(text.left(255));
}

void TTrayIcon::ShowWindow() {
    // The minimised state goes first: a window shown while still minimised
    // would be mapped as an icon and hidden again into the tray.
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TTrayIcon::Minimise() {
    // Straight into the tray, without a round trip through the window
    // manager: some managers undo the minimising of a maximised window when
    // Qt takes the maximised state off in the same request.
    if (minimizeToTray_ && Available())
        HideInTray();
    else
        window_->showMinimized();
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
