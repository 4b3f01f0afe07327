#pragma once

// Keys that reach the program from whatever window has the focus: key grabs on
// the root window of the X11 display, or on a desktop that lets no program grab
// keys (Wayland) the keys the desktop portal binds for it. Without either
// (the offscreen platform) nothing is registered and nothing fires.

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtGui/qwindowdefs.h>

#include <memory>
#include <optional>
#include <vector>

class TPortalShortcuts;

// Whether a hot key can bring the window back.
enum class THotKeyState {
    Registered,  // grabbed, or bound by the desktop
    Asking,      // the desktop has not answered yet
    Unavailable, // the desktop refused, erred, did not answer, or has no way
    Held,        // X11: other programs hold both keys
    NoDesktop,   // no desktop to ask (the offscreen platform)
};

// The platform's desktop lets no program grab keys: hot keys go through the
// desktop portal.
bool DesktopGrabsNoKeys();

// What a press of a system-wide hot key does to the main window.
enum class THotKeyAction { None, Show, Minimise };

// `number` is the key pressed, `choice` the one the user chose; the window is
// `hiddenInTray` (only with minimise-to-tray on) and the program is `active`.
THotKeyAction DecideHotKey(int number, int choice, bool minimizeToTray, bool hiddenInTray,
                           bool active);

class TSystemHotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum Modifier { Super = 1, Control = 2, Alt = 4 };

    explicit TSystemHotKey(QObject* parent = nullptr);
    ~TSystemHotKey() override;

    // Grabs the key with the X11 keysym `keysym` and exactly these modifiers,
    // whatever the state of Caps Lock and Num Lock, as hot key `number`. False
    // when there is no X11 connection or another program holds the combination.
    bool Register(int number, int modifiers, unsigned keysym);
    // Asks the desktop portal on `bus` to bind the keys registered so far,
    // waiting at most `timeLimit` milliseconds for each answer; its presses
    // then fire as the grabs' do.
    void AskDesktop(QDBusConnection bus, int timeLimit = 5000);
    THotKeyState State() const;

    // The window the window manager holds in front (_NET_ACTIVE_WINDOW on
    // X11), asked of the server when called; 0 when none is, nullopt when no
    // window manager says. Unlike the toolkit's active window it follows a
    // change of focus at once, so a key pressed just after the user turned to
    // another program finds the window no longer in front.
    static std::optional<WId> FrontWindow();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void HotKey(int number);

private:
    struct Grab {
        int number;
        unsigned keycode;
        unsigned modifiers; // the X11 modifier mask
    };
    struct Wanted {
        int number;
        int modifiers;
        unsigned keysym;
    };
    std::vector<Grab> grabs_;
    std::vector<Wanted> wanted_;
    std::unique_ptr<TPortalShortcuts> portal_;
};
