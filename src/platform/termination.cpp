/*
 * Carries termination signals out of the signal handler and into the event loop through a socket
 * pair. The handler writes the signal's number, which waits in the socket until the notifier is
 * enabled; the first read then puts the earlier signal actions back and emits the request. The
 * descriptor and the saved actions are shared by the whole process, so only one notifier may exist
 * at a time.
 */
#include "platform/termination.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

volatile std::sig_atomic_t requestWriteFd = -1;
struct sigaction previousActions[kSignalCount];
bool handled[kSignalCount] = {};

// Only async-signal-safe calls here.
extern "C" void OnTerminationSignal(int signalNumber) {
    // The write may change errno under the code that was interrupted.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    if (requestWriteFd >= 0) {
        const ssize_t written = ::write(requestWriteFd, &byte, 1);
        (void)written; // a full socket already holds a request
    }
    errno = savedErrno;
}

// A signal the program was started to ignore (nohup) stays ignored.
void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], nullptr, &previousActions[i]);
        handled[i] = previousActions[i].sa_handler != SIG_IGN;
        if (handled[i])
            sigaction(kSignals[i], &action, nullptr);
    }
}

void RestoreHandlers() {
    for (int i = 0; i < kSignalCount; ++i) {
        if (handled[i])
            sigaction(kSignals[i], &previousActions[i], nullptr);
        // Makes a second call do nothing, as when the destructor runs after a request was read.
        handled[i] = false;
    }
}

} // namespace

TTerminationNotifier::TTerminationNotifier(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) {
        fds_[0] = fds_[1] = -1;
        return; // the default actions stay: better than requests nobody reads
    }
    // Set before the handlers go in, so that the first signal finds a socket to write to.
    requestWriteFd = fds_[1];
    InstallHandlers();
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &TTerminationNotifier::ReadRequests);
}

TTerminationNotifier::~TTerminationNotifier() {
    if (fds_[0] < 0)
        return;
    // The handlers go before the sockets close, or a signal could write to a closed or reused
    // descriptor.
    RestoreHandlers();
    requestWriteFd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void TTerminationNotifier::Start() {
    if (notifier_)
        notifier_->setEnabled(true);
}

void TTerminationNotifier::ReadRequests() {
    unsigned char byte = 0;
    int signalNumber = 0;
    // Empties the socket, which does not block; of several waiting requests the last one counts.
    while (::read(fds_[0], &byte, 1) == 1)
        signalNumber = byte;
    if (signalNumber == 0)
        return;
    notifier_->setEnabled(false);
    RestoreHandlers();
    emit TerminationRequested(signalNumber);
}

} // namespace platform
