#pragma once

// The notification-area icon of the main window. With minimise-to-tray on and
// a tray present, minimising the window hides it and shows the icon; without a
// tray the window minimises as usual.

#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QWidget;

class TTrayIcon : public QObject {
    Q_OBJECT

public:
    // `icon` is the window's tray component; it starts hidden.
    TTrayIcon(QSystemTrayIcon* icon, QWidget* window);

    // Whether the desktop has a notification area now.
    static bool Available();
    // The language key of the text that says why there is no tray: on a
    // desktop that lets no program grab keys (Wayland) the tray can only be
    // the status-notifier host.
    static const char* UnavailableReason();

    bool MinimizeToTray() const { return minimizeToTray_; }
    void SetMinimizeToTray(bool on) { minimizeToTray_ = on; }
    // The window is hidden and waits in the tray.
    bool HiddenInTray() const;
    // The icon's hint, at most 255 characters of `text`.
    void SetHint(const QString& text);

    // Makes the window visible, not minimised (maximised again when it was
    // before) and in front.
    void ShowWindow();
    void HideWindow();
    // Minimises the window: into the tray when minimise-to-tray is on and a
    // tray is present.
    void Minimise();
    void SetIconVisible(bool visible);

signals:
    // The user clicked the icon.
    void Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideInTray();

    QSystemTrayIcon* icon_;
    QWidget* window_;
    bool minimizeToTray_ = false;
    // What the window was before Minimise took it down (maximised, full
    // screen), and gets back when it is shown again.
    Qt::WindowStates restoredState_;
};
