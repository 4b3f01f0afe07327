/*
 * Runs a helper with empty input and both output streams on pipes, turning what it writes into
 * lines for the caller and a short error text. A third pipe carries the errno of a failed execve()
 * back to the parent, so that a program that never started is told apart from one that ran and
 * failed. RunProcess() blocks its thread until both streams have ended and the helper is reaped,
 * and onLine runs on that same thread.
 */
#include "install/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kKeptErrorBytes = 4096;

// There is no destructor: the ends stay open until Close(), so every return after Open() has to
// close both pipes first. Close-on-exec keeps the raw ends out of the helper, which sees only the
// dup2() copies at 0, 1 and 2.
struct TPipe {
    int Read = -1, Write = -1;
    bool Open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        Read = fds[0];
        Write = fds[1];
        return true;
    }
    void Close() {
        for (int* fd : {&Read, &Write})
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
    }
};

} // namespace

int RunProcess(const std::vector<std::string>& argv,
               const std::function<void(const std::string& line)>& onLine, std::string& errors) {
    errors.clear();
    if (argv.empty()) {
        errors = "no program to run";
        return -1;
    }
    TPipe out, err;
    if (!out.Open() || !err.Open()) {
        errors = std::string("cannot make a pipe: ") + std::strerror(errno);
        out.Close();
        err.Close();
        return -1;
    }
    // Built before fork(), since allocating memory is not safe in the child. The pointers lead
    // into argv's own strings.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The helper ends with the thread that runs it: an installer that is
    // killed leaves no converter behind.
    const pid_t parent = getpid();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        errors = std::string("cannot make a pipe: ") + std::strerror(errno);
        out.Close();
        err.Close();
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe after fork() from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (input < 0 || dup2(input, 0) < 0 || dup2(out.Write, 1) < 0 || dup2(err.Write, 2) < 0)
            _exit(127);
        execve(argv[0].c_str(), args.data(), environ);
        const int code = errno;
        (void)!write(report[1], &code, sizeof code);
        _exit(127);
    }
    close(report[1]);
    int spawned = pid < 0 ? errno : 0;
    if (pid > 0) {
        int code = 0;
        ssize_t got;
        // A successful execve() closes the child's end and read() returns 0; a failed one sends
        // its errno, a whole int.
        while ((got = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
        }
        if (got == static_cast<ssize_t>(sizeof code)) {
            spawned = code;
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    close(report[0]);
    // While the parent holds a write end, the read loop below would never see the end of the
    // stream.
    close(out.Write);
    out.Write = -1;
    close(err.Write);
    err.Write = -1;
    if (spawned != 0) {
        errors = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        out.Close();
        err.Close();
        return -1;
    }

    // Both streams are polled together, so that a helper filling one pipe is not stuck while the
    // other is being read.
    std::string pending;
    pollfd fds[2] = {{out.Read, POLLIN, 0}, {err.Read, POLLIN, 0}};
    int open = 2;
    char buffer[8192];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                if (got < 0 && errno == EINTR)
                    continue;
                // poll() skips negative descriptors; the pipe itself is closed after the loop.
                fds[i].fd = -1;
                --open;
                continue;
            }
            if (i == 1) {
                errors.append(buffer, static_cast<size_t>(got));
                // Only the tail is kept: 8000 bytes held and 500 more make 8500, and the first
                // 4404 go, leaving 4096.
                if (errors.size() > 2 * kKeptErrorBytes)
                    errors.erase(0, errors.size() - kKeptErrorBytes);
                continue;
            }
            pending.append(buffer, static_cast<size_t>(got));
            // A read may end inside a line: "a\nb\nc" reports "a" and "b" and keeps "c" for the
            // next read.
            size_t start = 0, end;
            while ((end = pending.find('\n', start)) != std::string::npos) {
                onLine(pending.substr(start, end - start));
                start = end + 1;
            }
            pending.erase(0, start);
        }
    }
    if (!pending.empty())
        onLine(pending);
    out.Close();
    err.Close();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            errors += std::string("lost the helper: ") + std::strerror(errno);
            return -1;
        }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    errors += "\nstopped by signal " + std::to_string(WTERMSIG(status));
    return -1;
}
