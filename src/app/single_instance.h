#pragma once

// One running program per user folder. The first start on a user folder holds
// a lock and listens on a local socket in the user's runtime folder; a later
// start on the same folder hands its command line to it and ends, so that two
// runs never write the same files over each other.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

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
    void Accept();
    void Read(QLocalSocket* socket);

    QString userFolder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
