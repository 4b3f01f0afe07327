#pragma once

// One running program per user folder. The first start on a user folder holds
// a lock and listens on a local socket in the user's runtime folder; a later
// start on the same folder hands its command line to it and ends, so that two
// runs never write the same files over each other.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;
class QLockFile;

class TSingleInstance : public QObject {
    Q_OBJECT

public:
    enum class TRole {
        First,       // no other run: this one holds the folder and listens
        HandedOver,  // the running one took the request: end this run
        Unreachable, // another run holds the folder but does not answer
        Alone,       // no private runtime folder: runs without the guard
    };

    explicit TSingleInstance(const QString& userFolder, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // Hands `arguments` to the run that holds the user folder and waits up to
    // `timeoutMs` for it to take them; becomes that run when there is none
    // (also when the one that held it is gone).
    TRole Start(const QStringList& arguments, int timeoutMs = 5000);

    // The request by which the module installer tells the running program that
    // modules were installed or removed: it reads its module folders anew.
    static constexpr const char* kModulesChanged = "--modules-changed";
    // Tells the run that holds `userFolder`, if there is one, that modules
    // changed; true when it took the request.
    static bool TellModulesChanged(const QString& userFolder, int timeoutMs = 2000);

    // The user's runtime folder: $XDG_RUNTIME_DIR when it is a folder of the
    // user's that nobody else may enter, else a folder of the user's made
    // with that right only in the temporary folder; empty when neither.
    static QString RuntimeFolder();
    // The socket of a user folder: named after a hash of its path.
    static QString SocketPath(const QString& userFolder);

signals:
    // A later start's command line (without the program's name).
    void RequestReceived(const QStringList& arguments);

private:
    // Sends `arguments` to the run listening on `socketPath`: whether it took
    // them, nothing when none listens.
    static std::optional<bool> Send(const QString& socketPath, const QStringList& arguments,
                                    const QDeadlineTimer& deadline);
    void Accept();
    void Read(QLocalSocket* socket);

    QString userFolder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
