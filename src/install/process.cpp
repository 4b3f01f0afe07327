#include "install/process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kKeptErrorBytes = 4096;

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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.Write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.Write, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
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
                fds[i].fd = -1;
                --open;
                continue;
            }
            if (i == 1) {
                errors.append(buffer, static_cast<size_t>(got));
                if (errors.size() > 2 * kKeptErrorBytes)
                    errors.erase(0, errors.size() - kKeptErrorBytes);
                continue;
            }
            pending.append(buffer, static_cast<size_t>(got));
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
