#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a request starts with, so that nothing else is taken for one.
constexpr quint32 kRequestMark = 0x4c585231; // "LXR1"
constexpr char kAnswer = '\x06';

// A folder of this user's, not a link, that nobody else may enter.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

TSingleInstance::TSingleInstance(const QString& userFolder, QObject* parent)
    : QObject(parent), userFolder_(userFolder) {}

TSingleInstance::~TSingleInstance() {
    if (server_)
        server_->close(); // removes the socket file
}

QString TSingleInstance::RuntimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime))
        return QFile::decodeName(runtime);
    const QByteArray own =
        QFile::encodeName(QDir::tempPath()) + "/lectorix-" + QByteArray::number(::getuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return IsPrivateFolder(own) ? QFile::decodeName(own) : QString();
}

QString TSingleInstance::SocketPath(const QString& userFolder) {
    const QString runtime = RuntimeFolder();
    if (runtime.isEmpty())
        return QString();
    // The same folder reached by another path is the same folder.
    QString path = QFileInfo(userFolder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QFileInfo(userFolder).absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex();
    return runtime + QStringLiteral("/lectorix-") + QString::fromLatin1(hash.left(32));
}

std::optional<bool> TSingleInstance::Send(const QString& socketPath, const QStringList& arguments,
                                          const QDeadlineTimer& deadline) {
    QByteArray request;
    {
        QDataStream out(&request, QIODevice::WriteOnly);
        out << kRequestMark << arguments;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))))
        return std::nullopt;
    socket.write(request);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired())
        socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    while (socket.bytesAvailable() < 1 && !deadline.hasExpired() &&
           socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    return socket.bytesAvailable() > 0 && socket.read(1) == QByteArray(1, kAnswer);
}

bool TSingleInstance::TellModulesChanged(const QString& userFolder, int timeoutMs) {
    const QString socketPath = SocketPath(userFolder);
    return !socketPath.isEmpty() &&
           Send(socketPath, {kModulesChanged}, QDeadlineTimer(timeoutMs)).value_or(false);
}

TSingleInstance::TRole TSingleInstance::Start(const QStringList& arguments, int timeoutMs) {
    const QString socketPath = SocketPath(userFolder_);
    if (socketPath.isEmpty())
        return TRole::Alone;
    lock_ = std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"));
    // A lock is taken over only when its process is gone, never for its age:
    // a run may hold the folder for days.
    lock_->setStaleLockTime(0);

    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (lock_->tryLock(0)) {
            // What a run that was killed left there is of no use.
            QLocalServer::removeServer(socketPath);
            server_ = new QLocalServer(this);
            server_->setSocketOptions(QLocalServer::UserAccessOption);
            connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
            if (!server_->listen(socketPath)) {
                delete server_;
                server_ = nullptr;
                lock_->unlock();
                return TRole::Alone;
            }
            return TRole::First;
        }
        if (lock_->error() != QLockFile::LockFailedError)
            return TRole::Alone; // the runtime folder cannot be written

        // Another run holds the folder: it listens, or is about to.
        if (const std::optional<bool> taken = Send(socketPath, arguments, deadline))
            return *taken ? TRole::HandedOver : TRole::Unreachable;
        if (deadline.hasExpired())
            return TRole::Unreachable;
        QThread::msleep(50);
    }
}

void TSingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void TSingleInstance::Read(QLocalSocket* socket) {
    QDataStream in(socket);
    in.startTransaction();
    quint32 mark = 0;
    QStringList arguments;
    in >> mark >> arguments;
    if (!in.commitTransaction()) {
        // Not all there yet; a stranger's bytes end the talk.
        if (socket->bytesAvailable() >= 4 && mark != 0 && mark != kRequestMark)
            socket->abort();
        return;
    }
    if (mark != kRequestMark) {
        socket->abort();
        return;
    }
    socket->write(QByteArray(1, kAnswer));
    socket->flush();
    socket->disconnectFromServer();
    emit RequestReceived(arguments);
}
