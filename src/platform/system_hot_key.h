#pragma once

// Keys that reach the program from whatever window has the focus: key grabs on
// the root window of the X11 display. Without an X11 connection (another
// platform, the offscreen one) nothing is registered and nothing fires.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <vector>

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

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void HotKey(int number);

private:
    struct Grab {
        int number;
        unsigned keycode;
        unsigned modifiers; // the X11 modifier mask
    };
    std::vector<Grab> grabs_;
};
