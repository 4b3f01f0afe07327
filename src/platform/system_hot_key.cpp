/*
 * Turns system-wide key presses into the HotKey signal, by one of two routes. Register notes each
 * key in wanted_ and, on X11, also grabs it on the root window; nativeEventFilter then matches
 * presses against grabs_. AskDesktop hands the noted keys to the desktop portal, whose activations
 * come out as the same signal, so it has to follow the Register calls. State reports on the portal
 * once there is one, otherwise on the grabs.
 */
#include "platform/system_hot_key.h"

#include "platform/portal_shortcuts.h"

#include <QGuiApplication>

#ifdef LECTORIX_HAVE_XCB
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#endif

THotKeyAction DecideHotKey(int number, int choice, bool minimizeToTray, bool hiddenInTray,
                           bool active) {
    if (number != choice)
        return THotKeyAction::None;
    // Tested before `active`: a window hidden in the tray is shown even while the program counts
    // as active, since minimising it again would do nothing for the user.
    if (minimizeToTray && hiddenInTray)
        return THotKeyAction::Show;
    return active ? THotKeyAction::Minimise : THotKeyAction::Show;
}

bool DesktopGrabsNoKeys() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {

// The key as the portal's shortcuts write it: "CTRL+ALT+b".
QString Trigger(int modifiers, unsigned keysym) {
    // The modifiers are added in a fixed order, whatever the caller's: Super | Alt (5) with keysym
    // 0x62 gives "LOGO+ALT+b".
    QString trigger;
    if (modifiers & TSystemHotKey::Super)
        trigger += QStringLiteral("LOGO+");
    if (modifiers & TSystemHotKey::Control)
        trigger += QStringLiteral("CTRL+");
    if (modifiers & TSystemHotKey::Alt)
        trigger += QStringLiteral("ALT+");
    // Latin-1 keysyms are their characters.
    return trigger + QChar(static_cast<char16_t>(keysym & 0xFF));
}

} // namespace

#ifdef LECTORIX_HAVE_XCB
namespace {

// Null when the application is gone or runs on a platform other than X11. The connection belongs
// to Qt and must not be closed here.
xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Caps Lock and Num Lock (Mod2 on every common layout) do not change a hot key.
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Has to cover every bit used in kLockMasks, or a press grabbed with a lock on would match no
// entry of grabs_.
constexpr uint16_t kIgnoredMask = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

} // namespace
#endif

TSystemHotKey::TSystemHotKey(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

// Every grab was made once per lock mask, so it is released once per lock mask, with the same
// keycode and modifiers.
TSystemHotKey::~TSystemHotKey() {
#ifdef LECTORIX_HAVE_XCB
    if (xcb_connection_t* connection = X11Connection()) {
        const xcb_window_t root = RootWindow(connection);
        for (const Grab& grab : grabs_)
            for (uint16_t lock : kLockMasks)
                xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(grab.keycode), root,
                               static_cast<uint16_t>(grab.modifiers | lock));
        // xcb only queues requests; the flush sends them to the server.
        xcb_flush(connection);
    }
#endif
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Only keys already in wanted_ are passed on; one registered later needs another call, which
// replaces the portal object.
void TSystemHotKey::AskDesktop(QDBusConnection bus, int timeLimit) {
    portal_ = std::make_unique<TPortalShortcuts>(std::move(bus), timeLimit);
    // Connected before Bind, so that no activation can come before there is a receiver.
    connect(portal_.get(), &TPortalShortcuts::Activated, this, &TSystemHotKey::HotKey);
    std::vector<TPortalShortcuts::TKey> keys;
    for (const Wanted& key : wanted_)
        keys.push_back({key.number, QStringLiteral("Show or minimise the Lectorix window"),
                        Trigger(key.modifiers, key.keysym)});
    portal_->Bind(std::move(keys));
}

THotKeyState TSystemHotKey::State() const {
    // Once the portal has been asked its answer decides, whatever grabs_ holds.
    if (portal_) {
        switch (portal_->State()) {
        case TPortalShortcuts::TState::Bound:
            return THotKeyState::Registered;
        case TPortalShortcuts::TState::Unavailable:
            return THotKeyState::Unavailable;
        default:
            return THotKeyState::Asking;
        }
    }
    if (DesktopGrabsNoKeys())
        return THotKeyState::Unavailable;
#ifdef LECTORIX_HAVE_XCB
    // One grabbed key is enough for Registered. The list is also empty before the first Register,
    // so the answer means something only after the keys were tried.
    if (X11Connection())
        return grabs_.empty() ? THotKeyState::Held : THotKeyState::Registered;
#endif
    return THotKeyState::NoDesktop;
}

std::optional<WId> TSystemHotKey::FrontWindow() {
#ifdef LECTORIX_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return std::nullopt;
    // Two blocking round trips follow: one for the atom of this name, one for the property on the
    // root window. The length sent, sizeof kName - 1, leaves out the closing null: 18 characters.
    static constexpr char kName[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return std::nullopt;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    // The atom is looked up without being created, so none means that no client has used the name
    // on this server.
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, RootWindow(connection), name, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    if (!property)
        return std::nullopt;
    std::optional<WId> front;
    // One 32-bit item was asked for, hence 4 bytes. A missing property or one of another type
    // fails this test and leaves nullopt, while a stored 0 is returned as 0. The value lies inside
    // the reply, so it is copied before the free.
    if (property->format == 32 && xcb_get_property_value_length(property) == 4)
        front = *static_cast<const xcb_window_t*>(xcb_get_property_value(property));
    std::free(property);
    return front;
#else
    return std::nullopt;
#endif
}

bool TSystemHotKey::Register(int number, int modifiers, unsigned keysym) {
    // Noted before anything can fail: a key that returns false here can still be bound by
    // AskDesktop.
    wanted_.push_back({number, modifiers, keysym});
#ifdef LECTORIX_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return false;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    if (!symbols)
        return false;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    xcb_key_symbols_free(symbols);
    if (!codes)
        return false;
    // A keysym may sit on several keys; only the first keycode is grabbed. The list ends with
    // XCB_NO_SYMBOL, so finding that in first place means no key has it.
    const xcb_keycode_t keycode = codes[0];
    std::free(codes);
    if (keycode == XCB_NO_SYMBOL)
        return false;

    // Super is taken as Mod4 and Alt as Mod1, the usual layout: Super | Alt becomes 0x40 | 0x08 =
    // 0x48.
    uint16_t mask = 0;
    if (modifiers & Super)
        mask |= XCB_MOD_MASK_4;
    if (modifiers & Control)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Alt)
        mask |= XCB_MOD_MASK_1;
    const xcb_window_t root = RootWindow(connection);
    bool grabbed = true;
    // The server compares modifiers exactly, so each lock state needs its own grab: 0x48 alone
    // would miss the press with Num Lock on, which arrives as 0x58.
    for (uint16_t lock : kLockMasks) {
        // The checked form lets xcb_request_check wait for this request's own error. Asynchronous
        // modes keep the keyboard from freezing during the grab.
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection, 1, root, static_cast<uint16_t>(mask | lock), keycode,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            grabbed = false; // another program holds it
            std::free(error);
        }
    }
    // All four grabs or none: those that succeeded are given back, or the key would work only in
    // some lock states. Ungrabbing touches this client's grabs alone.
    if (!grabbed) {
        for (uint16_t lock : kLockMasks)
            xcb_ungrab_key(connection, keycode, root, static_cast<uint16_t>(mask | lock));
        xcb_flush(connection);
        qInfo("lectorix: hot key %d is held by another program and is not registered", number);
        return false;
    }
    // Stored without lock bits, as nativeEventFilter strips them before it compares.
    grabs_.push_back({number, keycode, mask});
    return true;
#else
    (void)number;
    (void)modifiers;
    (void)keysym;
    return false;
#endif
}

bool TSystemHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef LECTORIX_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || grabs_.empty())
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by a client through SendEvent; it is cleared to leave
    // the event type.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Drops the lock bits and, with 0xFF, the mouse button bits above the modifiers: 0x58 & ~0x12
    // gives 0x48, the stored mask.
    const unsigned state = press->state & ~kIgnoredMask & 0xFF;
    for (const Grab& grab : grabs_)
        if (grab.keycode == press->detail && grab.modifiers == state) {
            emit HotKey(grab.number);
            // Qt still sees the press (it goes to no window of ours): its
            // time becomes the program's last user time, without which the
            // window manager may refuse to bring the window to the front.
            return false;
        }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}
