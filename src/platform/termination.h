#pragma once

// The requests of the system to end the program (SIGTERM at logout or shutdown,
// SIGHUP when its terminal goes, SIGINT from Ctrl+C) as a Qt signal on the main
// thread. The signal handler only writes a byte to a socket pair; a socket
// notifier reads it in the event loop, where the program may do anything.

#include <QObject>

class QSocketNotifier;

namespace platform {

class TTerminationNotifier : public QObject {
    Q_OBJECT

public:
    // Installs the handlers. Requests that arrive before Start() wait for it, so
    // that none is acted on half-way through the start-up. One at a time.
    explicit TTerminationNotifier(QObject* parent = nullptr);
    ~TTerminationNotifier() override;

    void Start();

signals:
    // Emitted once; from then on a further signal ends the program at once, so
    // that a shutdown that hangs can still be stopped.
    void TerminationRequested(int signalNumber);

private:
    void ReadRequests();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
