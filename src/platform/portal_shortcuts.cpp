/*
 * Binds system-wide hot keys through the desktop portal's GlobalShortcuts interface, as a chain of
 * D-Bus exchanges driven by signals. Bind sends CreateSession; its Response goes through
 * OnResponse to SessionCreated, which sends BindShortcuts, and the Response to that leads to
 * ShortcutsBound and the state Bound. The fields state_ and step_ tell which answer is awaited,
 * and requestPath_ names the one request object listened to. Errors, refusals and timeouts along
 * the way go to Fail, which settles on Unavailable.
 */
#include "platform/portal_shortcuts.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRegularExpression>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// Stands before a key's number in its shortcut id and is cut off again in OnActivated: key 3
// travels as "show-window-3".
const QString kIdPrefix = QStringLiteral("show-window-");

} // namespace

// One D-Bus structure holds both fields; the reading operator below must take them in the same
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const TPortalShortcut& entry) {
    argument.beginStructure();
    argument << entry.Id << entry.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TPortalShortcut& entry) {
    argument.beginStructure();
    argument >> entry.Id >> entry.Properties;
    argument.endStructure();
    return argument;
}

void RegisterPortalShortcutTypes() {
    // The initialiser of the static runs once, however many objects are made. The list needs a
    // registration of its own because BindShortcuts sends it inside a QVariant.
    static const bool registered = [] {
        qDBusRegisterMetaType<TPortalShortcut>();
        qDBusRegisterMetaType<QList<TPortalShortcut>>();
        return true;
    }();
    (void)registered;
}

namespace {

// A results map of a signal's argument, whichever way D-Bus delivered it.
QVariantMap MapOf(const QVariant& value) {
    // A container nested in a signal's argument can arrive still marshalled, and toMap would make
    // an empty map of it.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// The portal names a session by an object path, sent as a path or a string.
QString PathOf(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

TPortalShortcuts::TPortalShortcuts(QDBusConnection bus, int timeLimit, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), timeLimit_(timeLimit) {
    RegisterPortalShortcutTypes();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Fail("did not answer in time"); });
}

TPortalShortcuts::~TPortalShortcuts() {
    Forget();
    // A path is kept here only after SessionCreated accepted it, which is also when Activated was
    // connected.
    if (!session_.isEmpty()) {
        bus_.disconnect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                        SLOT(OnActivated(QDBusMessage)));
        // NoBlock sends the message without waiting for an answer, so that destruction does not
        // hang on the portal.
        bus_.call(QDBusMessage::createMethodCall(kService, session_,
                                                 QStringLiteral("org.freedesktop.portal.Session"),
                                                 QStringLiteral("Close")),
                  QDBus::NoBlock);
    }
}

void TPortalShortcuts::Bind(std::vector<TKey> keys) {
    // Only Idle and Unavailable let a call through; while asking or once bound, the new keys are
    // dropped.
    if (state_ == TState::Asking || state_ == TState::Bound)
        return;
    keys_ = std::move(keys);
    if (!bus_.isConnected()) {
        Fail("is out of reach: no session bus");
        return;
    }
    Settle(TState::Asking);
    // The token ends the request's path, so the counter gives each request a path of its own:
    // lectorix1 for the first CreateSession, then lectorix2 for its BindShortcuts.
    const QString token = QStringLiteral("lectorix%1").arg(++tokens_);
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), token}};
    Call(QStringLiteral("CreateSession"), {options}, TStep::Session, token);
}

void TPortalShortcuts::Call(const QString& method, const QList<QVariant>& arguments, TStep step,
                            const QString& token) {
    step_ = step;
    // The answer comes as a signal of a request object whose path the portal
    // makes from the token: listened to before the call, so that it is not
    // missed.
    Listen(RequestPath(token));
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    // Restarted for each step. It also covers the wait for the Response signal, which the time
    // limit of the call itself does not.
    timer_.start(timeLimit_);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, timeLimit_), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, step](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                // A reply handled after its step is over, because the Response was already
                // processed or the time ran out, must neither fail the next step nor turn the
                // listening back to an old request.
                if (step_ != step || state_ != TState::Asking)
                    return;
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                if (reply.isError()) {
                    Fail(qPrintable(QStringLiteral("answered: ") + reply.error().message()));
                    return;
                }
                // An older portal makes a path of its own.
                if (reply.value().path() != requestPath_)
                    Listen(reply.value().path());
            });
}

void TPortalShortcuts::Listen(const QString& requestPath) {
    // The old subscription goes first, as Forget needs the old path to disconnect it.
    Forget();
    requestPath_ = requestPath;
    bus_.connect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                 SLOT(OnResponse(QDBusMessage)));
}

void TPortalShortcuts::Forget() {
    if (requestPath_.isEmpty())
        return;
    bus_.disconnect(kService, requestPath_, kRequest, QStringLiteral("Response"), this,
                    SLOT(OnResponse(QDBusMessage)));
    // An empty path means that nothing is subscribed, so a second Forget, such as the one in Fail
    // after the one in OnResponse, does nothing.
    requestPath_.clear();
}

// Takes the connection's unique name without its colon and with dots made underscores: ":1.42" and
// "lectorix1" give "/org/freedesktop/portal/desktop/request/1_42/lectorix1".
QString TPortalShortcuts::RequestPath(const QString& token) const {
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

void TPortalShortcuts::OnResponse(const QDBusMessage& message) {
    if (state_ != TState::Asking || message.path() != requestPath_)
        return;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2) {
        Fail("answered without results");
        return;
    }
    // Done before the step is handled: SessionCreated listens to the next request, and forgetting
    // afterwards would drop that one.
    Forget();
    const uint response = arguments[0].toUInt();
    if (response != 0) {
        Fail(response == 1 ? "was refused by the user" : "refused the request");
        return;
    }
    const QVariantMap results = MapOf(arguments[1]);
    if (step_ == TStep::Session)
        SessionCreated(results);
    else if (step_ == TStep::Shortcuts)
        ShortcutsBound(results);
}

void TPortalShortcuts::SessionCreated(const QVariantMap& results) {
    static const QRegularExpression objectPath(QStringLiteral("^(/[A-Za-z0-9_]+)+$"));
    session_ = PathOf(results.value(QStringLiteral("session_handle")));
    // The handle is used as an object path below, so its form is checked first: "/a/b_1" passes,
    // while "/a/" or a missing handle fails. Clearing it leaves the destructor no session to
    // close.
    if (!objectPath.match(session_).hasMatch()) {
        session_.clear();
        Fail("made no session");
        return;
    }
    // Connected before the keys are bound, so that no early press is lost on the way; OnActivated
    // still ignores those that come before Bound.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                 SLOT(OnActivated(QDBusMessage)));
    QList<TPortalShortcut> shortcuts;
    for (const TKey& key : keys_)
        shortcuts.push_back({kIdPrefix + QString::number(key.Number),
                             {{QStringLiteral("description"), key.Description},
                              {QStringLiteral("preferred_trigger"), key.Trigger}}});
    const QString token = QStringLiteral("lectorix%1").arg(++tokens_);
    Call(QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
          QVariantMap{{QStringLiteral("handle_token"), token}}},
         TStep::Shortcuts, token);
}

void TPortalShortcuts::ShortcutsBound(const QVariantMap& results) {
    triggers_.clear();
    const QVariant bound = results.value(QStringLiteral("shortcuts"));
    // An entry without a trigger description adds an empty string, so the list keeps one item for
    // each entry returned.
    if (bound.canConvert<QDBusArgument>())
        for (const TPortalShortcut& entry : qdbus_cast<QList<TPortalShortcut>>(bound))
            triggers_ << entry.Properties.value(QStringLiteral("trigger_description")).toString();
    step_ = TStep::None;
    // Left running, the timer would turn a bound state into Unavailable.
    timer_.stop();
    Settle(TState::Bound);
}

void TPortalShortcuts::OnActivated(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The portal sends this signal from one path for its sessions, so the session in the first
    // argument tells whether the press belongs here.
    if (state_ != TState::Bound || arguments.size() < 2 || PathOf(arguments[0]) != session_)
        return;
    const QString id = arguments[1].toString();
    if (!id.startsWith(kIdPrefix))
        return;
    bool ok = false;
    const int number = id.mid(kIdPrefix.size()).toInt(&ok);
    if (ok)
        emit Activated(number);
}

void TPortalShortcuts::Fail(const char* why) {
    if (state_ == TState::Unavailable)
        return;
    qInfo("lectorix: no system-wide hot key: the desktop's global shortcuts portal %s", why);
    timer_.stop();
    Forget();
    step_ = TStep::None;
    // Settled last: a receiver of StateChanged may call Bind at once, and the clean-up above would
    // then undo the new request.
    Settle(TState::Unavailable);
}

void TPortalShortcuts::Settle(TState state) {
    if (state_ == state)
        return;
    // Stored before the signal, so that a receiver asking State() sees the new value.
    state_ = state;
    emit StateChanged(state);
}
