#pragma once

// System-wide keys on desktops that let no program grab keys (Wayland): the
// desktop portal's global shortcuts, over D-Bus. The program asks for a
// session and binds its keys in it; the desktop (and the user) decide the
// keys, and the portal reports their presses. A portal that is missing,
// refuses, errs or does not answer in time leaves the keys unavailable;
// nothing waits for it.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <vector>

class QDBusArgument;
class QDBusMessage;

// One entry of the portal's shortcut lists (D-Bus "(sa{sv})"): an id and its
// properties.
struct TPortalShortcut {
    QString Id;
    QVariantMap Properties;
};
Q_DECLARE_METATYPE(TPortalShortcut)
QDBusArgument& operator<<(QDBusArgument& argument, const TPortalShortcut& entry);
const QDBusArgument& operator>>(const QDBusArgument& argument, TPortalShortcut& entry);
// Makes the entry and its lists known to D-Bus.
void RegisterPortalShortcutTypes();

class TPortalShortcuts : public QObject {
    Q_OBJECT

public:
    enum class TState { Idle, Asking, Bound, Unavailable };

    struct TKey {
        int Number;
        QString Description;
        QString Trigger; // in the shortcuts' notation: "LOGO+b", "CTRL+ALT+b"
    };

    // The portal on `bus`; `timeLimit` milliseconds for each of its answers.
    explicit TPortalShortcuts(QDBusConnection bus, int timeLimit = 5000, QObject* parent = nullptr);
    ~TPortalShortcuts() override;

    // Asks the portal for a session and binds `keys` in it. Answers arrive
    // later: StateChanged tells of the outcome.
    void Bind(std::vector<TKey> keys);

    TState State() const { return state_; }
    // The keys as the desktop describes their triggers, once bound.
    const QStringList& Triggers() const { return triggers_; }

signals:
    void StateChanged(TState state);
    void Activated(int number);

private slots:
    void OnResponse(const QDBusMessage& message);
    void OnActivated(const QDBusMessage& message);

private:
    enum class TStep { None, Session, Shortcuts };

    void Call(const QString& method, const QList<QVariant>& arguments, TStep step,
              const QString& token);
    void Listen(const QString& requestPath);
    void Forget();
    void Fail(const char* why);
    void Settle(TState state);
    void SessionCreated(const QVariantMap& results);
    void ShortcutsBound(const QVariantMap& results);
    QString RequestPath(const QString& token) const;

    QDBusConnection bus_;
    int timeLimit_;
    TState state_ = TState::Idle;
    TStep step_ = TStep::None;
    QString requestPath_;
    QString session_;
    std::vector<TKey> keys_;
    QStringList triggers_;
    QTimer timer_;
    int tokens_ = 0;
};
