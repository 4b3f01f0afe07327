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
    window_->show();
    window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->raise();
    window_->activateWindow();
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
            if (window_->windowState() & Qt::WindowMinimized) {
                icon_->show();
                window_->hide();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}
